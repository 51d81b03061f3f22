/*
 * Pins the grey conversion and the forced application cursor to exact results. The cursor test
 * works on Qt's application-wide override cursor, which outlives the test, so it has to end with
 * crDefault or the forced shape would carry over into later tests.
 */
#include "Yardimci/Corvane/FmxYardimci.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Corvane;

TEST(GriTon, WeightsRoundedHalfToEvenAlphaCleared)
{
    // Red is the tie that shows the rounding: 0.30 * 255 = 76.5 goes to the even 76 (0x4C), where
    // rounding half up would give 0x4D.
    struct {
        quint32 renk, gri;
    } durumlar[] = {
        {0xFFFFFFFF, 0x00FFFFFF}, {0x00FFFFFF, 0x00FFFFFF},   // white, any alpha
        {0xFFFF0000, 0x004C4C4C},                             // red: 76.5 -> 76
        {0xFF00FF00, 0x00969696},                             // green: 150.45
        {0xFF0000FF, 0x001C1C1C},                             // blue: 28.05
        {0xFF000000, 0x00000000},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(GriTon(d.renk), d.gri) << std::hex << d.renk;
}

TEST(ImlecZorla, TheForcedCursorWinsUntilReleased)
{
    QWidget w;
    ImlecZorla(crHourGlass);
    w.setCursor(Qt::PointingHandCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ZorlananImlec(), crHourGlass);
    // a second force replaces, one release ends it
    ImlecZorla(crAppStart);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ImlecZorla(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The shape set while the cursor was forced was kept by the widget and shows again after the
    // release.
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    ImlecZorla(crDefault);   // nothing forced: nothing to release
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
