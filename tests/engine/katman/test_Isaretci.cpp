/*
 * Checks the reading marker, an arrow beside the text or a bar that darkens the frame around a
 * clear band, first as layout numbers from TIsaretci and then as pixels painted by
 * TIsaretciKatman. IsaretciAyarla takes the settings and tells a prompter the page width and left
 * edge, starts a rebuild and then refreshes the position; SahtePrompter records those calls. Kare
 * fills the text column from the layer's own MetinSol and SayfaGenislik, so layout and painting
 * are tested against each other. The arrow takes 100 px of width from the column whatever its
 * margin is, while the bar leaves the column at full width.
 */
#include "engine/kaydir/PrompterIslem.h"
#include "engine/katman/IsaretciKatman.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The three colours differ, so a single pixel tells whether background, page or arrow is on top.
constexpr QRgb Zemin = 0xFF203040;
constexpr QRgb Sayfa = 0xFFFFFFFF;
constexpr QRgb Ok = 0xFFFF0000;

// Paints a frame as the composer does: background, the text column as a white
// page, then the overlays.
QImage Kare(TIsaretciKatman &k, QSize boyut = {1920, 1080})
{
    QImage resim(boyut, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Zemin);
    QPainter p(&resim);
    // The column is left out while the layer reports the text as hidden, so a blank screen is
    // painted straight over Zemin.
    if (!k.MetinGizli())
        p.fillRect(QRectF(k.MetinSol(), 0, k.SayfaGenislik(), boyut.height()), QColor(Sayfa));
    k.Ciz(p, QRect(QPoint(0, 0), boyut));
    p.end();
    return resim;
}

// Records calls in place of a real prompter. The -1 start values are no valid width or left edge,
// so a call that did not come is noticed. SetPrompterKonum stores into yazilanKonum and leaves
// konum alone, which lets a test see that the position written is the one that was read.
struct SahtePrompter : TPrompterIslem {
    double konum = -300;
    int genislik = -1, belgeDegisti = 0, goreceli = 0, konumYaz = 0;
    double metinSol = -1, yazilanKonum = 0;
    double PrompterHiz() const override { return 0; }
    void SetPrompterHiz(double) override {}
    double PrompterKonum() const override { return konum; }
    void SetPrompterKonum(double x) override
    {
        ++konumYaz;
        yazilanKonum = x;
    }
    bool PrompterAktif() const override { return false; }
    void PrompterBaslat() override {}
    void PrompterDurdur() override {}
    void SayfaBasaGit() override {}
    void SayfaSonaGit() override {}
    double CerceveYukseklik() const override { return 1080; }
    double KonumOncekiBaslik(double) override { return -1; }
    double KonumSonrakiBaslik(double) override { return -1; }
    void CerceveHazirla(int g) override { genislik = g; }
    void MetinSolAyarla(double x) override { metinSol = x; }
    bool bekleyen = false;   // holds the rebuild until the test lands it
    std::function<void()> bitince;
    void BelgeDegistiBaslat(std::function<void()> b) override
    {
        ++belgeDegisti;
        bitince = std::move(b);
        if (!bekleyen)
            Bitir();
    }
    void Bitir()
    {
        // The callback is taken out before it runs: a second Bitir then does nothing, and a
        // callback that starts another rebuild can store a new one without destroying itself.
        if (auto b = std::exchange(bitince, {}))
            b();
    }
    bool KonumBaslikGoreceliGit() override
    {
        ++goreceli;
        return true;
    }
};

// An arrow at half height; only side and margin vary between the callers, which change other
// fields on their copy.
TIsaretciAyar OkAyar(bool sagda, int marjin)
{
    TIsaretciAyar a;
    a.Goster = true;
    a.TurSira = 0;
    a.Sagda = sagda;
    a.Marjin = marjin;
    a.OkKonum = 50;
    a.OkRenk = Ok;
    return a;
}

