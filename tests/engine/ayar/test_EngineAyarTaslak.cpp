// The settings dialog's rules without its widgets: a fake engine records
// what Apply and the live pointer ask of it.
#include "engine/ayar/EngineAyarTaslak.h"

#include "support/GeciciEv.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the engine behind TAyarMotorHedef. The queries return plain fields that a test
// sets beforehand, and the commands append a line of text to cagrilar, so a test can check both
// that a call came and in which order. DecklinkUygula also changes the state that later queries
// read back, because an Apply asks whether the output runs after it has set the card.
struct SahteMotor : TAyarMotorHedef {
    // Must point to the settings under test before an Apply: several commands below read it to
    // record the value in force at that moment.
    TEngineAyar *ayar = nullptr;
    int ekran = 2;
    QStringList istemciler;
    bool decklink = false;
    QList<TDecklinkCihazBilgi> cihazlar;
    // Zero-based index of the device in cihazlar and of the mode within that device; -1 means
    // none, the same value DecklinkUygula takes for an empty choice.
    int aktifCihaz = -1, aktifMod = -1;
    bool cikis = false;
    QStringList cagrilar;
    // The last previewed pointer in full, since cagrilar holds just the word "Onizle" for it.
    TIsaretciAyar sonIsaretci;

    int EkranSayisi() const override { return ekran; }
    QStringList BaglantiAdresleri() const override { return istemciler; }
    bool DecklinkVar() const override { return decklink; }
    QList<TDecklinkCihazBilgi> DecklinkCihazlar() const override { return cihazlar; }
    int DecklinkAktifCihaz() const override { return aktifCihaz; }
    int DecklinkAktifMod() const override { return aktifMod; }
    bool DecklinkCikisAktif() const override { return cikis; }
    // Follows the card's state through a choice. With device 0 and mode 1 active, (0, -1) keeps
    // mode 1 but turns the output off, (1, -1) makes device 1 active with mode -1, and (-1, -1)
    // clears both.
    void DecklinkUygula(int c, int m) override
    {
        cagrilar << QString("Decklink %1 %2").arg(c).arg(m);
        // A device chosen without a mode keeps its own.
        if (c != aktifCihaz && m < 0)
            aktifMod = -1;
        aktifCihaz = c;
        if (c < 0)
            aktifMod = -1;
        else if (m >= 0)
            aktifMod = m;
        // The output runs when both a device and a mode were asked for; a device alone becomes
        // active without output.
        cikis = c >= 0 && m >= 0;
    }
    // Each call shows what the engine would read from the settings just then.
    void ProsesOncelikAyarla() override { cagrilar << QString("Oncelik %1").arg(ayar->PromptPerformansYuksek.load()); }
    void UstteTut(bool u) override { cagrilar << QString("Ustte %1").arg(u); }
    void BilgiPanelGoster(bool g) override { cagrilar << QString("Bilgi %1").arg(g); }
    void BosEkranYukle() override { cagrilar << "BosEkran " + ayar->PromptBosEkran; }
    void YayinCikisHazirla() override
    {
        // The size is read from the settings and not passed in, so "Hazirla 1280x720" proves that
        // Apply stored the new frame before it made this call.
        cagrilar << QString("Hazirla %1x%2").arg(ayar->YayinCerceveGenislik).arg(ayar->YayinCerceveYukseklik);
    }
    void AnaCikisGoster(bool g) override { cagrilar << QString("AnaCikis %1").arg(g); }
    void IsaretciOnizle(const TIsaretciAyar &a) override
    {
        sonIsaretci = a;
        cagrilar << "Onizle";
    }
    void IsaretciAyarla() override { cagrilar << "IsaretciAyarla"; }
};

// Joins a real settings object, the fake engine and the draft under test in a temporary home. The
// draft works on the other two and is declared after them, so it is destroyed first.
class TaslakTest : public GeciciEvTest {
protected:
    TEngineAyar ayar;
    SahteMotor motor;
    std::unique_ptr<TEngineAyarTaslak> t;

    // The base class runs first because ev is needed at once. The working folder is set before
    // Init and AyarlariGetir, so the settings file is looked for in the test's own folder.
    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ayar.DizinCalisma = ev->calisma();
        ayar.Init();
        ayar.AyarlariGetir();
        ayar.CC.Fab_RestSayfa = "kept";   // no caption defaults unless a test wants them
        motor.ayar = &ayar;
        // Nothing is loaded here: a test first arranges the settings or the fake engine, then
        // calls Yukle to fill t->D from them.
        t = std::make_unique<TEngineAyarTaslak>(ayar, motor);
    }
};

