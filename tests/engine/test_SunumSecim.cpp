// Which surface the engine window presents through, and how steps are paced on it.

#include <gtest/gtest.h>

#include <QVector>

#include "engine/kaydir/KaydirKanal.h"
#include "engine/cikis/SunumSecim.h"

namespace {

TEST(SunumSecim, SoftwareOrMissingGlGoesRaster)
{
    struct TDurum {
        bool baglam;
        int hizli;
        const char *renderer;
        TSunumYol beklenen;
    };
    const std::vector<TDurum> durumlar = {
        {false, -1, "", TSunumYol::Raster},                                 // no context at all
        {false, 1, "AMD Radeon RX 6600", TSunumYol::Raster},                // nothing current, whatever it says
        {true, 0, "llvmpipe (LLVM 15.0.6, 256 bits)", TSunumYol::Raster},   // the driver says software
        {true, 0, "Some Vendor GPU", TSunumYol::Raster},                    // the driver's answer wins over the name
        {true, 1, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", TSunumYol::OpenGL},
        {true, 1, "virgl renderer llvmpipe", TSunumYol::OpenGL},             // accelerated by the driver's word
        {true, -1, "llvmpipe (LLVM 15.0.6, 256 bits)", TSunumYol::Raster},   // no query: by the name
        {true, -1, "softpipe", TSunumYol::Raster},
        {true, -1, "Mesa DRI Software Rasterizer", TSunumYol::Raster},
        {true, -1, "Gallium 0.4 on SWR", TSunumYol::Raster},
        {true, -1, "Mesa X11 swrast", TSunumYol::Raster},
        {true, -1, "LLVMPIPE", TSunumYol::Raster},   // case does not matter
        {true, -1, "NVIDIA GeForce RTX 3060/PCIe/SSE2", TSunumYol::OpenGL},
        {true, -1, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", TSunumYol::OpenGL},
        {true, -1, "", TSunumYol::OpenGL},   // a context, nothing known against it
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.renderer);
        TGlDurum gl;
        gl.BaglamVar = d.baglam;
        gl.Hizlandirma = d.hizli;
        gl.Renderer = QString::fromLatin1(d.renderer);
        const TSunumKarar k = TSunumSecim::Sec(gl);
        EXPECT_EQ(k.Yol, d.beklenen);
        EXPECT_FALSE(k.Neden.isEmpty());
    }
}

TEST(SunumSecim, ProbeOnThisPlatformIsAnswered)
{
    // the tests run on the offscreen platform: whatever it offers, the choice is
    // made once and never a GL surface on a software renderer
    const TGlDurum &d = TSunumSecim::GlDurum();
    EXPECT_EQ(&d, &TSunumSecim::GlDurum());
    if (!d.BaglamVar || d.Hizlandirma == 0 || TSunumSecim::YazilimRenderer(d.Renderer))
        EXPECT_EQ(TSunumSecim::Karar().Yol, TSunumYol::Raster);
}

constexpr qint64 Ms = 10000;   // clock units

TEST(KaydirTempo, SwapsPaceOnlyWhenTheyMatchTheRefresh)
{
    struct TDurum {
        const char *ad;
        QVector<double> ms;
        bool beklenen;
    };
    auto tekrar = [](std::initializer_list<double> desen, int kez) {
        QVector<double> r;
        for (int i = 0; i < kez; ++i)
            r += QVector<double>(desen);
        return r;
    };
    const std::vector<TDurum> durumlar = {
        {"vsync at 60 Hz", tekrar({16.6, 16.7, 16.8, 16.7}, 4), true},
        {"vsync with one late frame", tekrar({16.7}, 15) + QVector<double>{33.4}, true},
        {"back to back on a fast renderer", tekrar({4.0, 5.0}, 8), false},
        {"merely slow: 20-25 ms", tekrar({20.0, 22.0, 25.0, 21.0}, 4), false},
        {"every second refresh", tekrar({33.3}, 16), false},
        {"close median, scattered", tekrar({16.7, 10.0, 16.7, 24.0}, 4), false},
        {"nothing yet", {}, false},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        QVector<qint64> a;
        for (double m : d.ms)
            a << qint64(m * Ms);
        EXPECT_EQ(TKaydirKanal::SwapYenilemeyeUyar(a, 60.0), d.beklenen);
    }
    // the same swaps at another refresh rate
    EXPECT_TRUE(TKaydirKanal::SwapYenilemeyeUyar(QVector<qint64>(16, qint64(8.33 * Ms)), 120.0));
    EXPECT_FALSE(TKaydirKanal::SwapYenilemeyeUyar(QVector<qint64>(16, qint64(8.33 * Ms)), 60.0));
}

TEST(KaydirTempo, DeadlinesGiveTheRefreshRateNotWholeMilliseconds)
{
    const qint64 periyot = 10000000 / 60;   // 16.67 ms
    // on time, or a little late: the next deadline one period on, waits rounded down
    struct TDurum {
        qint64 hedef, simdi;
        qint64 yeniHedef;
        int bekleme;
    };
    const std::vector<TDurum> durumlar = {
        {1000 * Ms, 1000 * Ms, 1000 * Ms + periyot, 16},
        {1000 * Ms, 1000 * Ms + 3 * Ms, 1000 * Ms + periyot, 13},           // late 3 ms: the cadence holds
        {1000 * Ms, 1000 * Ms + periyot + Ms, 1000 * Ms + periyot, 0},      // the next one already due: at once
        {1000 * Ms, 1000 * Ms + 5 * periyot, 1000 * Ms + 5 * periyot, 0},   // far behind: one step now
        {1000 * Ms + 10 * periyot, 1000 * Ms, 1000 * Ms + periyot, 16},     // stale deadline ahead
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(testing::Message() << "late " << (d.simdi - d.hedef) / double(Ms) << " ms");
        qint64 h = d.hedef;
        EXPECT_EQ(TKaydirKanal::SonrakiBekleme(h, d.simdi, periyot), d.bekleme);
        EXPECT_EQ(h, d.yeniHedef);
    }

    // a timer that fires exactly when asked: 600 steps take 10 s, so 60 a second
    qint64 simdi = 0, hedef = 0;
    for (int i = 0; i < 600; ++i) {
        simdi += TKaydirKanal::SonrakiBekleme(hedef, simdi, periyot) * Ms;
        simdi = std::max(simdi, hedef);   // the wait is in whole ms: the step lands on its deadline or just before
    }
    EXPECT_NEAR(double(simdi) / 1e7, 10.0, 0.02);
}

}   // namespace