TEST(Isaretci, ArrowLayout)
{
    struct Durum {
        const char *ad;
        TIsaretciAyar ayar;
        QSizeF cerceve;
        bool ok;
        double okX, okY, metinSol;
        int sayfa;
    };
    TIsaretciAyar gizli = OkAyar(false, 20);
    gizli.Goster = false;
    TIsaretciAyar baskaTur = OkAyar(true, 20);
    baskaTur.TurSira = 2;
    TIsaretciAyar ust = OkAyar(false, 0);
    ust.OkKonum = 0;
    TIsaretciAyar alt = OkAyar(false, 600);   // margin clamps to 500
    alt.OkKonum = 100;
    // The right arrow stands at 1920 - 20 - 100 = 1800. At 100 percent y is 951, which leaves 129
    // px below it in a 1080 px frame, and 50 percent gives 951 / 2 = 475.5. A visible arrow
    // narrows the page by 100 px, 1920 to 1820 or 1280 to 1180; a hidden arrow or another type
    // gives the full width back.
    const std::vector<Durum> durumlar = {
        {"left, margin 20", OkAyar(false, 20), {1920, 1080}, true, 20, 475.5, 100, 1820},
        {"right, margin 20", OkAyar(true, 20), {1920, 1080}, true, 1800, 475.5, 0, 1820},
        {"top, no margin", ust, {1280, 720}, true, 0, 0, 100, 1180},
        {"bottom, margin clamped", alt, {1920, 1080}, true, 500, 951, 100, 1820},
        {"hidden", gizli, {1920, 1080}, false, 0, 0, 0, 1920},
        {"other type", baskaTur, {1920, 1080}, false, 0, 0, 0, 1920},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TIsaretci i;
        i.Ayarla(d.ayar, d.cerceve);
        EXPECT_EQ(i.OkGorunur(), d.ok);
        EXPECT_FALSE(i.BarGorunur());
        if (d.ok) {
            EXPECT_DOUBLE_EQ(i.OkKonum().x(), d.okX);
            EXPECT_DOUBLE_EQ(i.OkKonum().y(), d.okY);
        }
        EXPECT_DOUBLE_EQ(i.MetinSol(), d.metinSol);
        EXPECT_EQ(i.SayfaGenislik(), d.sayfa);
    }
}

TEST(Isaretci, BarStops)
{
    struct Durum {
        const char *ad;
        int konum, boyut, alfa;
        std::vector<double> ofsetler;
        int renkAlfa;
        double disOpaklik;
    };
    // Size 80 leaves a clear band of 0.2 of the height, here 0.4 to 0.6, with a soft edge of 0.1
    // on both sides. Position 100 centres the band on offset 0 and position 0 on offset 1; what
    // falls outside is cut, and the clear stops stay within 0.01 to 0.99. The outer alpha is 255 *
    // (1 - BarAlfa / 100): 178.5 is expected as 178 and 127.5 as 128, so halves go to the even
    // number.
    const std::vector<Durum> durumlar = {
        {"middle", 50, 80, 30, {0, 0.3, 0.4, 0.6, 0.7, 1}, 178, 0.7},
        {"size 0: whole frame clear", 50, 0, 30, {0, 0, 0.01, 0.99, 1, 1}, 178, 0.7},
        {"at the bottom", 100, 80, 50, {0, 0, 0.01, 0.1, 0.2, 1}, 128, 0.5},
        {"at the top", 0, 80, 0, {0, 0.8, 0.9, 0.99, 1, 1}, 255, 1.0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TIsaretciAyar a;
        a.Goster = true;
        a.TurSira = 1;
        a.BarKonum = d.konum;
        a.BarBoyut = d.boyut;
        a.BarAlfa = d.alfa;
        TIsaretci i;
        i.Ayarla(a, {1920, 1080});
        ASSERT_TRUE(i.BarGorunur());
        EXPECT_FALSE(i.OkGorunur());
        EXPECT_EQ(i.MetinSol(), 0);
        EXPECT_EQ(i.SayfaGenislik(), 1920);
        const QGradientStops &s = i.BarDuraklar();
        // The loop below indexes six stops, so a different count has to end the test here.
        ASSERT_EQ(s.size(), 6);
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(n);
            EXPECT_NEAR(s[n].first, d.ofsetler[n], 1e-5);   // equal offsets are pulled a hair apart
            EXPECT_EQ(s[n].second.alpha(), (n == 2 || n == 3) ? 0 : d.renkAlfa);
        }
        EXPECT_DOUBLE_EQ(i.BarDisOpaklik(), d.disOpaklik);
    }
}

