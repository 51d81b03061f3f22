/*
 * Checks the layout and start-up helpers of TPVEngine, called statically on plain values, so no
 * engine object is built. The fitted picture is centred with its aspect ratio kept and compared to
 * within 0.01. Screen choice and switch parsing are compared exactly.
 */
#include "engine/Ana.h"
#include <gtest/gtest.h>

TEST(AnaYerlesim, OlcekCerceveMektupKutusu)
{
    struct Durum {
        QSizeF istemci, cerceve;
        QRectF olcek;
    };
    // A width of 1000 less 4 at each side is 992; 992 * 1080 / 1920 = 558, and Y is (1000 - 558) /
    // 2 = 221.
    const std::vector<Durum> durumlar = {
        {{1000, 1000}, {1920, 1080}, {4, 221, 992, 558}},
        {{2000, 500}, {1920, 1080}, {(2000 - 492 * 1920.0 / 1080) / 2, 4, 492 * 1920.0 / 1080, 492}},
        {{1928, 1088}, {1920, 1080}, {4, 4, 1920, 1080}},
        // a frame of the client's own size fills it, shown without resampling
        {{1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        {{1280, 720}, {1280, 720}, {0, 0, 1280, 720}},
        {{1920, 1081}, {1920, 1080}, {4, 2.75, 1912, 1075.5}},
        {{0, 0}, {1920, 1080}, {}},
    };
    for (const Durum &d : durumlar) {
        const QRectF r = TPVEngine::OlcekHesapla(d.istemci, d.cerceve);
        EXPECT_NEAR(r.x(), d.olcek.x(), 0.01) << d.istemci.width();
        EXPECT_NEAR(r.y(), d.olcek.y(), 0.01) << d.istemci.width();
        EXPECT_NEAR(r.width(), d.olcek.width(), 0.01) << d.istemci.width();
        EXPECT_NEAR(r.height(), d.olcek.height(), 0.01) << d.istemci.width();
    }
    // 2000 x 500: 874.67 wide at X 562.67.
    const QRectF r = TPVEngine::OlcekHesapla({2000, 500}, {1920, 1080});
    EXPECT_NEAR(r.width(), 874.67, 0.01);
    EXPECT_NEAR(r.x(), 562.67, 0.01);
}

TEST(AnaYerlesim, VarsayilanEkranVeAnahtarlar)
{
    struct Ekran {
        int adet, sira, sonuc;
    };
    // sira counts from 1 and is held to the last screen; 0 takes the second screen if there is
    // one.
    for (const Ekran &e : std::vector<Ekran>{{1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {3, 5, 2}, {3, 1, 0}, {1, 32, 0}})
        EXPECT_EQ(TPVEngine::VarsayilanEkran(e.adet, e.sira), e.sonuc) << e.adet << " " << e.sira;

    // The program name is skipped, one leading - or / is removed, and entries left empty are
    // dropped.
    EXPECT_EQ(
        TPVEngine::KomutSatiriAnahtarlari({"prog", "RegContour", "-REGCONTOUR", "/regContour", "--x", "-", "abc", ""}),
        (QStringList{"regcontour", "regcontour", "regcontour", "-x", "abc"}));
}