// One row per setting: load, change a single field of the draft, apply, then look at the real
// setting and, where the row names one, at the engine call.
TEST_F(TaslakTest, ApplyWritesEachControlIntoItsSettingAndTheEngineSeesIt)
{
    // degistir edits the draft as a control would, and ayarda checks the settings after the Apply.
    struct Durum {
        const char *ad;
        std::function<void(TEngineAyarDeger &)> degistir;
        std::function<bool(const TEngineAyar &)> ayarda;
        const char *cagri;   // a call the engine must have seen, "" for none
    };
    // Some rows check a derived value and not the text: "1280x720  (16:9)" must become the frame
    // 1280 by 720, and "1/2x" the factor 0.5. The NDI rate is the opposite case: "25" is stored
    // while Ndi_OranD stays at 1000.
    const std::vector<Durum> durumlar = {
        {"priority", [](auto &d) { d.PromptPerformansYuksek = false; },
         [](auto &a) { return !a.PromptPerformansYuksek; }, "Oncelik 0"},
        {"on top", [](auto &d) { d.PromptEkranUstte = true; }, [](auto &a) { return a.PromptEkranUstte; }, "Ustte 1"},
        {"info panel", [](auto &d) { d.PromptInfoPanel = true; }, [](auto &a) { return a.PromptInfoPanel; }, "Bilgi 1"},
        {"blank screen", [](auto &d) { d.PromptBosEkran = "White Mic"; },
         [](auto &a) { return a.PromptBosEkran == "White Mic"; }, "BosEkran White Mic"},
        {"display resolution", [](auto &d) { d.YayinCozunurluk = "1280x720  (16:9)"; },
         [](auto &a) { return a.YayinCerceveGenislik == 1280 && a.YayinCerceveYukseklik == 720; }, "Hazirla 1280x720"},
        {"speed factor", [](auto &d) { d.HizCarpanMetin = "1/2x"; }, [](auto &a) { return a.PromptHizCarpan == 0.5; },
         ""},
        {"jump disabled", [](auto &d) { d.KontrolBasSonGit = 0; }, [](auto &a) { return a.KontrolBasSonGit == 0; }, ""},
        {"jump 7", [](auto &d) { d.KontrolBasSonGit = 7; }, [](auto &a) { return a.KontrolBasSonGit == 7; }, ""},
        {"reverse wheel", [](auto &d) { d.KontrolTersFare = true; }, [](auto &a) { return a.KontrolTersFare; }, ""},
        {"loop", [](auto &d) { d.PromptDongu = true; }, [](auto &a) { return a.PromptDongu.load(); }, ""},
        {"logging", [](auto &d) { d.LogAktif = true; }, [](auto &a) { return a.LogAktif.load(); }, ""},
        {"texture", [](auto &d) { d.YayinDokuSecenek = 3; }, [](auto &a) { return a.YayinDokuSecenek == 3; }, ""},
        {"pointer side", [](auto &d) { d.IsaretciSagda = true; }, [](auto &a) { return a.IsaretciSagda; }, ""},
        {"ndi fps stored only", [](auto &d) { d.NdiFps = "25"; },
         [](auto &a) { return a.NdiFps == "25" && a.Ndi_OranD == 1000; }, ""},
        {"port", [](auto &d) { d.NetPort = 7000; }, [](auto &a) { return a.NetPort == 7000; }, ""},
        {"address list", [](auto &d) { d.NetAdresKisitla = true, d.NetAdresListe = {"10.0.0.9"}; },
         [](auto &a) { return a.NetAdresKisitla && a.NetAdresListe == QStringList{"10.0.0.9"}; }, ""},
        {"caption lines", [](auto &d) { d.CC.Genel_SatirAdet = 4; }, [](auto &a) { return a.CC.Genel_SatirAdet == 4; },
         ""},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Uygula writes no file, so reading again lets a row start from the stored settings and
        // not from what the row before applied.
        ayar.AyarlariGetir();
        // Set again after the read, as in SetUp; with an empty resource the caption defaults would
        // be filled in and change more than the row's own field.
        ayar.CC.Fab_RestSayfa = "kept";
        t->Yukle();
        // Drops the calls of earlier rows, so the check below can be met by this row's Apply
        // alone.
        motor.cagrilar.clear();
        d.degistir(t->D);
        t->Uygula();
        EXPECT_TRUE(d.ayarda(ayar));
        // An empty string starts with its end mark, so rows with "" skip the engine check.
        if (*d.cagri)
            EXPECT_TRUE(motor.cagrilar.contains(d.cagri)) << motor.cagrilar.join(", ").toStdString();
    }
}