TEST(Isaretci, ArrowPixelsAndTextColumn)
{
    TIsaretciKatman k;
    SahtePrompter p;
    // No frame size is set in this test, and Kare reads the column before it calls Ciz, so the
    // layout already has to fit 1920 x 1080 at this point.
    k.IsaretciAyarla(OkAyar(false, 20), p, false);
    QImage r = Kare(k);
    // With margin 20 the arrow covers x 20 to 120 and so overlaps the column, which starts at 100.
    // The overlays are painted after the page, so the arrow stays on top.
    EXPECT_EQ(r.pixel(60, 540), Ok);      // inside the arrow
    EXPECT_EQ(r.pixel(60, 300), Zemin);   // left of the text column, off the arrow
    EXPECT_EQ(r.pixel(5, 540), Zemin);    // the margin
    EXPECT_EQ(r.pixel(1000, 540), Sayfa);
    EXPECT_EQ(r.pixel(1919, 540), Sayfa);   // column runs to the right edge

    // Right side: the column starts at 0, the arrow sits 20 px from the right edge.
    k.IsaretciAyarla(OkAyar(true, 20), p, false);
    r = Kare(k);
    EXPECT_EQ(r.pixel(1860, 540), Ok);
    EXPECT_EQ(r.pixel(1860, 300), Zemin);   // right of the column (ends at 1820)
    EXPECT_EQ(r.pixel(1910, 540), Zemin);
    EXPECT_EQ(r.pixel(0, 540), Sayfa);
    EXPECT_EQ(r.pixel(1810, 300), Sayfa);

    // A margin change moves the arrow, not the column.
    k.IsaretciAyarla(OkAyar(false, 200), p, false);
    r = Kare(k);
    EXPECT_EQ(r.pixel(60, 540), Zemin);
    // The arrow now starts at x 200 and lies wholly over the page, while x 60 is bare background
    // because the column still starts at 100.
    EXPECT_EQ(r.pixel(240, 540), Ok);
    EXPECT_EQ(k.MetinSol(), 100);

    // Hidden: the column takes the whole frame and nothing else is drawn.
    TIsaretciAyar gizli = OkAyar(false, 20);
    gizli.Goster = false;
    k.IsaretciAyarla(gizli, p, false);
    r = Kare(k);
    EXPECT_EQ(r.pixel(60, 540), Sayfa);
    EXPECT_EQ(r.pixel(5, 5), Sayfa);
}

