// The NDI sender and receiver over the loopback runtime, and over a runtime
// that refuses to start.
#include "Yardimci/Corvane/NdiYardimci.h"
#include "platform/NdiYerel.h"

#include "support/Bekle.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Corvane;

namespace {

// A runtime that fails its CPU check or its start; counts senders made.
struct SahteRuntime : platform::NdiRuntime {
    // Both answers start as true, so a test switches off just the step it wants to fail.
    bool cpu = true, basla = true;
    int gonderici = 0;
    bool cpuDestekli() override { return cpu; }
    bool baslat() override { return basla; }
    void bitir() override {}
    QString surum() const override { return "fake"; }
    std::unique_ptr<platform::NdiGonderici> gondericiYap(const QString &, bool, bool) override
    {
        // Counts the request even though no sender is returned, so a count of 0 proves that none
        // was asked for.
        ++gonderici;
        return nullptr;
    }
    std::unique_ptr<platform::NdiAlici> aliciYap(const QString &, const QString &) override { return nullptr; }
    QStringList kaynaklar() override { return {}; }
};

class NdiYardimciTest : public ::testing::Test {
protected:
    // Declared before the runtime, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir dizin;
    std::unique_ptr<platform::NdiYerel> rt;
    void SetUp() override { rt = std::make_unique<platform::NdiYerel>(dizin.path() + "/"); }

    // A picture whose four corners are red, green, blue and white.
    static QImage koseler(int w, int h)
    {
        // Width and height must be at least 2, or the corners would overwrite each other.
        QImage im(w, h, QImage::Format_ARGB32);
        im.fill(Qt::black);
        im.setPixel(0, 0, qRgb(255, 0, 0));
        im.setPixel(w - 1, 0, qRgb(0, 255, 0));
        im.setPixel(0, h - 1, qRgb(0, 0, 255));
        im.setPixel(w - 1, h - 1, qRgb(255, 255, 255));
        return im;
    }
};

}   // namespace

TEST_F(NdiYardimciTest, TheMetadataElementHasItsExactSpacing)
{
    // The gap between attributes is 14 spaces. The whole string is compared, so the spacing counts
    // as well as the values.
    const QString b(14, ' ');
    EXPECT_EQ(NdiUrunMetaverisi(), "<ndi_product long_name=\"Pravio Studio Live NDI\"" + b
                                       + "short_name=\"Pravio Studio Live\"" + b + "manufacturer=\"Corvane Technology\""
                                       + b + "version=\"1.700.000\"" + b + "session=\"default\"" + b
                                       + "model_name=\"PVSTD\"" + b + "serial=\"PVSTD16\" />");
}

TEST_F(NdiYardimciTest, ARefusedRuntimeShowsItsMessageAndNeverStartsALoop)
{
    const struct {
        bool cpu, basla;
        const char *mesaj;
    } durumlar[] = {
        {false, true, "NDI: CPU not supported. Not initialized!"},
        {true, false, "NDI: Can not initialized!"},
    };
    for (const auto &d : durumlar) {
        SahteRuntime sahte;
        sahte.cpu = d.cpu;
        sahte.basla = d.basla;
        QStringList mesajlar;
        TNdiSunucu s("X", sahte, [&](const QString &m) { mesajlar << m; });
        // The message comes from the constructor, and only one arrives: a failed CPU check does
        // not add the start message.
        EXPECT_EQ(mesajlar, QStringList{d.mesaj});
        EXPECT_FALSE(s.NdiYuklendi());
        EXPECT_EQ(sahte.gonderici, 0);
        // Switching on is ignored without a usable runtime: the state stays off and no loop is
        // counted.
        s.SetYayinAktif(true);
        EXPECT_FALSE(s.YayinAktif());
        EXPECT_EQ(s.DonguBaslayan(), 0);
    }
    // a runtime that works but makes no send instance: no loop either
    SahteRuntime sahte;
    TNdiSunucu s("X", sahte);
    EXPECT_TRUE(s.NdiYuklendi());
    EXPECT_FALSE(s.GondericiVar());
    s.SetYayinAktif(true);
    EXPECT_FALSE(s.YayinAktif());
}

