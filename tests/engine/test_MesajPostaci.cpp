// The window-message poster: the caller never waits for the receiver, and the
// messages arrive one by one in the order they were given, the last ones included.

#include <gtest/gtest.h>

#include "engine/MesajPostaci.h"
#include "support/Bekle.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

// A receiver that takes each message only when let through (at most 10 s each).
struct YavasAlici {
    std::mutex kilit;
    std::condition_variable uyari;
    bool acik = false;
    std::vector<int> gelen;
    std::atomic<int> bekleyen{0};

    void al(int kod)
    {
        std::unique_lock<std::mutex> k(kilit);
        ++bekleyen;
        uyari.wait_for(k, std::chrono::seconds(10 * beklemeCarpan()), [this] { return acik; });
        --bekleyen;
        gelen.push_back(kod);
    }
    void ac()
    {
        {
            std::lock_guard<std::mutex> k(kilit);
            acik = true;
        }
        uyari.notify_all();
    }
    std::vector<int> alinan()
    {
        std::lock_guard<std::mutex> k(kilit);
        return gelen;
    }
};

TEST(MesajPostaci, ASlowReceiverNeverHoldsUpTheCaller)
{
    YavasAlici alici;
    TMesajPostaci postaci([&](int kod) { alici.al(kod); });
    QElapsedTimer sure;
    sure.start();
    for (int kod : {20, 10, 11})
        postaci.Gonder(kod);
    EXPECT_LT(sure.elapsed(), 1000);   // far below one receiver's wait
    ASSERT_TRUE(bekle([&] { return alici.bekleyen == 1; }, 5000));
    EXPECT_TRUE(alici.alinan().empty());
    alici.ac();
    ASSERT_TRUE(bekle([&] { return alici.alinan().size() == 3; }, 5000));
    EXPECT_EQ(alici.alinan(), (std::vector<int>{20, 10, 11}));
}

TEST(MesajPostaci, WhatIsStillQueuedAtTheEndIsPostedInOrder)
{
    std::vector<int> gelen;
    {
        TMesajPostaci postaci([&](int kod) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));   // a receiver slow to accept
            gelen.push_back(kod);
        });
        for (int kod = 1; kod <= 5; ++kod)
            postaci.Gonder(kod);
    }   // the closing message goes out before the engine's end
    EXPECT_EQ(gelen, (std::vector<int>{1, 2, 3, 4, 5}));
}

}   // namespace
