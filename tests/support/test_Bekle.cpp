#include "support/Bekle.h"

#include <gtest/gtest.h>

// A look slower than the whole wait (a query to a starved page): the wait
// still looks once past its deadline, and takes what that look sees.
TEST(BekleTest, ALookBegunBeforeTheDeadlineIsFollowedByOneBegunAfterIt)
{
    constexpr int sure = 20;
    int bakis = 0;
    EXPECT_TRUE(bekle(
        [&] {
            if (++bakis == 1)
                QThread::msleep(4 * sure * 8 * sabitCarpan());   // past any stretched deadline
            return bakis == 2;
        },
        sure));
    EXPECT_EQ(bakis, 2);
}

TEST(BekleTest, AConditionNeverMetEndsTheWait)
{
    int bakis = 0;
    EXPECT_FALSE(bekle([&] { return ++bakis < 0; }, 20));
    EXPECT_GT(bakis, 1);
}
