#include "studio/kumanda/CihazHucre.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One cell drawn on black, 24 rows high as in the grid.
QImage ciz(int sutun, const QString &deger, bool pil)
{
    QImage g(48, 24, QImage::Format_ARGB32);
    g.fill(Qt::black);
    QPainter p(&g);
    TCihazHucreCizici::HucreCiz(p, sutun, g.rect(), deger, pil);
    return g;
}

// Light sky blue at the given opacity over black.
QRgb mavi(double oran) { return qRgb(qRound(0x87 * oran), qRound(0xCE * oran), qRound(0xFA * oran)); }

bool yakin(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
           && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

}   // namespace

TEST(CihazHucre, StatusMarkColours)
{
    struct Durum {
        const char *deger;
        quint32 renk;
    };
    const std::vector<Durum> durumlar = {
        {"-1", 0xFF808080}, {"0", 0xFFC0C0C0}, {"", 0xFFC0C0C0}, {"1", 0xFFFFD700}, {"2", 0xFF7FFFD4}};
    for (const Durum &d : durumlar)
        EXPECT_EQ(ciz(TCihazHucreCizici::Status, d.deger, false).pixel(26, 12), d.renk) << d.deger;
}

TEST(CihazHucre, DistanceBarsAndBattery)
{
    // y0 = 12: bars from x 2, 7, 12, bottoms at y 20.
    struct Mesafe {
        const char *deger;
        bool bir, iki, uc;
    };
    for (const Mesafe &m :
         std::vector<Mesafe>{{"0", false, false, false}, {"2", true, true, false}, {"3", true, true, true}}) {
        const QImage g = ciz(TCihazHucreCizici::Mesafe, m.deger, true);
        EXPECT_TRUE(yakin(g.pixel(3, 19), mavi(m.bir ? 1 : 0.2))) << m.deger;
        EXPECT_TRUE(yakin(g.pixel(8, 19), mavi(m.iki ? 1 : 0.2))) << m.deger;
        EXPECT_TRUE(yakin(g.pixel(13, 19), mavi(m.uc ? 1 : 0.2))) << m.deger;
    }
    // Battery: body x 4..10, y 8..19; terminal x 6..8 at y 7 (just above the body).
    struct Pil {
        const char *deger;
        double uc;
        bool dolu;
    };
    for (const Pil &p :
         std::vector<Pil>{{"100", 0.9, true}, {"99", 0.2, true}, {"101", 0.2, false}, {"-1", 0.2, false}}) {
        const QImage g = ciz(TCihazHucreCizici::Pil, p.deger, true);
        EXPECT_TRUE(yakin(g.pixel(7, 7), mavi(p.uc))) << p.deger;
        EXPECT_TRUE(yakin(g.pixel(7, 18), mavi(p.dolu ? 1 : 0.2))) << p.deger;
    }
    // Rows without a battery draw nothing in these columns.
    EXPECT_EQ(ciz(TCihazHucreCizici::Pil, "", false).pixel(7, 18), qRgb(0, 0, 0));
    EXPECT_EQ(ciz(TCihazHucreCizici::Mesafe, "3", false).pixel(3, 19), qRgb(0, 0, 0));
}
