// The loopback NDI runtime: real sockets and shared memory between a sender
// and receivers in a private folder of sources.
#include "platform/NdiYerel.h"

#include "support/Bekle.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <vector>

using namespace platform;

namespace {

class NdiYerelTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    std::unique_ptr<NdiYerel> rt;
    void SetUp() override
    {
        ASSERT_TRUE(dizin.isValid());
        rt = std::make_unique<NdiYerel>(dizin.path() + "/");
    }

    // A w x h BGRA picture whose pixel (x, y) is (x + y * w + tohum).
    static std::vector<quint32> desen(int w, int h, quint32 tohum)
    {
        std::vector<quint32> p(size_t(w) * size_t(h));
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = quint32(i) + tohum;
        return p;
    }
    static NdiVideoKare kare(const std::vector<quint32> &p, int w, int h)
    {
        NdiVideoKare k;
        k.xres = w;
        k.yres = h;
        k.oranN = 30000;
        k.oranD = 1001;
        k.bicim = NdiKareBicim::Alanli;
        k.satirAdim = w * 4;
        k.veri = reinterpret_cast<const uchar *>(p.data());
        return k;
    }
    // Captures until a video frame comes (metadata and memory messages come first).
    static bool videoAl(NdiAlici &a, NdiVideoKare &k, int msn = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < msn)
            if (a.yakala(k, 100) == NdiAlici::Video)
                return true;
        return false;
    }
};

}   // namespace

TEST_F(NdiYerelTest, SourcesAreFoundByNameAndGoneWithTheirSender)
{
    EXPECT_TRUE(rt->kaynaklar().isEmpty());
    {
        auto g = rt->gondericiYap("Pravio Studio", true, true);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->kaynakAdi(), NdiYerel::tamAd("Pravio Studio"));
        EXPECT_TRUE(g->kaynakAdi().endsWith(" (Pravio Studio)"));
        EXPECT_EQ(rt->kaynaklar(), QStringList{g->kaynakAdi()});
        // one live source per name
        EXPECT_FALSE(rt->gondericiYap("Pravio Studio", true, true));
        // by name, or by its address
        EXPECT_TRUE(rt->aliciYap(g->kaynakAdi(), QString()));
        EXPECT_TRUE(rt->aliciYap(QString(), g->kaynakAdres()));
        EXPECT_FALSE(rt->aliciYap("NOBODY (x)", QString()));
    }
    EXPECT_TRUE(rt->kaynaklar().isEmpty());
    EXPECT_FALSE(rt->aliciYap(NdiYerel::tamAd("Pravio Studio"), QString()));
}

TEST_F(NdiYerelTest, FramesArriveWithTheirDescriptionAndPixels)
{
    auto g = rt->gondericiYap("A", false, false);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->baglantiSayisi(0), 0);
    auto a = rt->aliciYap(g->kaynakAdi(), QString());
    ASSERT_TRUE(a);
    EXPECT_EQ(g->baglantiSayisi(2000), 1);

    // frames of two sizes: the second is larger than the shared block
    const struct {
        int w, h;
        quint32 tohum;
    } durumlar[] = {{4, 2, 7}, {64, 32, 1000}, {3, 5, 99}};
    for (const auto &d : durumlar) {
        const auto p = desen(d.w, d.h, d.tohum);
        g->videoGonder(kare(p, d.w, d.h));
        NdiVideoKare k;
        ASSERT_TRUE(videoAl(*a, k)) << d.w << "x" << d.h;
        EXPECT_EQ(k.xres, d.w);
        EXPECT_EQ(k.yres, d.h);
        EXPECT_EQ(k.fourCC, NdiBGRA);
        EXPECT_EQ(k.oranN, 30000);
        EXPECT_EQ(k.oranD, 1001);
        EXPECT_EQ(k.bicim, NdiKareBicim::Alanli);
        EXPECT_EQ(k.satirAdim, d.w * 4);
        ASSERT_TRUE(k.veri);
        EXPECT_EQ(0, std::memcmp(k.veri, p.data(), p.size() * 4));
        a->birak(k);
    }
}