TEST_F(NdiYardimciTest, StartTwiceGivesOneLoopAndARestartRightAfterAStopIsNotLost)
{
    TNdiSunucu s("Loop", *rt);
    ASSERT_TRUE(s.GondericiVar());
    EXPECT_EQ(s.YayinAdi(), platform::NdiYerel::tamAd("Loop"));
    s.SetYayinAktif(true);
    s.SetYayinAktif(true);
    EXPECT_TRUE(s.YayinAktif());
    // DonguBaslayan counts loops ever started and DonguCalisan those running now. The second start
    // adds nothing to either.
    EXPECT_EQ(s.DonguBaslayan(), 1);
    ASSERT_TRUE(bekle([&] { return s.DonguCalisan() == 1; }));

    // stop and start at once: the old loop has not seen the stop yet
    s.SetYayinAktif(false);
    s.SetYayinAktif(true);
    EXPECT_TRUE(s.YayinAktif());
    // The restart must produce a second loop. Once it is counted, exactly one is running, so the
    // old loop has ended and the two do not send side by side.
    ASSERT_TRUE(bekle([&] { return s.DonguBaslayan() == 2; }));
    EXPECT_EQ(s.DonguCalisan(), 1);
    ASSERT_TRUE(bekle([&] { return s.BilgiYayinAdi() == s.YayinAdi(); }));
    EXPECT_FALSE(s.BilgiYayinAdres().isEmpty());

    // a stop ends the loop within its wait
    s.SetYayinAktif(false);
    ASSERT_TRUE(bekle([&] { return s.DonguCalisan() == 0; }, 3000));
    EXPECT_FALSE(s.YayinAktif());
}

TEST_F(NdiYardimciTest, FramesGoOutOnlyWhileAReceiverAsksAndCarryTheirDescription)
{
    TNdiSunucu s("Frames", *rt);
    std::atomic<int> istek{0};
    s.OnBitmapEvent = [&] { ++istek; };
    s.YayinHazirlan();
    s.FrameOlustur(6, 4, true, 30000, 1001);
    // The row length is 6 pixels of 4 bytes each, 24 in all.
    EXPECT_EQ(s.VideoFrame().satirAdim, 24);
    EXPECT_EQ(s.VideoFrame().bicim, platform::NdiKareBicim::Alanli);
    s.SetYayinAktif(true);

    // nobody connected: no request
    QThread::msleep(600);
    // The loop is active during this wait, so a count of 0 shows that pictures are requested only
    // for a connected receiver.
    EXPECT_EQ(istek.load(), 0);

    QImage hedef;
    // The client delivers into the image passed here, so the image is declared first and outlives
    // it.
    TNDIClient alici(hedef, *rt);
    alici.Start(s.YayinAdi(), QString());
    ASSERT_TRUE(alici.Calisiyor());
    ASSERT_TRUE(bekle([&] { return istek.load() > 0; }));
    // the element once, although the start adds it as well
    ASSERT_TRUE(bekle([&] { return !alici.BaglantiMetaverisi().isEmpty(); }));
    EXPECT_EQ(alici.BaglantiMetaverisi(), QList<QByteArray>{NdiUrunMetaverisi().toUtf8()});

    // flip puts the bottom row first
    const struct {
        bool flip;
        QRgb solUst, sagAlt;
    } durumlar[] = {
        {false, qRgb(255, 0, 0), qRgb(255, 255, 255)},
        {true, qRgb(0, 0, 255), qRgb(0, 255, 0)},
    };
    // With flip, pixel (0,0) shows the source's (0,3), blue, and (5,3) shows its (5,0), green.
    // Rows change places, columns do not.
    for (const auto &d : durumlar) {
        // Taken before sending, so the wait below cannot be satisfied by an earlier frame.
        const int once = alici.KareSayisi();
        ASSERT_TRUE(s.NdiBitmapFmxYukle(koseler(6, 4), d.flip));
        ASSERT_TRUE(bekle([&] { return alici.KareSayisi() > once; }));
        EXPECT_EQ(hedef.size(), QSize(6, 4));
        EXPECT_EQ(hedef.pixel(0, 0), d.solUst) << d.flip;
        EXPECT_EQ(hedef.pixel(5, 3), d.sagAlt) << d.flip;
    }
    const TNDIClient::TKareBilgi b = alici.SonKare();
    EXPECT_EQ(b.FourCC, platform::NdiBGRA);
    EXPECT_EQ(b.OranN, 30000);
    EXPECT_EQ(b.OranD, 1001);
    EXPECT_EQ(b.Bicim, platform::NdiKareBicim::Alanli);

    // a smaller picture leaves the rest of the frame black
    const int once = alici.KareSayisi();
    QImage kucuk(2, 2, QImage::Format_RGB32);
    kucuk.fill(qRgb(9, 9, 9));
    ASSERT_TRUE(s.NdiBitmapFmxYukle(kucuk, false));
    ASSERT_TRUE(bekle([&] { return alici.KareSayisi() > once; }));
    EXPECT_EQ(hedef.pixel(1, 1), qRgb(9, 9, 9));
    // The frame is still 6 by 4, so (5,3) lies outside the 2 by 2 picture; its alpha of 0 shows
    // that the area was cleared and holds nothing of the frame before.
    EXPECT_EQ(qAlpha(hedef.pixel(5, 3)), 0);
}

