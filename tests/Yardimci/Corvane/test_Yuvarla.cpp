/*
 * Checks the rounding of doubles to 32-bit and 64-bit integers. Halves go to the even neighbour,
 * values beyond the type stop at its limits, and in the 32-bit form a NaN gives 0.
 */
#include "Yardimci/Corvane/Yuvarla.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Yuvarla, HalvesGoToTheEvenNeighbour)
{
    struct Durum {
        double x;
        int beklenen;
    };
    // 0.299 * 255 is 76.245, which is no tie and goes to the nearest, 76.
    const std::vector<Durum> durumlar = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.5000001, -3},
        {0.0, 0},
        {-0.0, 0},
        {7.0, 7},
        {5 * 0.5, 2},        // a 5-pixel side scaled by one half
        {0.299 * 255, 76},   // grey of pure red
        {1e300, std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
        {std::nan(""), 0},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(Yuvarla(d.x), d.beklenen) << "x = " << d.x;
}

TEST(Yuvarla, SixtyFourBitRange)
{
    // Both values are beyond 32 bits: 4294967296 is even and stays, 4294967297 is odd and goes up.
    EXPECT_EQ(Yuvarla64(4294967296.5), 4294967296LL);
    EXPECT_EQ(Yuvarla64(4294967297.5), 4294967298LL);
    EXPECT_EQ(Yuvarla64(1e30), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Yuvarla64(-1e30), std::numeric_limits<qint64>::min());
}