// Fixes the sequence of engine calls for untouched default settings, and that storing on disk is a
// separate step, Kaydet.
TEST_F(TaslakTest, ApplyRunsTheEngineStepsInOrderAndSavesNothing)
{
    t->Yukle();
    t->Uygula();
    // No Decklink line is expected, as the fake reports no card by default. The last entry is
    // "AnaCikis 1" because no SDI output runs that could hide the main one.
    const QStringList beklenen = {"Oncelik 1",      "Ustte 0",           "Bilgi 0",
                                  "BosEkran Black", "Hazirla 1920x1080", "AnaCikis 1"};
    // The whole list is compared, so an extra, missing or reordered call fails as well as a wrong
    // value.
    EXPECT_EQ(motor.cagrilar, beklenen);
    EXPECT_FALSE(QFile::exists(ayar.AyarDosyaEngine));
    ASSERT_TRUE(t->Kaydet());
    EXPECT_TRUE(QFile::exists(ayar.AyarDosyaEngine));
}

// Values the controls can't show (not in a list, outside a range) survive
// an Apply of other changes.
TEST_F(TaslakTest, ApplyKeepsStoredValuesTheControlsCannotShow)
{
    QFile f(ayar.AyarDosyaEngine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each value is one its control has no place for: "2560x1440" has no ratio after it as the
    // list entries do, screen 5 does not exist with the fake's two, and 1 is no entry of the jump
    // list. Fab_RestResource is set so that the caption defaults stay out of the way.
    f.write("[Prompt]\nDisplayRes=2560x1440\nSpeedFactor=3x\nBlankScreen=Studio Logo\nPromptDisplay=5\n"
            "ControlJumpToEnd=1\nPointerBarPos=0\nPointerBarLength=95\nPointerBarAlpha=2\nTextureSizeItem=7\n"
            "[Network]\nNetPort=80\n[NDI]\nResolution=4096x2160\nFrameRate=48\n"
            "[CC]\nLines=0\nFab_RestResource=x\n");
    // Closing flushes the buffered text to disk; without it the read on the next line could find
    // an empty file.
    f.close();
    ayar.AyarlariGetir();
    t->Yukle();
    t->D.PromptDongu = true;   // some other change
    t->Uygula();
    // The text comes back exactly as stored, without a ratio added, and the frame width is still
    // taken from it.
    EXPECT_EQ(ayar.YayinCozunurluk, "2560x1440");
    EXPECT_EQ(ayar.YayinCerceveGenislik, 2560);
    EXPECT_EQ(ayar.HizCarpanMetin(), "3x");
    EXPECT_EQ(ayar.PromptBosEkran, "Studio Logo");
    // The list can show no more than its last screen, but that limit applies to the shown row and
    // not to the stored number.
    EXPECT_EQ(ayar.PromptEkranSira, 5);
    // The list shows 1 as "(Disabled)", yet an Apply must not turn it into 0.
    EXPECT_EQ(ayar.KontrolBasSonGit, 1);
    EXPECT_EQ(ayar.IsaretciBarKonum, 0);
    EXPECT_EQ(ayar.IsaretciBarBoyut, 95);
    EXPECT_EQ(ayar.IsaretciBarAlfa, 2);
    EXPECT_EQ(ayar.YayinDokuSecenek, 7);
    EXPECT_EQ(ayar.NetPort, 80);
    EXPECT_EQ(ayar.NdiCozunurluk, "4096x2160");
    EXPECT_EQ(ayar.NdiFps, "48");
    EXPECT_EQ(ayar.CC.Genel_SatirAdet, 0);
}

// A fresh install stores no display resolution; the frame is then 1920x1080, and
// the list shows that entry, so an Apply stores its text rather than an empty one.
TEST_F(TaslakTest, AFreshInstallShowsTheResolutionOfItsFrame)
{
    // Both preconditions matter: reading the settings in SetUp must not have created the file, and
    // the resolution text must still be empty, or the fallback below is not what gets tested.
    ASSERT_FALSE(QFile::exists(ayar.AyarDosyaEngine));
    ASSERT_EQ(ayar.YayinCozunurluk, "");
    t->Yukle();
    int secili = -1;
    TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::CozunurlukListe(), t->D.YayinCozunurluk, secili);
    EXPECT_EQ(secili, 0);
    t->Uygula();
    // The stored text is the complete list entry, with its two spaces and ratio, while the frame
    // keeps the size it had.
    EXPECT_EQ(ayar.YayinCozunurluk, "1920x1080  (16:9)");
    EXPECT_EQ(ayar.YayinCerceveGenislik, 1920);
    EXPECT_EQ(ayar.YayinCerceveYukseklik, 1080);
}

