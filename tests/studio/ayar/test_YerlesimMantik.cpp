#include "studio/ayar/YerlesimMantik.h"

#include "Yardimci/Ayar.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using Y = TYerlesimParca;

// Builds a selection from ten switches in the order of the array below, which the column heading
// over the table repeats. The list must hold ten values, as the iterator moves on without checking
// for the end.
TYerlesimSecim Kur(std::initializer_list<bool> d)
{
    auto it = d.begin();
    TYerlesimSecim s;
    for (bool *b :
         {&s.Story, &s.Rundown, &s.RunMos, &s.RunFtp, &s.Hiz, &s.Prompter, &s.Kumanda, &s.Engine, &s.Mesaj, &s.CC})
        *b = *it++;
    return s;
}

// KaynakDegisti runs after a source was switched and makes Rundown follow the sources: FTP alone
// turns it on, neither source turns it off. RundownDegisti works the other way: off clears both
// sources, on with none picked chooses MOS, and on with FTP already picked keeps FTP.
TEST(YerlesimSecim, RundownAndSourceRules)
{
    struct Durum {
        const char *ad;
        TYerlesimSecim once;
        void (TYerlesimSecim::*kural)();
        bool rundown, mos, ftp;
    };
    //                      St Ru Mo Ft Hz Pr Ku En Me CC
    const Durum durumlar[] = {
        {"FTP on alone", Kur({1, 0, 0, 1, 1, 1, 1, 1, 1, 1}), &TYerlesimSecim::KaynakDegisti, true, false, true},
        {"MOS and FTP off", Kur({1, 1, 0, 0, 1, 1, 1, 1, 1, 1}), &TYerlesimSecim::KaynakDegisti, false, false, false},
        {"rundown off", Kur({1, 0, 1, 1, 1, 1, 1, 1, 1, 1}), &TYerlesimSecim::RundownDegisti, false, false, false},
        {"rundown on, both off", Kur({1, 1, 0, 0, 1, 1, 1, 1, 1, 1}), &TYerlesimSecim::RundownDegisti, true, true,
         false},
        {"rundown on, FTP on", Kur({1, 1, 0, 1, 1, 1, 1, 1, 1, 1}), &TYerlesimSecim::RundownDegisti, true, false, true},
    };
    for (const Durum &d : durumlar) {
        // The rows are const, so the rule, called through its member pointer, changes a copy.
        TYerlesimSecim s = d.once;
        (s.*d.kural)();
        EXPECT_EQ(s.Rundown, d.rundown) << d.ad;
        EXPECT_EQ(s.RunMos, d.mos) << d.ad;
        EXPECT_EQ(s.RunFtp, d.ftp) << d.ad;
    }
}

TEST(YerlesimSecim, PresetsLeaveSpeedAlone)
{
    // The presets are applied one over the other, so a switch left behind by the previous one
    // would show. Hiz is tried with both values because it is the one switch they must carry
    // through.
    for (bool hiz : {true, false}) {
        TYerlesimSecim s = Kur({0, 1, 0, 1, hiz, 0, 1, 0, 1, 0});
        s.OnAyar(TYerlesimSecim::Orta);
        EXPECT_EQ(s, Kur({1, 0, 0, 0, hiz, 1, 1, 1, 0, 0}));
        s.OnAyar(TYerlesimSecim::Tam);
        EXPECT_EQ(s, Kur({1, 1, 1, 1, hiz, 1, 1, 1, 1, 1}));
        s.OnAyar(TYerlesimSecim::Basit);
        EXPECT_EQ(s, Kur({0, 0, 0, 0, hiz, 0, 0, 0, 0, 0}));
    }
}