TEST_F(NdiYerelTest, ConnectionMetadataReachesEarlyAndLateReceivers)
{
    auto g = rt->gondericiYap("M", false, false);
    ASSERT_TRUE(g);
    g->baglantiMetaveriEkle("<one/>");
    auto erken = rt->aliciYap(g->kaynakAdi(), QString());
    ASSERT_TRUE(erken);
    ASSERT_EQ(g->baglantiSayisi(2000), 1);
    g->baglantiMetaveriEkle("<two/>");
    NdiVideoKare k;
    erken->yakala(k, 200);
    erken->yakala(k, 200);
    EXPECT_EQ(erken->baglantiMetaverisi(), (QList<QByteArray>{"<one/>", "<two/>"}));

    g->baglantiMetaveriTemizle();
    g->baglantiMetaveriEkle("<three/>");
    auto gec = rt->aliciYap(g->kaynakAdi(), QString());
    ASSERT_TRUE(gec);
    gec->yakala(k, 500);
    EXPECT_EQ(gec->baglantiMetaverisi(), (QList<QByteArray>{"<three/>"}));
}

TEST_F(NdiYerelTest, ReceiversLeavingAreNoticedAndTheSenderNeverWaitsForThem)
{
    auto g = rt->gondericiYap("L", false, false);
    ASSERT_TRUE(g);
    {
        auto a = rt->aliciYap(g->kaynakAdi(), QString());
        auto b = rt->aliciYap(g->kaynakAdi(), QString());
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(g->baglantiSayisi(2000) >= 1);
        // the count waits only for a first connection: the second is polled for
        EXPECT_TRUE(bekle([&] { return g->baglantiSayisi(0) == 2; }, 2000)) << g->baglantiSayisi(0);
        // a receiver that never reads: the sender goes on without blocking
        const auto p = desen(16, 16, 0);
        for (int i = 0; i < 2000; ++i)
            g->videoGonder(kare(p, 16, 16));
        // it missed frames, but the one it reads is whole and current
        NdiVideoKare k;
        const auto son = desen(16, 16, 5);
        g->videoGonder(kare(son, 16, 16));
        bool guncel = false;
        while (a->yakala(k, 100 * beklemeCarpan()) == NdiAlici::Video) {
            if (std::memcmp(k.veri, son.data(), son.size() * 4) == 0)
                guncel = true;
            else
                EXPECT_EQ(0, std::memcmp(k.veri, p.data(), p.size() * 4));
        }
        EXPECT_TRUE(guncel);
    }
    EXPECT_TRUE(bekle([&] { return g->baglantiSayisi(0) == 0; }, 2000));
}

TEST_F(NdiYerelTest, TheVideoClockPacesSendsToTheFrameRate)
{
    auto g = rt->gondericiYap("P", true, true);
    ASSERT_TRUE(g);
    auto a = rt->aliciYap(g->kaynakAdi(), QString());
    ASSERT_TRUE(a);
    const auto p = desen(8, 8, 0);
    NdiVideoKare k = kare(p, 8, 8);
    k.oranN = 50;
    k.oranD = 1;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 6; ++i)
        g->videoGonder(k);
    // five periods of 20 ms at least lie between the first and the last send
    EXPECT_GE(t.elapsed(), 95);
}

TEST_F(NdiYerelTest, AStaleSocketOfACrashedSenderIsReplaced)
{
    QString adres;
    {
        auto g = rt->gondericiYap("S", false, false);
        ASSERT_TRUE(g);
        adres = g->kaynakAdres();
    }
    // as a crash leaves it: the socket file without a listener
    QFile f(adres);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto g = rt->gondericiYap("S", false, false);
    ASSERT_TRUE(g);
    EXPECT_TRUE(rt->aliciYap(g->kaynakAdi(), QString()));
}
