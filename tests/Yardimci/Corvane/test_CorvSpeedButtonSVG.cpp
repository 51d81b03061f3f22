/*
 * Checks a tool button that shows an SVG as its icon, by comparing pixels of the drawn picture.
 * The icon is a separate child object that takes the SVG text and one fixed colour; the tests set
 * both and then look at its image or at the whole button.
 */
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The square covers 2 to 8 of 10 units, so at 40 by 40 pixels it spans 8 to 32: (20, 20) lies
// inside, (2, 2) outside.
const char *Kare = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect x='2' y='2' width='6' height='6' "
                   "fill='#123456'/></svg>";
}

TEST(SpeedSvg, TheIconIsDrawnInItsOneColour)
{
    TSpeedSvg d;
    EXPECT_EQ(d.size(), QSize(40, 36));
    d.SvgNesne()->SvgTextAta(Kare);
    // All three are opaque and none is the fill colour in the SVG.
    for (const quint32 renk : {0xFFF0F8FFu, 0xFFCCFFAAu, 0xFFFF0000u}) {
        d.SvgNesne()->FixedColorAta(renk);
        const QImage r = d.SvgNesne()->Resim(QSize(40, 40));
        EXPECT_EQ(r.pixel(20, 20), renk) << std::hex << renk;   // the shape, whatever its own colour
        EXPECT_EQ(qAlpha(r.pixel(2, 2)), 0);                    // outside it nothing
    }
}

TEST(SpeedSvg, ShowsNoCaptionAndTheIconLetsClicksThrough)
{
    TSpeedSvg d;
    d.setText("Caption");
    d.SvgNesne()->SvgTextAta(Kare);
    d.SvgNesne()->FixedColorAta(0xFF000000);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // No text drawn: the button's picture is the same with another caption.
    const QImage a = d.grab().toImage();
    d.setText("Other words");
    EXPECT_EQ(d.grab().toImage(), a);
    EXPECT_EQ(d.SvgNesne()->geometry(), d.rect().adjusted(2, 2, -2, -2));

    QSignalSpy tik(&d, &QToolButton::clicked);
    QTest::mouseClick(&d, Qt::LeftButton, {}, d.rect().center());   // right on the icon
    EXPECT_EQ(tik.size(), 1);
}