// The main window's panels as the layout sees them.
struct SahtePaneller : IYerlesimPaneller {
    // Last visibility told for a part. Reading a part that was not set gives false through
    // operator[].
    QMap<Y, bool> gorunur;
    bool sagSekmeVar = true;
    bool bolucuEtkin = true;
    // Starts at -1, a value no check expects, so a call that does not come shows up as a failure.
    int bolucuEnAz = -1;
    bool kontrolUstte = true;
    int kontrolYukseklik = -1;
    int sagGenislik = 460;
    // Mark kept beside the width: 1 once the column was narrowed for a hidden prompter, 0 after it
    // was widened again.
    int etiket = 0;
    QStringList cagrilar;
    void Gorunur(Y p, bool g) override { gorunur[p] = g; }
    void AkisSekmeleriDuzelt() override { cagrilar << "AkisSekme"; }
    bool SagSekmeleriDuzelt() override
    {
        // Logged as a call, but the answer also matters: it tells the layout whether a tab is left
        // to show.
        cagrilar << "SagSekme";
        return sagSekmeVar;
    }
    void PencereResize() override { cagrilar << "Resize"; }
    void BolucuSagAyarla(bool e, int m) override
    {
        bolucuEtkin = e;
        bolucuEnAz = m;
    }
    void PanelKontrolAyarla(bool u, int y) override
    {
        kontrolUstte = u;
        kontrolYukseklik = y;
    }
    int SagGenislik() const override { return sagGenislik; }
    void SagGenislikAyarla(int g) override { sagGenislik = g; }
    int SagEtiket() const override { return etiket; }
    void SagEtiketAyarla(int e) override { etiket = e; }
    void KontrolButonlariYerlestir() override { cagrilar << "Butonlar"; }
    void PanelOrtaUstResize() override { cagrilar << "OrtaUst"; }
    void PromptGitLayAyarla() override { cagrilar << "PromptGit"; }
};

TEST(PanelYerlesim, ModerateHidesTheRundownPanelAndTheMessageTab)
{
    TAyar a;
    TYerlesimSecim s = TYerlesimSecim::Al(a);
    s.OnAyar(TYerlesimSecim::Orta);
    // The preset reaches the layout through the settings: Al reads a selection from them, Ver
    // writes it back, and YerlesimUygula sees the settings alone.
    s.Ver(a);
    SahtePaneller p;
    TPanelYerlesim::YerlesimUygula(a, p);
    EXPECT_FALSE(p.gorunur[Y::PanelAkis]);
    EXPECT_FALSE(p.gorunur[Y::BolucuAkis]);
    EXPECT_FALSE(p.gorunur[Y::AkisSayfaMos]);
    EXPECT_FALSE(p.gorunur[Y::SayfaMesaj]);
    EXPECT_FALSE(p.gorunur[Y::SayfaCC]);
    EXPECT_TRUE(p.gorunur[Y::PanelStory]);
    EXPECT_TRUE(p.gorunur[Y::PanelSol]);
    EXPECT_TRUE(p.gorunur[Y::PanelPrompter]);
    EXPECT_TRUE(p.gorunur[Y::SayfaKumandalar]);
    EXPECT_TRUE(p.gorunur[Y::SayfaEngine]);
    EXPECT_TRUE(p.gorunur[Y::PanelSagAlt]);
    EXPECT_TRUE(p.gorunur[Y::PanelKumanda]);
    // The order counts here as well as the set of calls. The splitter and control panel calls are
    // not in this list; they are checked by the values they leave.
    EXPECT_EQ(p.cagrilar, QStringList({"AkisSekme", "SagSekme", "Resize", "Butonlar", "OrtaUst", "PromptGit"}));
}

TEST(PanelYerlesim, TeleprompterOffNarrowsTheRightColumnAndOnRestoresIt)
{
    TAyar a;
    SahtePaneller p;
    a.Yer_Prompter = false;
    TPanelYerlesim::YerlesimUygula(a, p);
    EXPECT_EQ(p.sagGenislik, 190);
    EXPECT_EQ(p.etiket, 1);
    EXPECT_FALSE(p.bolucuEtkin);
    EXPECT_EQ(p.bolucuEnAz, 0);
    EXPECT_FALSE(p.kontrolUstte);
    // The tab area stays hidden whatever its tabs say.
    EXPECT_FALSE(p.gorunur[Y::PanelSagAlt]);
    EXPECT_FALSE(p.gorunur[Y::SayfaMesaj]);
    EXPECT_FALSE(p.gorunur[Y::SayfaEngine]);

    a.Yer_Prompter = true;
    TPanelYerlesim::YerlesimUygula(a, p);
    // Widening goes to 500, not back to the 460 from before the prompter was hidden.
    EXPECT_EQ(p.sagGenislik, 500);
    EXPECT_EQ(p.etiket, 0);
    EXPECT_TRUE(p.bolucuEtkin);
    EXPECT_EQ(p.bolucuEnAz, 200);
    EXPECT_TRUE(p.kontrolUstte);
    EXPECT_EQ(p.kontrolYukseklik, 140);

    // Shown again while already wide: the operator's width stays.
    p.sagGenislik = 430;
    TPanelYerlesim::YerlesimUygula(a, p);
    EXPECT_EQ(p.sagGenislik, 430);
}

