// Scroll step and prompter state, driven by a fake clock.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "engine/belge/KayanYardimci.h"
#include "engine/kaydir/PrompterDurum.h"
#include "support/Bekle.h"

namespace {

constexpr qint64 Saniye = 10000000;   // 100-ns units

struct TSahteSaat : IKaydirSaat {
    qint64 t = 5 * Saniye;
    qint64 Simdi() const override { return t; }
    void Ilerle(double sn) { t += qint64(std::llround(sn * Saniye)); }
};

TEST(KaydirAdim, DistanceIsSpeedTimesElapsedTime)
{
    struct TDurum {
        double hiz, carpan;
        bool artir;
        double sn, beklenen;
    };
    const std::vector<TDurum> durumlar = {
        {1, 1, false, 2, 60},                                // 30 px/s per unit of speed
        {5, 1, false, 1, 150},      {15, 1, true, 1, 900},   // doubled at the maximum
        {14, 1, true, 1, 420},                               // not doubled below it
        {15, 1, false, 1, 450},     {4, 0.5, false, 1, 60},
        {3, 1.0 / 3, false, 3, 90}, {-3, 1, false, 1, -90},   // backwards moves the text down
        {-15, 4, true, 0.5, -1800},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(testing::Message() << "speed " << d.hiz << " factor " << d.carpan);
        TSahteSaat saat;
        TKaydirAdim adim(saat);
        TKaydirAyar ayar;
        ayar.HizCarpan = d.carpan;
        ayar.HizMakArtir = d.artir;
        const double bas = -100;
        double konum = bas;
        adim.Baslat(konum);
        const int kare = int(std::lround(d.sn * 60));
        for (int i = 0; i < kare; ++i) {
            saat.Ilerle(1.0 / 60);
            const auto r = adim.Adim(d.hiz, konum, 1e9, 1e9, ayar);
            ASSERT_EQ(r.Tur, TKaydirAdim::TTur::Adim);
            konum = r.Konum;
        }
        EXPECT_NEAR(bas - konum, d.beklenen, 0.01);   // 1/60 s is not a whole number of 100-ns units
        EXPECT_DOUBLE_EQ(TKaydirAdim::PikselSaniye(d.hiz, ayar) * d.sn, d.beklenen);
    }
}

TEST(KaydirAdim, FrameRateDoesNotChangeTheDistance)
{
    TKaydirAyar ayar;
    auto yuru = [&](const std::vector<double> &araliklar) {
        TSahteSaat saat;
        TKaydirAdim adim(saat);
        double konum = 0;
        adim.Baslat(konum);
        for (double a : araliklar) {
            saat.Ilerle(a);
            konum = adim.Adim(5, konum, 1e9, 1080, ayar).Konum;
        }
        return -konum;
    };
    const std::vector<double> hz30(60, 1.0 / 30), hz120(240, 1.0 / 120);
    std::vector<double> duzensiz;
    for (int i = 0; duzensiz.size() < 200; ++i)
        duzensiz.push_back((i % 7 + 1) / 400.0);
    double toplam = 0;
    for (double a : duzensiz)
        toplam += a;
    EXPECT_NEAR(yuru(hz30), 300, 0.01);
    EXPECT_NEAR(yuru(hz120), 300, 0.01);
    EXPECT_NEAR(yuru(duzensiz), 150 * toplam, 0.01);
}

TEST(KaydirAdim, NoBackwardOrDoubledStep)
{
    TSahteSaat saat;
    TKaydirAdim adim(saat);
    TKaydirAyar ayar;
    double konum = 10;
    adim.Baslat(konum);
    saat.Ilerle(0.1);
    auto r = adim.Adim(5, konum, 1e9, 1080, ayar);
    ASSERT_EQ(r.Tur, TKaydirAdim::TTur::Adim);
    konum = r.Konum;
    EXPECT_NEAR(konum, 10 - 15, 1e-9);
    // the same instant again: the elapsed time is not counted twice
    r = adim.Adim(5, konum, 1e9, 1080, ayar);
    EXPECT_EQ(r.Tur, TKaydirAdim::TTur::Yok);
    EXPECT_DOUBLE_EQ(r.Konum, konum);
    // a clock reading from the past never moves the text against the speed
    saat.t -= Saniye;
    r = adim.Adim(5, konum, 1e9, 1080, ayar);
    EXPECT_EQ(r.Tur, TKaydirAdim::TTur::Yok);
    // and the time base does not go back with it: only new time counts
    saat.t += Saniye + Saniye / 10;
    r = adim.Adim(5, konum, 1e9, 1080, ayar);
    EXPECT_NEAR(konum - r.Konum, 15, 1e-6);
}

TEST(KaydirAdim, EndOfDocumentStopsOrLoops)
{
    // a 1000-px document in a 1080-px frame
    struct TDurum {
        const char *ad;
        double hiz;
        double bas;
        bool dongu;
        TKaydirAdim::TTur tur;
        double sonra;
    };
    const std::vector<TDurum> durumlar = {
        {"forward, not yet", 5, -1089, false, TKaydirAdim::TTur::Adim, -1089 - 15},
        {"forward end", 5, -1091, false, TKaydirAdim::TTur::SonDur, 0},
        {"forward loop", 5, -1091, true, TKaydirAdim::TTur::SonDongu, 1180 - 15},
        {"backward, not yet", -5, 1169, false, TKaydirAdim::TTur::Adim, 1169 + 15},
        {"backward end", -5, 1171, false, TKaydirAdim::TTur::SonDur, 0},
        {"backward loop enters from above", -5, 1171, true, TKaydirAdim::TTur::SonDongu, -1100 + 15},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TSahteSaat saat;
        TKaydirAdim adim(saat);
        TKaydirAyar ayar;
        ayar.Dongu = d.dongu;
        adim.Baslat(d.bas);
        saat.Ilerle(0.1);
        auto r = adim.Adim(d.hiz, d.bas, 1000, 1080, ayar);
        EXPECT_EQ(r.Tur, d.tur);
        EXPECT_NEAR(r.Konum, d.sonra, 1e-6);
        if (d.tur == TKaydirAdim::TTur::SonDongu) {
            // the run goes on from the new place and does not hit the end again
            for (int i = 0; i < 30; ++i) {
                saat.Ilerle(1.0 / 60);
                r = adim.Adim(d.hiz, r.Konum, 1000, 1080, ayar);
                ASSERT_EQ(r.Tur, TKaydirAdim::TTur::Adim);
            }
        }
    }
}

// --- prompter state over a real renderer -----------------------------------

class PrompterDurumTest : public ::testing::Test {
protected:
    TSahteSaat saat;
    TKayanBelgeYonetim belge{2048};
    TPrompterDurum durum{belge, &saat};
    std::vector<bool> itmeler;   // output pushes, true = the frame of a stop or wrap
    std::vector<bool> fare;