// Checks how stored values map to list rows. The draft's fields are set directly, without Yukle,
// since the rows depend on nothing else but the fake's screen count.
TEST_F(TaslakTest, ListsShowTheStoredChoice)
{
    // Neither a valid row nor the -1 for "nothing chosen", so a call that leaves the output
    // argument alone is noticed.
    int secili = -2;
    EXPECT_EQ(TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::HizCarpanListe(), "2x", secili).size(), 5);
    EXPECT_EQ(secili, 1);
    // A stored text that is not in the list is added to it and selected: five entries become six,
    // and secili points at "3x".
    const QStringList ek = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::HizCarpanListe(), "3x", secili);
    EXPECT_EQ(ek.size(), 6);
    EXPECT_EQ(ek.value(secili), "3x");
    // An empty text selects nothing.
    TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::BosEkranListe(), "", secili);
    EXPECT_EQ(secili, -1);

    struct Git {
        int kayitli;
        QString gosterilen;
    };
    // 0 and the unlisted 1 both show the first entry, while 7 and 10 show their own number.
    for (const Git &g : {Git{0, "(Disabled)"}, Git{7, "7"}, Git{10, "10"}, Git{1, "(Disabled)"}}) {
        t->D.KontrolBasSonGit = g.kayitli;
        EXPECT_EQ(TEngineAyarTaslak::BasSonGitListe().at(t->BasSonGitSira()), g.gosterilen) << g.kayitli;
    }

    motor.ekran = 2;
    // The default entry takes row 0, so monitor n sits in row n. With two monitors the last row is
    // 2, which is where the stored 9 ends up below.
    EXPECT_EQ(t->EkranListe(), (QStringList{"(Default)", "Monitor 1", "Monitor 2"}));
    t->D.PromptEkranSira = 9;
    EXPECT_EQ(t->EkranSira(), 2);
    // Out-of-range texture choices are held to the nearest end, here rows 0 to 3: -4 gives 0 and 9
    // gives 3.
    t->D.YayinDokuSecenek = -4;
    EXPECT_EQ(t->DokuSira(), 0);
    t->D.YayinDokuSecenek = 9;
    EXPECT_EQ(t->DokuSira(), 3);

    const QStringList &coz = TEngineAyarTaslak::CozunurlukListe();
    // Row 5 is an empty line between groups of entries. Choosing it falls back to row 0 and puts
    // that entry's text in the field, whereas a real entry such as row 11 is taken as it is.
    ASSERT_EQ(coz.at(5), "");
    QString alan;
    EXPECT_EQ(t->CozunurlukSec(coz, 5, alan), 0);
    EXPECT_EQ(alan, "1920x1080  (16:9)");
    EXPECT_EQ(t->CozunurlukSec(coz, 11, alan), 11);
    EXPECT_EQ(alan, "1024x768  (4:3)");
    EXPECT_EQ(TEngineAyarTaslak::RenkListe().size(), 20);
    EXPECT_EQ(TEngineAyarTaslak::NdiCozunurlukListe().size(), 22);
}

