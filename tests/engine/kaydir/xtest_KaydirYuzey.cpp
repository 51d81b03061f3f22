// The output surfaces, OpenGL and raster, on a real X display (no vsync there):
// scrolling keeps its speed from the clock, and frames are paced to the refresh
// rate instead of being drawn as fast as the CPU allows.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>
#include <sys/resource.h>

#include "engine/cikis/CikisYuzey.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/kaydir/PrompterDurum.h"
#include "support/Bekle.h"

namespace {

double CpuSaniye()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

class KaydirYuzey : public ::testing::TestWithParam<TSunumYol> {};

TEST_P(KaydirYuzey, PacedToTheDisplayAndTrueToTheClock)
{
    TKayanBelgeYonetim belge(2048);
    QString html;
    for (int i = 0; i < 40; ++i)
        html += "<h1 id=\"s" + QString::number(i) + "xyz\">Story " + QString::number(i)
                + "</h1><p>Words that scroll past the reader at the commanded speed.</p>";
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(
        "body{color:#FFFFFF; font-size:40px} h1{background-color:#FFFFFF; color:#000000; padding:10px}");
    belge.CerceveHazirla(1920);
    belge.DoBelgeDegisti();

    TPrompterDurum durum(belge);
    TCerceveBesteci besteci(belge);
    QWidget pencere;
    pencere.resize(640, 360);
    ICikisSunum *sunum = ICikisSunum::Olustur(besteci, GetParam(), &pencere);
    ASSERT_EQ(sunum->Yol(), GetParam());
    QWidget *yuzey = sunum->Pencere();
    yuzey->setGeometry(0, 0, 640, 360);
    QObject::connect(&durum, &TPrompterDurum::KonumDegisti, yuzey, [yuzey] { yuzey->update(); });
    QObject::connect(&belge, &TKayanBelgeYonetim::SayfaHazir, yuzey, [yuzey] { yuzey->update(); });
    durum.KaydirKanal().YuzeyBagla(yuzey);
    pencere.show();
    ASSERT_TRUE(bekle([&] { return sunum->CizimSayisi() > 0; }, 10000));
    durum.SetPrompterKonum(0);
    ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));

    const double hz = durum.KaydirKanal().YenilemeHizi();
    const int cizim0 = sunum->CizimSayisi();
    const double cpu0 = CpuSaniye();
    // every position the steps set: each one further up than the one before
    std::vector<double> konumlar;
    QObject::connect(&durum, &TPrompterDurum::KonumDegisti, [&](double k) {
        if (durum.PrompterAktif())
            konumlar.push_back(k);
    });
    QElapsedTimer t;
    t.start();
    durum.SetPrompterHiz(5);
    const double bas = durum.PrompterKonum();
    const qint64 saat0 = durum.KaydirKanal().AdimMantik().ZamanOnceki();
    dinlen(3000);
    const double sn = t.nsecsElapsed() / 1e9;
    const double yol = bas - durum.PrompterKonum();
    const double adimSuresi = (durum.KaydirKanal().AdimMantik().ZamanOnceki() - saat0) / 1e7;
    const int cizim = sunum->CizimSayisi() - cizim0;
    const int tik = durum.KaydirKanal().TikSayisi();
    const double cpu = CpuSaniye() - cpu0;
    durum.PrompterDurdur();
    std::printf("refresh %.1f Hz, vsync %d, %.2f s: %.1f px (%.1f px/s), %d paints, %d steps, cpu %.2f s\n", hz,
                durum.KaydirKanal().VsyncVar(), sn, yol, yol / sn, cizim, tik, cpu);

    // 150 px/s of the clock, whatever the frame rate was (a busy machine gives fewer steps)
    EXPECT_NEAR(yol, 150 * adimSuresi, 0.01);
    ASSERT_GE(konumlar.size(), 2u);
    for (size_t i = 1; i < konumlar.size(); ++i)
        ASSERT_LT(konumlar[i], konumlar[i - 1]) << i;
    // paced: at most about one step and one paint per refresh, not a spinning loop
    EXPECT_LE(tik, int(1.3 * hz * sn) + 10);
    EXPECT_LE(cizim, int(1.3 * hz * sn) + 10);
    EXPECT_FALSE(durum.PrompterAktif());
}

INSTANTIATE_TEST_SUITE_P(Yollar, KaydirYuzey, ::testing::Values(TSunumYol::OpenGL, TSunumYol::Raster),
                         [](const auto &bilgi) { return TSunumSecim::YolAdi(bilgi.param).toStdString(); });

}   // namespace