    void SetUp() override
    {
        QString html;
        for (int i = 0; i < 20; ++i)
            html += "<h1 id=\"st" + QString::number(i) + "xx\">Story</h1><p>Some words of text.</p>";
        belge.BelgeMetinUygula(html);
        belge.CerceveHazirla(800);
        belge.DoBelgeDegisti();
        durum.SetYayinCerceve(QSize(1920, 1080));
        durum.CikislariVer = [this](bool hemen) { itmeler.push_back(hemen); };
        durum.FareImlecGizle = [this](bool gizle) { fare.push_back(gizle); };
        TKaydirAyar ayar;
        ayar.FareGizle = true;
        durum.AyarUygula(ayar);
    }
    void Sur(double sn, double hz = 60)
    {
        const int n = int(std::lround(sn * hz));
        for (int i = 0; i < n && durum.KaydirKanal().Calisiyor(); ++i) {
            saat.Ilerle(1.0 / hz);
            durum.KaydirKanal().Tik();
        }
    }
};

TEST_F(PrompterDurumTest, SpeedClampAndStartRules)
{
    struct TDurum {
        double x, beklenen;
    };
    for (const auto &d : std::vector<TDurum>{{20, 15}, {-20, -15}, {7.5, 7.5}, {-0.5, -0.5}}) {
        durum.SetPrompterHiz(d.x);
        EXPECT_DOUBLE_EQ(durum.PrompterHiz(), d.beklenen);
        EXPECT_TRUE(durum.PrompterAktif());
        durum.PrompterDurdur();
        EXPECT_FALSE(durum.PrompterAktif());
        EXPECT_DOUBLE_EQ(durum.PrompterHiz(), 0);
    }
    // the last non-zero speed is taken by a start; none at all gives 1
    TKayanBelgeYonetim b2(2048);
    TPrompterDurum yeni(b2, &saat);
    yeni.PrompterBaslat();
    EXPECT_DOUBLE_EQ(yeni.PrompterHiz(), 1);
    yeni.SetPrompterHiz(-5);
    yeni.PrompterDurdur();
    yeni.PrompterBaslat();
    EXPECT_DOUBLE_EQ(yeni.PrompterHiz(), -5);
    yeni.PrompterDurdur();
}

TEST_F(PrompterDurumTest, PositionClampAndPercent)
{
    const double H = durum.BlokYuk();
    ASSERT_GT(H, 1000);
    durum.SetPrompterKonum(-1e6);
    EXPECT_DOUBLE_EQ(durum.PrompterKonum(), -100 - H);
    EXPECT_DOUBLE_EQ(durum.PrompterKonumOran(), 100);
    durum.SetPrompterKonum(5000);
    EXPECT_DOUBLE_EQ(durum.PrompterKonum(), 1180);
    EXPECT_DOUBLE_EQ(durum.PrompterKonumOran(), 0);
    durum.SetPrompterKonum(-H / 4);
    EXPECT_DOUBLE_EQ(durum.PrompterKonumOran(), 25);
    // while still, every move pushes a frame
    EXPECT_EQ(itmeler.size(), 3u);
    durum.SayfaSonaGit();
    EXPECT_DOUBLE_EQ(durum.PrompterKonum(), 1080 - H);
    durum.SayfaBasaGit();
    EXPECT_DOUBLE_EQ(durum.PrompterKonum(), 0);
}

TEST_F(PrompterDurumTest, ScrollsAtTheCommandedSpeed)
{
    durum.SetPrompterKonum(0);
    durum.SetPrompterHiz(5);
    ASSERT_TRUE(durum.KaydirKanal().Calisiyor());
    EXPECT_EQ(fare, std::vector<bool>{true});
    itmeler.clear();
    Sur(2);
    EXPECT_NEAR(-durum.PrompterKonum(), 300, 1e-3);
    // every step pushed one ordinary frame
    EXPECT_EQ(itmeler.size(), 120u);
    EXPECT_EQ(std::count(itmeler.begin(), itmeler.end(), true), 0);

    // the speed changes on the fly
    durum.SetPrompterHiz(-2);
    Sur(1);
    EXPECT_NEAR(-durum.PrompterKonum(), 300 - 60, 1e-3);
}

TEST_F(PrompterDurumTest, StopCleansUpAndAStartRightAfterIsKept)
{
    durum.SetPrompterKonum(0);
    ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
    int cizilen = 0;
    QObject::connect(&belge, &TKayanBelgeYonetim::SayfaHazir, [&] { ++cizilen; });
    durum.SetPrompterHiz(5);
    Sur(0.5);
    itmeler.clear();
    durum.PrompterDurdur();
    // a stop does not redraw pages that are current
    dinlen(300);
    EXPECT_EQ(cizilen, 0);
    EXPECT_FALSE(durum.PrompterAktif());
    EXPECT_FALSE(durum.KaydirKanal().Calisiyor());
    EXPECT_DOUBLE_EQ(durum.PrompterHiz(), 0);
    EXPECT_EQ(itmeler, std::vector<bool>{true});         // one final frame
    EXPECT_EQ(fare, (std::vector<bool>{true, false}));   // cursor back
    // "Play" right after a stop: speed and start are not lost
    durum.SetPrompterHiz(4);
    EXPECT_TRUE(durum.PrompterAktif());
    const double bas = durum.PrompterKonum();
    Sur(1);
    EXPECT_NEAR(bas - durum.PrompterKonum(), 120, 1e-3);

    // speed 0 from anywhere ends the run on the next step
    durum.SetPrompterHiz(0);
    EXPECT_TRUE(durum.PrompterAktif());
    Sur(0.1);
    EXPECT_FALSE(durum.PrompterAktif());
}

TEST_F(PrompterDurumTest, EndOfDocumentStopsAtTheTopOrLoops)
{
    const double H = durum.BlokYuk();
    durum.SetPrompterKonum(-H + 10);
    durum.SetPrompterHiz(15);
    Sur(2);
    EXPECT_FALSE(durum.PrompterAktif());
    EXPECT_DOUBLE_EQ(durum.PrompterKonum(), 0);
    EXPECT_DOUBLE_EQ(durum.PrompterHiz(), 0);

    TKaydirAyar ayar;
    ayar.Dongu = true;
    durum.AyarUygula(ayar);
    durum.SetPrompterKonum(-H + 10);
    durum.SetPrompterHiz(15);
    itmeler.clear();
    Sur(1);
    EXPECT_TRUE(durum.PrompterAktif());
    // parked below the frame and entering again
    EXPECT_GT(durum.PrompterKonum(), 0);
    EXPECT_LT(durum.PrompterKonum(), 1180);
    EXPECT_EQ(std::count(itmeler.begin(), itmeler.end(), true), 1);   // the wrap frame

    // backwards: enters from above, and keeps running
    durum.SetPrompterKonum(1170);
    durum.SetPrompterHiz(-15);
    Sur(0.1);
    EXPECT_TRUE(durum.PrompterAktif());
    EXPECT_LT(durum.PrompterKonum(), -H);
    Sur(1);
    EXPECT_GT(durum.PrompterKonum(), -H - 100 + 400);
    durum.PrompterDurdur();
}

TEST_F(PrompterDurumTest, ReplacingScriptAndStyleWhileScrollingKeepsTheStoryOnScreen)
{
    durum.SetPrompterKonum(0);
    durum.SetPrompterHiz(5);
    Sur(3);
    const auto hikaye = belge.KonumGorunenBaslikGetir();
    ASSERT_FALSE(hikaye.Bos());

    // "ICERIK YAZI": text inserted before every story; more scrolling before the style arrives
    QString html;
    for (int i = 0; i < 20; ++i)
        html += "<p>New line above.</p><h1 id=\"st" + QString::number(i) + "xx\">Story</h1><p>Some words of text.</p>";
    belge.KonumBaslikGoreceYakala();
    belge.BelgeMetinUygula(html);
    Sur(0.2);
    belge.KonumBaslikGoreceYakala();
    belge.BelgeStilUygula("body{font-size:30px}");
    Sur(0.2);
    // "ICERIK UYGULA"
    const double ekranda = durum.PrompterKonum() + belge.BelgeUstKonum() + hikaye.Konum;
    belge.DoBelgeDegisti();
    ASSERT_TRUE(belge.KonumBaslikGoreceliGit());
    durum.SetPrompterKonum(belge.KayanBlokY());
    const auto yeni = belge.BaslikBul(hikaye.Kod);
    EXPECT_NE(yeni.Konum, hikaye.Konum);
    EXPECT_NEAR(durum.PrompterKonum() + belge.BelgeUstKonum() + yeni.Konum, ekranda, 1e-9);
    EXPECT_EQ(belge.KonumGorunenBaslikGetir().Kod, hikaye.Kod);

    // and the scroll goes on at its speed from there
    const double bas = durum.PrompterKonum();
    Sur(1);
    EXPECT_NEAR(bas - durum.PrompterKonum(), 150, 1e-3);
    durum.PrompterDurdur();
}

TEST_F(PrompterDurumTest, AFailingOutputIsLoggedRateLimitedAndTheScrollGoesOn)
{
    std::vector<QString> gunluk;
    const auto eskiLog = TKayanBelgeYonetim::Logla;
    TKayanBelgeYonetim::Logla = [&](const QString &m) { gunluk.push_back(m); };
    struct THata {
        bool std;
    };
    for (const THata h : {THata{true}, THata{false}}) {
        SCOPED_TRACE(h.std ? "std::exception" : "other");
        gunluk.clear();
        durum.CikislariVer = [&](bool hemen) {
            // the final frame of a stop, and pushes while still, go out
            if (hemen || !durum.KaydirKanal().Calisiyor())
                return;
            if (h.std)
                throw std::runtime_error("card gone");
            throw 7;
        };
        durum.SetPrompterKonum(0);
        durum.SetPrompterHiz(5);
        Sur(12);
        EXPECT_NEAR(-durum.PrompterKonum(), 12 * 150, 0.01);   // 1/60 s is not a whole number of 100-ns units
        EXPECT_TRUE(durum.KaydirKanal().Calisiyor());
        durum.PrompterDurdur();
        // 720 failed pushes in 12 s: the first, then one line per 5 s
        // (the second run's first line also counts those left out at the end of the first)
        ASSERT_EQ(gunluk.size(), 3u);
        const QString ilk = h.std ? "Output Error: card gone" : "Output Error: unknown exception";
        EXPECT_TRUE(gunluk[0].startsWith(ilk)) << gunluk[0].toStdString();
        EXPECT_EQ(gunluk[1], ilk + " (299 more since the last report)");
        EXPECT_EQ(gunluk[2], ilk + " (299 more since the last report)");
        saat.Ilerle(10);
    }
    TKayanBelgeYonetim::Logla = eskiLog;
}

TEST(ProsesOncelik, HighPerformanceRaisesThePriorityAndOffRestoresIt)
{
    errno = 0;
    const int bas = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    std::vector<QString> gunluk;
    const auto eskiLog = TKayanBelgeYonetim::Logla;
    TKayanBelgeYonetim::Logla = [&](const QString &m) { gunluk.push_back(m); };
    TKayanBelgeYonetim belge(2048);
    TPrompterDurum durum(belge);
    TKaydirAyar ayar;
    ayar.PerformansYuksek = true;
    durum.AyarUygula(ayar);
    durum.ProsesOncelikAyarla();
    if (gunluk.empty()) {
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), std::min(bas, -5));
    } else {
        // without the right to raise it the engine runs on and says why
        EXPECT_TRUE(gunluk[0].startsWith("Priority Error: ")) << gunluk[0].toStdString();
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), bas);
    }
    ayar.PerformansYuksek = false;
    durum.AyarUygula(ayar);
    durum.ProsesOncelikAyarla();
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), bas);
    TKayanBelgeYonetim::Logla = eskiLog;
}

}   // namespace