// Runs the adding rules, the limit of 50 and the removing rules on the same draft list.
TEST_F(TaslakTest, AllowedAddresses)
{
    using R = TEngineAyarTaslak::TAdresSonuc;
    t->Yukle();
    // adet is the list size after the step; a secili of -1 means the selected row is not checked.
    struct Adim {
        QString metin;
        R sonuc;
        int secili;
        int adet;
    };
    // The steps build on one another. Blank text is empty after trimming, 300 is above 255, and
    // "10.0.0" lacks a part, so none of these is added. The last step repeats the first address
    // and selects row 0, leaving the count at 2.
    const std::vector<Adim> adimlar = {
        {"   ", R::Bos, -1, 0},           {"192.168.1.300", R::Gecersiz, -1, 0}, {"10.0.0", R::Gecersiz, -1, 0},
        {" 10.0.0.1 ", R::Eklendi, 0, 1}, {"10.0.0.2", R::Eklendi, 1, 2},        {"10.0.0.1", R::Secildi, 0, 2},
    };
    for (const Adim &a : adimlar) {
        int secili = -1;
        EXPECT_EQ(t->AdresEkle(a.metin, secili), a.sonuc) << a.metin.toStdString();
        if (a.secili >= 0)
            EXPECT_EQ(secili, a.secili) << a.metin.toStdString();
        EXPECT_EQ(t->D.NetAdresListe.size(), a.adet) << a.metin.toStdString();
    }
    // Stored without the spaces it was entered with, which is also why the repeated address was
    // recognised.
    EXPECT_EQ(t->D.NetAdresListe.first(), "10.0.0.1");
    EXPECT_EQ(TEngineAyarTaslak::AdresMesaj(R::Gecersiz), "Invalid IP address!");

    // Full: the message comes first, also for an address already listed.
    t->D.NetAdresListe.clear();
    // Fills the list directly up to the limit, without going through AdresEkle.
    for (int i = 0; i < 50; ++i)
        t->D.NetAdresListe << QString("10.0.1.%1").arg(i);
    int secili = -1;
    EXPECT_EQ(t->AdresEkle("10.0.1.3", secili), R::Dolu);
    EXPECT_EQ(t->AdresEkle("10.0.2.1", secili), R::Dolu);
    EXPECT_EQ(TEngineAyarTaslak::AdresMesaj(R::Dolu), "Only 50 items can be added!");

    // "-" selects the entry that moved into the place, or the new last one.
    t->D.NetAdresListe = {"a", "b", "c"};
    // Removing "b" moves "c" into row 1, so 1 is returned. Removing row 1 again leaves "a" alone,
    // hence 0, and after that the list is empty, hence -1. The entries need not be addresses, as
    // removal goes by row.
    EXPECT_EQ(t->AdresSil(1), 1);
    EXPECT_EQ(t->D.NetAdresListe, (QStringList{"a", "c"}));
    EXPECT_EQ(t->AdresSil(1), 0);
    EXPECT_EQ(t->AdresSil(0), -1);
    EXPECT_TRUE(t->D.NetAdresListe.isEmpty());
    // Removing from an empty list is allowed and changes nothing.
    EXPECT_EQ(t->AdresSil(0), -1);
}

TEST_F(TaslakTest, NdiPresets)
{
    struct P {
        int etiket;
        const char *coz;
        const char *fps;
        bool interlace;
    };
    // Preset 3 goes first because it turns interlacing on; presets 1 and 2 must then turn it off
    // again and cannot pass by leaving the field alone.
    for (const P &p : {P{3, "960x540  (16:9)", "50", true}, P{1, "1920x1080  (16:9)", "60", false},
                       P{2, "1280x720  (16:9)", "60", false}}) {
        t->NdiPresetSec(p.etiket);
        EXPECT_EQ(t->D.NdiCozunurluk, p.coz) << p.etiket;
        EXPECT_EQ(t->D.NdiFps, p.fps) << p.etiket;
        EXPECT_EQ(t->D.NdiInterlace, p.interlace) << p.etiket;
    }
}

TEST_F(TaslakTest, CaptionDefaultsWhenTheResourceIsUnset)
{
    // Undoes the "kept" from SetUp, as the empty resource is what triggers the defaults.
    ayar.CC.Fab_RestSayfa.clear();
    ayar.CC.Fab_IP = " 10.1.2.3 ";
    // A port the user had set is replaced too: with the resource unset, 9000 becomes 8080.
    ayar.CC.Fab_Port = 9000;
    t->Yukle();
    t->Uygula();
    EXPECT_EQ(ayar.CC.Fab_Port, 8080);
    // Built from the address without its surrounding spaces and from the new port.
    EXPECT_EQ(ayar.CC.Fab_RestUrl, "http://10.1.2.3:8080");
    EXPECT_EQ(ayar.CC.Fab_RestSayfa, "livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]");

    // Set: left alone; editing the port rebuilds the address.
    ayar.CC.Fab_Port = 9000;
    // This address matches neither the stored IP nor the port, so it would show if Yukle rebuilt
    // it.
    ayar.CC.Fab_RestUrl = "http://x:1";
    t->Yukle();
    EXPECT_EQ(t->D.CC.Fab_RestUrl, "http://x:1");
    t->D.CC.Fab_Port = 9001;
    // The rebuild takes IP and port from the draft, so the edited 9001 appears before any Apply.
    t->CCUrlYenile();
    EXPECT_EQ(t->D.CC.Fab_RestUrl, "http://10.1.2.3:9001");
}