TEST(PanelYerlesim, TabAreaHiddenWhenNoTabIsVisible)
{
    TAyar a;
    a.Yer_Mesaj = a.Yer_Engine = a.Yer_Kumanda = false;
    a.Yer_CC = true;   // its tab never shows
    SahtePaneller p;
    p.sagSekmeVar = false;
    TPanelYerlesim::YerlesimUygula(a, p);
    EXPECT_FALSE(p.gorunur[Y::PanelSagAlt]);
}

TEST(PanelYerlesim, OnAirButtonsAndTheirScale)
{
    const auto satir = TPanelYerlesim::KontrolButonlari(true);
    const auto sutun = TPanelYerlesim::KontrolButonlari(false);
    // Stops the test here on a wrong count, since the loop indexes five entries.
    ASSERT_EQ(satir.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Buttons of 80 with a gap of 10 give a step of 90, so five take 4 * 90 + 80 = 440. That
        // is the 440 in the sizes passed to KontrolOlcek below.
        EXPECT_EQ(satir[i], QRect(90 * i, 0, 80, 80));
        EXPECT_EQ(sutun[i], QRect(0, 90 * i, 80, 80));
    }
    // The tighter direction decides: 440/460 is about 0.96 against 80/140, about 0.57. The scale
    // is then about 0.89, and the row takes 85% of the width, 391 of 460.
    EXPECT_NEAR(TPanelYerlesim::KontrolOlcek({440, 80}, {460, 140}), 0.85 / (440.0 / 460.0), 1e-9);
    // For the column the height is tighter, 440/600 against 80/190. The scale of about 1.16 shows
    // that the buttons may also grow.
    EXPECT_NEAR(TPanelYerlesim::KontrolOlcek({80, 440}, {190, 600}), 0.85 / (440.0 / 600.0), 1e-9);
    EXPECT_DOUBLE_EQ(TPanelYerlesim::KontrolOlcek({440, 80}, {0, 0}), 1.0);   // not laid out yet
}

TEST(PanelYerlesim, ColumnLimitsBarsAndCollapse)
{
    EXPECT_EQ(TPanelYerlesim::SolGenislikSinirla(700), 600);
    EXPECT_EQ(TPanelYerlesim::SolGenislikSinirla(300), 300);
    // With true the right column is raised to at least 320; with false the narrow 190 used without
    // the prompter may stand.
    EXPECT_EQ(TPanelYerlesim::SagGenislikSinirla(250, true), 320);
    EXPECT_EQ(TPanelYerlesim::SagGenislikSinirla(190, false), 190);

    // SayfaKucult toggles on the height it is given: 330 collapses to 30, and that 30 handed back
    // in opens the page again.
    auto k = TPanelYerlesim::SayfaKucult(330, 20);
    EXPECT_EQ(k.Yukseklik, 30);
    EXPECT_TRUE(k.Kucuk);
    k = TPanelYerlesim::SayfaKucult(k.Yukseklik, 20);
    EXPECT_EQ(k.Yukseklik, 130);   // not the 330 of the start
    EXPECT_FALSE(k.Kucuk);
}

TEST(PanelYerlesim, FocusCycle)
{
    // editor, story list, MOS rundown list, iNews rundown list
    struct Durum {
        // odakli and sonraki are positions in this list; -1 stands for no focused candidate going
        // in and for no visible one coming out.
        QVector<bool> gorunur;
        int odakli, sonraki;
    };
    const Durum durumlar[] = {
        {{true, true, false, false}, 0, 1},
        {{true, true, false, false}, 1, 0},   // rundown panel hidden: editor and story list only
        {{true, true, true, true}, 3, 0},
        {{true, true, true, true}, -1, 0},   // focus elsewhere: the first candidate
        {{false, true, false, true}, 1, 3},
        {{false, true, false, true}, 0, 1},   // the focused one is hidden
        {{false, false, false, false}, 0, -1},
    };
    // The search goes forward from the focused position, skips hidden entries and wraps round:
    // from 1 in {false, true, false, true} it passes 2 and lands on 3.
    for (const Durum &d : durumlar)
        EXPECT_EQ(TPanelYerlesim::OdakSiradaki(d.gorunur, d.odakli), d.sonraki) << d.odakli;
}

}   // namespace
