/*
 * Checks the information panel in three steps: the texts it makes from a set of figures, the timer
 * that fetches those figures, and the place and pixels of the drawn panel. Figures enter through
 * Guncelle, directly or from the timer's callback, and are read back as a value and a detail text
 * per box. Visibility gates both the fetching and the drawing.
 */
#include "engine/katman/BilgiPanel.h"

#include "support/Bekle.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(BilgiPanel, Figures)
{
    struct Durum {
        const char *ad;
        TBilgiVeri v;
        int kutu;
        const char *deger, *detay;
    };
    // Starts from default figures and lets the row change only the fields it is about.
    auto veri = [](auto degis) {
        TBilgiVeri v;
        degis(v);
        return v;
    };
    // Values are rounded to whole numbers with halves going to the even neighbour: -2.5 gives -2,
    // 12.5 gives 12 and a size of 13500 gives 14k.
    const std::vector<Durum> durumlar = {
        {"speed and factor", veri([](TBilgiVeri &v) {
             v.Hiz = 7;
             v.HizCarpanMetin = "2x";
         }),
         TBilgiPanel::Hiz, "7", "2x"},
        {"loop", veri([](TBilgiVeri &v) {
             v.Hiz = -2.5;
             v.HizCarpanMetin = "1/2x";
             v.Dongu = true;
         }),
         TBilgiPanel::Hiz, "-2", "1/2x Loop"},
        {"position and size", veri([](TBilgiVeri &v) {
             v.KonumOran = 25.4;
             v.BelgeBoyut = 12400;
         }),
         TBilgiPanel::Doc, "25%", "12k"},
        {"halves to even", veri([](TBilgiVeri &v) {
             v.KonumOran = 12.5;
             v.BelgeBoyut = 13500;
         }),
         TBilgiPanel::Doc, "12%", "14k"},
        {"engine", veri([](TBilgiVeri &v) {
             v.BoyamaHizi = 59.7;
             v.EkranKarti = "llvmpipe";
         }),
         TBilgiPanel::Engine, "60", "llvmpipe"},
        {"high performance refused", veri([](TBilgiVeri &v) {
             v.BoyamaHizi = 60;
             v.EkranKarti = "llvmpipe";
             v.OncelikYetersiz = true;
         }),
         TBilgiPanel::Engine, "60", "Priority denied \u00b7 llvmpipe"},
        {"SDI on air", veri([](TBilgiVeri &v) {
             v.SdiEtkin = true;
             v.SdiModAd = "1080p59.94";
             v.DeckFps = 59.94;
         }),
         TBilgiPanel::Sdi, "60", "1080p59.94"},
        {"SDI off", veri([](TBilgiVeri &v) {
             // SdiEtkin stays false, so the mode and the rate given here must not show.
             v.SdiModAd = "1080p";
             v.DeckFps = 60;
         }),
         TBilgiPanel::Sdi, "-", "-"},
        {"NDI sending", veri([](TBilgiVeri &v) {
             v.IpEtkin = true;
             v.YayinFPS = 30;
             v.BilgiYayinAdi = "PV";
         }),
         TBilgiPanel::Ip, "30", "PV"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TBilgiPanel p;
        p.Guncelle(d.v);
        // The expected texts are read as UTF-8 because one of them holds a middle dot.
        EXPECT_EQ(p.Kutu(d.kutu).Deger, QString::fromUtf8(d.deger));
        EXPECT_EQ(p.Kutu(d.kutu).Detay, QString::fromUtf8(d.detay));
    }
}

TEST(BilgiPanel, StoppedNdiKeepsItsLastTextsGreyed)
{
    TBilgiPanel p;
    TBilgiVeri v;
    v.IpEtkin = true;
    v.YayinFPS = 25;
    v.BilgiYayinAdi = "Studio A";
    p.Guncelle(v);
    // The second update is off and empty. The box turns inactive but keeps 25 and the name, unlike
    // the SDI box, which falls back to dashes.
    v.IpEtkin = false;
    v.YayinFPS = 0;
    v.BilgiYayinAdi.clear();
    p.Guncelle(v);
    EXPECT_FALSE(p.Kutu(TBilgiPanel::Ip).Etkin);
    EXPECT_EQ(p.Kutu(TBilgiPanel::Ip).Deger, "25");
    EXPECT_EQ(p.Kutu(TBilgiPanel::Ip).Detay, "Studio A");
}

TEST(BilgiPanel, TimerRefreshesOnlyWhileVisibleAndSurvivesErrors)
{
    TBilgiPanel p;
    int cagri = 0;
    // The callback throws at first. Two or more calls then prove that an exception does not end
    // the timer, and the text stays empty until a call succeeds.
    bool hata = true;
    p.BilgiSaatOlustur(
        [&] {
            ++cagri;
            if (hata)
                throw std::runtime_error("no figures yet");
            TBilgiVeri v;
            v.Hiz = 9;
            return v;
        },
        5);
    p.BilgiSaatTimer();
    EXPECT_EQ(cagri, 0);   // hidden: nothing asked
    p.SetGorunur(true);
    EXPECT_TRUE(bekle([&] { return cagri >= 2; }, 2000));
    EXPECT_EQ(p.Kutu(TBilgiPanel::Hiz).Deger, "");
    hata = false;
    EXPECT_TRUE(bekle([&] { return p.Kutu(TBilgiPanel::Hiz).Deger == "9"; }, 2000));
}

TEST(BilgiPanel, LayoutAndPixels)
{
    TBilgiPanel p;
    const QRectF cerceve(0, 0, 1920, 1080);
    // Centred, with 16 pixels left below it. Without the SDI box the panel is 90 narrower, 479 -
    // 90 = 389, and stays centred.
    EXPECT_EQ(p.PanelAlan(cerceve), QRectF(960 - 479 / 2.0, 1080 - 16 - 84, 479, 84));
    p.SdiGizle();
    EXPECT_EQ(p.Genislik(), 389);
    const QRectF panel = p.PanelAlan(cerceve);
    EXPECT_EQ(panel.width(), 389);
    // The close area is measured from the panel's right edge, so it moves when the width changes.
    EXPECT_EQ(p.KapatAlan(cerceve), QRectF(panel.right() - 25, panel.top(), 25, 22));

    QImage r(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    r.fill(0xFF000000);
    {
        // The block ends the painter before the pixels are read.
        QPainter pp(&r);
        p.Ciz(pp, cerceve);
    }
    EXPECT_EQ(r.pixel(int(panel.center().x()), int(panel.center().y())), 0xFF000000u);   // hidden

    p.SetGorunur(true);
    r.fill(0xFF000000);
    {
        QPainter pp(&r);
        p.Ciz(pp, cerceve);
    }
    // Panel fill at 0.97 over black, outside it the frame is untouched.
    const QRgb dolgu = r.pixel(int(panel.left()) + 1, int(panel.bottom()) - 2);
    // 0x20 is 32, and 32 * 0.97 is about 31. The tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR(qRed(dolgu), 0x20 * 0.97, 2);
    EXPECT_NEAR(qBlue(dolgu), 0x23 * 0.97, 2);
    EXPECT_EQ(r.pixel(int(panel.left()) - 2, int(panel.center().y())), 0xFF000000u);
    EXPECT_EQ(r.pixel(int(panel.center().x()), int(panel.top()) - 2), 0xFF000000u);
    // The panel ends at 1064, so the last row of the frame stays black.
    EXPECT_EQ(r.pixel(int(panel.center().x()), 1079), 0xFF000000u);
}

}   // namespace