// Live moves send a preview to the engine and leave the settings alone; that is why Vazgec needs
// no saved copy and can have the engine read the settings again.
TEST_F(TaslakTest, LivePointerMovesTheEngineOnlyAndCancelRestoresIt)
{
    ayar.IsaretciOkKonum = 10;
    ayar.IsaretciGoster = true;
    t->Yukle();
    t->OkKonumAyarla(50);
    EXPECT_EQ(motor.sonIsaretci.OkKonum, 50);
    // The preview carries the complete pointer, so what was not moved, such as its visibility, has
    // to come along.
    EXPECT_TRUE(motor.sonIsaretci.Goster);
    t->OkRenkAyarla(0xFFEC1C24);
    EXPECT_EQ(motor.sonIsaretci.OkRenk, 0xFFEC1C24u);
    EXPECT_EQ(ayar.IsaretciOkKonum, 10);
    // The side buttons change the preview only.
    t->D.IsaretciSagda = true;
    // Another live move sends a new preview while the draft's side differs from the stored one;
    // the engine must still get the stored side.
    t->OkKonumAyarla(51);
    EXPECT_FALSE(motor.sonIsaretci.Sagda);
    motor.cagrilar.clear();
    t->Vazgec();
    EXPECT_EQ(motor.cagrilar, QStringList{"IsaretciAyarla"});
    EXPECT_EQ(ayar.IsaretciOkKonum, 10);

    // The preview picture maps 0 to 100 percent onto tops from 8 to 120, that is 8 + 1.12 *
    // percent: 50 gives 8 + 56 = 64.
    EXPECT_DOUBLE_EQ(TEngineAyarTaslak::OnizlemeOkUst(50), 64);
    EXPECT_DOUBLE_EQ(TEngineAyarTaslak::OnizlemeOkUst(0), 8);
    EXPECT_DOUBLE_EQ(TEngineAyarTaslak::OnizlemeOkUst(100), 120);
}

// Reset works on the pointer type chosen in the draft, 0 for the arrow and 1 for the bar, and
// leaves the other type's values as they are; 33 is a marker for that.
TEST_F(TaslakTest, ResetToDefaultByPointerType)
{
    t->Yukle();
    t->D.IsaretciTurSira = 0;
    t->D.IsaretciBarKonum = 33;
    t->IsaretciSifirla();
    EXPECT_EQ(t->D.IsaretciOkKonum, 15);
    EXPECT_EQ(t->D.IsaretciOkRenk, 0xFF778899u);
    EXPECT_EQ(t->D.IsaretciBarKonum, 33);
    // The defaults go to the live pointer at once, like a move of the slider.
    EXPECT_EQ(motor.sonIsaretci.OkKonum, 15);

    t->D.IsaretciTurSira = 1;
    t->IsaretciSifirla();
    EXPECT_EQ(t->D.IsaretciBarKonum, 50);
    EXPECT_EQ(t->D.IsaretciBarBoyut, 80);
    EXPECT_EQ(t->D.IsaretciBarAlfa, 42);
    EXPECT_EQ(motor.sonIsaretci.BarAlfa, 42);
}

// Adds two cards to the fake, with the first mode of Card A on air. "720p60" is mode 1 on Card A
// but mode 0 on Card B, so code that carried over the mode's index and not its name would fail.
class DecklinkTest : public TaslakTest {
protected:
    void SetUp() override
    {
        TaslakTest::SetUp();
        motor.decklink = true;
        // A mode is given as name, width, height and frame rate in thousandths: 50000 is shown as
        // 50fps.
        motor.cihazlar = {{"Card A", {{"1080p50", 1920, 1080, 50000}, {"720p60", 1280, 720, 60000}}},
                          {"Card B", {{"720p60", 1280, 720, 60000}}}};
        motor.aktifCihaz = 0;
        motor.aktifMod = 0;
        motor.cikis = true;
    }
};