TEST(Isaretci, LayoutTellsTheRenderer)
{
    TIsaretciKatman k;
    k.SetCerceveBoyut({1920, 1080});
    SahtePrompter p;
    k.IsaretciAyarla(OkAyar(false, 20), p, false);
    EXPECT_EQ(p.genislik, 1820);
    EXPECT_EQ(p.metinSol, 100);
    EXPECT_EQ(p.belgeDegisti, 1);
    EXPECT_EQ(p.goreceli, 0);
    EXPECT_EQ(p.konumYaz, 1);
    EXPECT_EQ(p.yazilanKonum, -300);   // set to itself: refreshes pages and outputs
    k.IsaretciAyarla(OkAyar(true, 20), p, true);
    EXPECT_EQ(p.metinSol, 0);
    // Only a call with true as its last argument asks for the header-relative place; the first
    // call passed false and left the count at 0.
    EXPECT_EQ(p.goreceli, 1);
    // the header-relative place and the refresh wait for the new layout
    p.bekleyen = true;
    k.IsaretciAyarla(OkAyar(false, 20), p, true);
    // The rebuild has been started, but its callback is held in bitince, so the two counts below
    // must not move until Bitir runs it.
    EXPECT_EQ(p.belgeDegisti, 3);
    EXPECT_EQ(p.goreceli, 1);
    EXPECT_EQ(p.konumYaz, 2);
    p.Bitir();
    EXPECT_EQ(p.goreceli, 2);
    EXPECT_EQ(p.konumYaz, 3);
}

TEST(Isaretci, BarPixels)
{
    TIsaretciKatman k;
    SahtePrompter p;
    TIsaretciAyar a;
    a.Goster = true;
    a.TurSira = 1;
    a.BarKonum = 50;
    a.BarBoyut = 80;
    a.BarAlfa = 30;
    k.IsaretciAyarla(a, p, false);
    const QImage r = Kare(k);
    // The band (0.4..0.6 of the height) is clear; far outside it the page is darkened by alpha 178.
    EXPECT_EQ(r.pixel(960, 540), Sayfa);
    EXPECT_EQ(r.pixel(960, 460), Sayfa);
    // Black at alpha 178 over white leaves 255 - 178 = 77. The tolerance of 2 used below covers
    // rounding in the gradient and the blend.
    const int koyu = 255 * (255 - 178) / 255;
    EXPECT_NEAR(qRed(r.pixel(960, 10)), koyu, 2);
    EXPECT_NEAR(qRed(r.pixel(960, 1070)), koyu, 2);
    // Soft edge in between.
    const int kenar = qRed(r.pixel(960, 1080 * 0.35));
    EXPECT_GT(kenar, koyu + 10);
    EXPECT_LT(kenar, 245);

    // The bands over the window outside the frame follow the band's darkening.
    QImage pencere(200, 300, QImage::Format_ARGB32_Premultiplied);
    pencere.fill(0xFFFFFFFF);
    QPainter pp(&pencere);
    // The frame takes rows 100 to 199 of a 300 px window, so only the strips above and below it
    // are darkened. An opacity of 0.7 over white leaves 255 * 0.3 = 76.5.
    k.DisBantCiz(pp, QRectF(0, 0, 200, 300), QRectF(0, 100, 200, 100));
    pp.end();
    EXPECT_NEAR(qRed(pencere.pixel(100, 50)), 255 * 0.3, 2);
    EXPECT_EQ(pencere.pixel(100, 150), 0xFFFFFFFFu);
    EXPECT_NEAR(qRed(pencere.pixel(100, 250)), 255 * 0.3, 2);
}

TEST(Isaretci, BlankScreenHidesTextAndArrow)
{
    TIsaretciKatman k;
    SahtePrompter p;
    // Differs from Zemin, which Kare fills in first, so a green pixel proves that the layer
    // painted its own background.
    k.SetZeminRenk(0xFF00FF00);
    k.bosEkran.SetKlasor(QStringLiteral("/nonexistent-folder/"));
    k.IsaretciAyarla(OkAyar(false, 20), p, false);
    k.bosEkran.SetGorunur(true);
    const QImage r = Kare(k);
    EXPECT_EQ(r.pixel(60, 540), 0xFF00FF00u);     // no arrow
    EXPECT_EQ(r.pixel(1000, 540), 0xFF00FF00u);   // no text: the background colour without a picture
    k.bosEkran.SetGorunur(false);
    // Hiding the blank screen brings the arrow back without another IsaretciAyarla, so the marker
    // settings must survive it.
    EXPECT_EQ(Kare(k).pixel(60, 540), Ok);
}

}   // namespace
