// The bounded frame queue between the UI thread and an output's thread.
#include "engine/cikis/KareKuyruk.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Fills a frame with a number the consumer can read back.
void doldur(QImage *kare, int n) { kare->fill(QColor::fromRgb(QRgb(0xFF000000u | quint32(n)))); }
int oku(const QImage *kare) { return int(kare->pixel(0, 0) & 0xFFFFFF); }

}   // namespace

TEST(KareKuyruk, NothingBeforeTheFramesAreMade)
{
    TKareKuyruk k(3);
    EXPECT_EQ(k.Al(), nullptr);
    EXPECT_EQ(k.Bekle(0), nullptr);
}

TEST(KareKuyruk, AFullQueueDropsItsOldestFramesAndCountsThem)
{
    TKareKuyruk k(3);
    k.Hazirla(QSize(4, 2), QImage::Format_ARGB32);
    // 10 frames with nobody consuming: the queue holds the last 3
    for (int i = 1; i <= 10; ++i) {
        QImage *kare = k.Al();
        ASSERT_NE(kare, nullptr) << i;
        EXPECT_EQ(kare->size(), QSize(4, 2));
        doldur(kare, i);
        k.Koy(kare);
        EXPECT_LE(k.Kuyrukta(), 3);
    }
    EXPECT_EQ(k.Konan(), 10u);
    EXPECT_EQ(k.Dusen(), 7u);
    for (int beklenen : {8, 9, 10}) {
        QImage *kare = k.Bekle(0);
        ASSERT_NE(kare, nullptr);
        EXPECT_EQ(oku(kare), beklenen);
        k.Birak(kare);
    }
    EXPECT_EQ(k.Bekle(0), nullptr);
}

TEST(KareKuyruk, FramesAreTheSameBuffersEveryTime)
{
    TKareKuyruk k(2);
    k.Hazirla(QSize(8, 8), QImage::Format_ARGB32);
    std::set<const uchar *> gorulen;
    for (int i = 0; i < 50; ++i) {
        QImage *kare = k.Al();
        gorulen.insert(kare->constBits());
        k.Koy(kare);
        if (i % 3 == 0)
            k.Birak(k.Bekle(0));
    }
    // depth + one held by the consumer + one being filled
    EXPECT_LE(gorulen.size(), 4u);
}

TEST(KareKuyruk, TheProducerNeverWaitsForAStuckConsumer)
{
    TKareKuyruk k(3);
    k.Hazirla(QSize(16, 16), QImage::Format_ARGB32);
    // the consumer takes one frame and keeps it
    QImage *tutulan = nullptr;
    std::thread tuketici([&] { tutulan = k.Bekle(5000); });
    QImage *ilk = k.Al();
    k.Koy(ilk);
    tuketici.join();
    ASSERT_EQ(tutulan, ilk);
    for (int i = 0; i < 1000; ++i) {
        QImage *kare = k.Al();
        ASSERT_NE(kare, nullptr);
        ASSERT_NE(kare, tutulan);   // the held frame is never handed out again
        k.Koy(kare);
    }
    EXPECT_EQ(k.Dusen(), 1000u - 3u);
    k.Birak(tutulan);
}

TEST(KareKuyruk, CloseWakesAWaitingConsumerUntilOpenedAgain)
{
    TKareKuyruk k(3);
    k.Hazirla(QSize(2, 2), QImage::Format_ARGB32);
    std::atomic<bool> uyandi{false};
    std::thread tuketici([&] {
        EXPECT_EQ(k.Bekle(30000), nullptr);
        uyandi = true;
    });
    k.Kapat();
    tuketici.join();
    EXPECT_TRUE(uyandi.load());
    QImage *kare = k.Al();
    k.Koy(kare);
    EXPECT_EQ(k.Bekle(0), nullptr);   // closed
    k.Ac();
    EXPECT_EQ(k.Bekle(0), kare);
}