TEST_F(DecklinkTest, DeviceListsFollowTheChoice)
{
    t->Yukle();
    EXPECT_EQ(t->DecklinkCihazListe(), (QStringList{"", "Card A", "Card B"}));
    // The lists begin with an empty item, so row = index + 1: the active device 0 is row 1.
    EXPECT_EQ(t->DecklinkCihazSira(), 1);
    EXPECT_EQ(t->DecklinkModSira(), 1);
    EXPECT_EQ(t->DecklinkModBilgi(), "1920x1080 50fps");

    t->DecklinkModSec(2);
    t->DecklinkCihazSec(2);   // "720p60" exists there too
    EXPECT_EQ(t->DecklinkModListe(), (QStringList{"", "720p60"}));
    // The mode kept its name but moved from row 2 to row 1.
    EXPECT_EQ(t->DecklinkModSira(), 1);
    EXPECT_EQ(t->D.CikisKart, "Card B");
    EXPECT_EQ(t->D.CikisMod, "720p60");

    t->DecklinkCihazSec(1);
    t->DecklinkModSec(1);
    t->DecklinkCihazSec(2);   // no "1080p50" there
    // With no mode of that name the choice falls back to the empty item, and the information text
    // is empty too.
    EXPECT_EQ(t->DecklinkModSira(), 0);
    EXPECT_EQ(t->DecklinkModBilgi(), "");
    t->DecklinkCihazSec(0);
    EXPECT_EQ(t->DecklinkModListe(), QStringList{""});
}

// Apply stops the output and starts it in the chosen mode every time, also
// when the choice is the one that runs.
TEST_F(DecklinkTest, ApplyStopsAndStartsTheOutputEveryTime)
{
    // Mode 0 of device 0 already runs from SetUp, and nothing is changed before the Apply.
    t->Yukle();
    t->Uygula();
    EXPECT_TRUE(motor.cagrilar.contains("Decklink 0 0")) << motor.cagrilar.join(",").toStdString();

    ayar.YayinCikistaEkranGizle = true;
    t->Yukle();
    // Row 2 is mode 1, which is why the engine is asked for "0 1" below.
    t->DecklinkModSec(2);
    motor.cagrilar.clear();
    t->Uygula();
    EXPECT_TRUE(motor.cagrilar.contains("Decklink 0 1"));
    EXPECT_EQ(ayar.CikisMod, "720p60");
    EXPECT_TRUE(motor.cagrilar.contains("AnaCikis 0"));   // hidden while SDI runs

    // A device with the empty mode item: stopped, the device active, no mode
    // asked for (the device keeps its own), the main output shown.
    t->Yukle();
    // Passing through the empty device drops the chosen mode. Going straight from Card A to Card B
    // would carry "720p60" along, as Card B has it too.
    t->DecklinkCihazSec(0);
    t->DecklinkCihazSec(2);
    EXPECT_EQ(t->DecklinkModSira(), 0);
    motor.cagrilar.clear();
    t->Uygula();
    EXPECT_TRUE(motor.cagrilar.contains("Decklink 1 -1")) << motor.cagrilar.join(",").toStdString();
    EXPECT_EQ(ayar.CikisKart, "Card B");
    EXPECT_EQ(ayar.CikisMod, "");
    // The wish to hide the main output is still set, but it counts only while the card's output
    // runs.
    EXPECT_TRUE(motor.cagrilar.contains("AnaCikis 1"));

    // The empty device: output stopped, no device active, main shown again.
    t->Yukle();
    t->DecklinkCihazSec(0);
    motor.cagrilar.clear();
    t->Uygula();
    EXPECT_TRUE(motor.cagrilar.contains("Decklink -1 -1"));
    EXPECT_EQ(motor.aktifCihaz, -1);
    EXPECT_FALSE(motor.cikis);
    EXPECT_EQ(ayar.CikisKart, "");
    EXPECT_TRUE(motor.cagrilar.contains("AnaCikis 1"));
}

// The client list is taken from the engine by Yukle; a client that connects later shows up after
// AktifIstemcilerYenile.
TEST_F(TaslakTest, ActiveClientsComeFromTheEngine)
{
    motor.istemciler = {"127.0.0.1"};
    t->Yukle();
    EXPECT_EQ(t->AktifIstemciler(), QStringList{"127.0.0.1"});
    motor.istemciler << "10.0.0.5";
    t->AktifIstemcilerYenile();
    EXPECT_EQ(t->AktifIstemciler().size(), 2);
}

}   // namespace