TEST_F(NdiYardimciTest, TheRateIsZeroAtStartAndMeasuredOverAboutASecond)
{
    TNdiSunucu s("Rate", *rt);
    // A rate of 50/1 gives each frame 20 ms, and the 60 calls below together take about 1.2 s.
    s.FrameOlustur(4, 4, false, 50, 1);
    s.SetYayinAktif(true);
    QImage hedef;
    TNDIClient alici(hedef, *rt);
    alici.Start(s.YayinAdi(), QString());
    // The receiver has to be connected first, because the rate is to be measured on frames that
    // really go out.
    ASSERT_TRUE(bekle([&] { return s.AliciSayisi() > 0; }));
    EXPECT_EQ(s.YayinFPS(), 0);
    QImage im(4, 4, QImage::Format_RGB32);
    im.fill(Qt::gray);
    // paced at 50 per second: about 1.2 s of frames closes one window
    for (int i = 0; i < 60; ++i)
        s.NdiBitmapFmxYukle(im, false);
    // The range around 50 is wide, since the timing depends on the load of the machine.
    EXPECT_GT(s.YayinFPS(), 35);
    EXPECT_LT(s.YayinFPS(), 55);
    // it keeps its last value while no frames go out
    const double fps = s.YayinFPS();
    QThread::msleep(200);
    // Exact comparison works because the stored value is returned again and not recalculated.
    EXPECT_EQ(s.YayinFPS(), fps);
}

TEST_F(NdiYardimciTest, TheReceiverStartsOnceFollowsSizeChangesAndStopsCleanly)
{
    QImage hedef;
    TNDIClient alici(hedef, *rt);
    alici.Stop();   // idle: nothing
    // An unknown source leaves the client stopped, and a later start with a valid name still
    // works.
    alici.Start("NOBODY (none)", QString());
    EXPECT_FALSE(alici.Calisiyor());

    TNdiSunucu s("Client", *rt);
    s.SetYayinAktif(true);
    alici.Start(s.YayinAdi(), QString());
    alici.Start(s.YayinAdi(), QString());
    ASSERT_TRUE(alici.Calisiyor());
    ASSERT_TRUE(bekle([&] { return s.AliciSayisi() == 1; }));
    // Gives a wrongly created second receiver time to connect before the count is checked again.
    QThread::msleep(300);
    EXPECT_EQ(s.AliciSayisi(), 1);   // one receive instance

    for (const QSize boyut : {QSize(4, 2), QSize(8, 4)}) {
        // The frame size changes while the client stays connected; the target image must take the
        // new size with the next frame.
        s.FrameOlustur(boyut.width(), boyut.height(), false, 60000, 1000);
        const int once = alici.KareSayisi();
        QImage im(boyut, QImage::Format_RGB32);
        im.fill(Qt::red);
        ASSERT_TRUE(s.NdiBitmapFmxYukle(im, false));
        ASSERT_TRUE(bekle([&] { return alici.KareSayisi() > once; }));
        EXPECT_EQ(hedef.size(), boyut);
    }
    alici.Stop();
    EXPECT_FALSE(alici.Calisiyor());
    // Waits until the sender has noticed the disconnect, so the start by address below begins with
    // no receiver left.
    ASSERT_TRUE(bekle([&] { return s.AliciSayisi() == 0; }, 3000));
    // and again by address
    alici.Start(QString(), s.BilgiYayinAdres());
    EXPECT_TRUE(alici.Calisiyor());
}
