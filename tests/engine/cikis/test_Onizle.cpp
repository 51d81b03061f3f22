// The preview writer and the caption sender keep their settings and nothing
// else: no mapping, no picture, no request.
#include "engine/cikis/CCYardimci.h"
#include "engine/cikis/Onizle.h"

#include <gtest/gtest.h>

TEST(OnizleYazici, KeepsTheRateAndTheSwitchOnly)
{
    TOnizleYazici w;
    EXPECT_FALSE(w.Aktif);
    EXPECT_EQ(w.FPS(), 0);
    EXPECT_EQ(w.KareNo(), 0);
    struct Durum {
        int deger, saklanan;
    } durumlar[] = {{60, 60}, {15, 15}, {1, 1}, {0, 1}, {-5, 1}};   // below 1 would divide by zero
    for (const Durum &d : durumlar) {
        w.SetFPS(d.deger);
        EXPECT_EQ(w.FPS(), d.saklanan) << d.deger;
        EXPECT_EQ(w.Interval(), 0) << d.deger;   // no performance counter behind it
    }
    w.Aktif = true;
    w.SetFPS(30);
    EXPECT_TRUE(w.Aktif);
    EXPECT_EQ(w.KareNo(), 0);
}

TEST(CCFabYonetim, IsSetUpForPostingAndHoldsNoCaption)
{
    const TCCFabYonetim cc;
    EXPECT_STREQ(TCCFabYonetim::Yontem, "POST");
    EXPECT_EQ(TCCFabYonetim::BaglantiZamanAsimi, 3000);
    EXPECT_EQ(TCCFabYonetim::OkumaZamanAsimi, 5000);
    EXPECT_TRUE(cc.ParamFabURL.isEmpty());
    EXPECT_TRUE(cc.ParamFabApiResource.isEmpty());
    EXPECT_TRUE(cc.SonXml.isEmpty());
    EXPECT_EQ(cc.SonXmlZaman, 0u);
    EXPECT_TRUE(cc.AktifMetin.isEmpty());
}
