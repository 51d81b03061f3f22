/*
 * Checks the conversion of a window rectangle to a display index with four edge fractions, the way
 * back to pixels, and the text form of the fractions. Each fraction is the position of an edge,
 * measured from the display's own origin and divided by its size. Fractions outside 0 to 1 are
 * kept when a window is measured and are cut off only when they are applied to a display.
 */
#include "Yardimci/Corvane/YerlesimYardimci.h"

#include <gtest/gtest.h>

using namespace Corvane;

namespace {
// The second display starts at x = 1920, so a conversion that forgets to subtract or add the
// origin shows up there.
const QList<QRectF> ikiEkran = {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)};

void oranEsit(const TEkranOran &a, const TEkranOran &b, const char *neden)
{
    EXPECT_FLOAT_EQ(a.Sol, b.Sol) << neden;
    EXPECT_FLOAT_EQ(a.Ust, b.Ust) << neden;
    EXPECT_FLOAT_EQ(a.Sag, b.Sag) << neden;
    EXPECT_FLOAT_EQ(a.Alt, b.Alt) << neden;
}
}   // namespace

TEST(Yerlesim, WindowToDisplayFractions)
{
    struct Durum {
        QRect pencere;
        bool bulundu;
        int sira;
        TEkranOran oran;
        const char *neden;
    };
    // For the straddling window the edges are 1440 / 1920 = 0.75, 270 / 1080 = 0.25, (1440 + 960)
    // / 1920 = 1.25 and (270 + 540) / 1080 = 0.75.
    const std::vector<Durum> durumlar = {
        // Right edge = x + width: a full second display is not attributed to the first.
        {QRect(1920, 0, 1920, 1080), true, 1, {0, 0, 1, 1}, "whole second display"},
        {QRect(0, 0, 960, 540), true, 0, {0, 0, 0.5f, 0.5f}, "quarter of the first"},
        {QRect(1440, 270, 960, 540), true, 0, {0.75f, 0.25f, 1.25f, 0.75f}, "straddling: first display wins"},
        {QRect(-100, -100, 50, 50), false, 0, {0, 0, 0, 0}, "outside every display"},
        {QRect(1920, 0, 0, 0), false, 0, {0, 0, 0, 0}, "empty rectangle overlaps nothing"},
    };
    for (const auto &d : durumlar) {
        // No case expects these starting values, so the checks also prove that both outputs are
        // set to zero when no display is found.
        int sira = 7;
        TEkranOran oran{9, 9, 9, 9};
        EXPECT_EQ(EkranOraniAl(d.pencere, ikiEkran, sira, oran), d.bulundu) << d.neden;
        EXPECT_EQ(sira, d.sira) << d.neden;
        oranEsit(oran, d.oran, d.neden);
    }
}

TEST(Yerlesim, FractionsBackToWindow)
{
    QRectF r;
    ASSERT_TRUE(EkranOraniUygula(1, {0, 0, 1, 1}, ikiEkran, r));
    EXPECT_EQ(r, QRectF(1920, 0, 1920, 1080));
    // Left is 0.75 * 1920 = 1440. Right would be 2400 and stops at 1920, leaving a width of 480.
    // Top would be -540 and stops at 0, and bottom is 540.
    ASSERT_TRUE(EkranOraniUygula(0, {0.75f, -0.5f, 1.25f, 0.5f}, ikiEkran, r));
    EXPECT_EQ(r, QRectF(1440, 0, 480, 540));   // clamped into the display
    EXPECT_FALSE(EkranOraniUygula(3, {0, 0, 1, 1}, ikiEkran, r));
    EXPECT_FALSE(EkranOraniUygula(-1, {0, 0, 1, 1}, ikiEkran, r));
    // Edges round half to even: 0.5 px -> 0, 2.5 px -> 2.
    const QList<QRectF> kucuk = {QRectF(0, 0, 4, 4)};
    ASSERT_TRUE(EkranOraniUygula(0, {0.125f, 0.125f, 0.625f, 0.625f}, kucuk, r));
    EXPECT_EQ(r, QRectF(QPointF(0, 0), QPointF(2, 2)));
}

TEST(Yerlesim, TextFormFollowsTheLocale)
{
    const TEkranOran tam{0, 0, 1, 1};
    EXPECT_EQ(OranMetin(tam, QLocale("en_US")), "0.0000;0.0000;1.0000;1.0000");
    EXPECT_EQ(OranMetin(tam, QLocale("de_DE")), "0,0000;0,0000;1,0000;1,0000");
    // Four decimals are written, so 0.33333 is shortened, and 1234.5 gets no thousands separator.
    EXPECT_EQ(OranMetin({0.125f, -0.5f, 1234.5f, 0.33333f}, QLocale("en_US")), "0.1250;-0.5000;1234.5000;0.3333");

    struct Durum {
        const char *metin, *yerel;
        bool gecerli;
    };
    // A valid text has exactly four finite numbers in the locale's own notation. The semicolon
    // separates them because the comma can be a decimal sign: "0,5" is good in German and refused
    // in English.
    const std::vector<Durum> durumlar = {
        {"0.0000;0.0000;1.0000;1.0000", "en_US", true},
        {"0,2500;0,0000;1,0000;0,5000", "de_DE", true},
        {"0.1;0.2;0.3", "en_US", false},
        {"0.1;0.2;0.3;0.4;0.5", "en_US", false},
        {"0.1;x;0.3;0.4", "en_US", false},
        {"0,5;0;1;1", "en_US", false},
        {"", "en_US", false},
        {"nan;0;1;1", "en_US", false},
        {"0;inf;1;1", "en_US", false},
        {"0;0;-inf;1", "en_US", false},
        {"0;0;1;1e300", "en_US", false},   // beyond a float
    };
    for (const auto &d : durumlar) {
        TEkranOran oran;
        EXPECT_EQ(OranCoz(QString::fromLatin1(d.metin), oran, QLocale(QString::fromLatin1(d.yerel))), d.gecerli)
            << d.metin;
    }
    TEkranOran oran;
    // These values need no more than four decimals, so the text form loses nothing.
    ASSERT_TRUE(OranCoz(OranMetin({0.25f, 0.125f, 0.75f, 1}, QLocale("de_DE")), oran, QLocale("de_DE")));
    oranEsit(oran, {0.25f, 0.125f, 0.75f, 1}, "round trip");
}
