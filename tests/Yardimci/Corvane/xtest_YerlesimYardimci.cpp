#include "Yardimci/Corvane/YerlesimYardimci.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace Corvane;

// The real display list of an X server: the whole first display maps to
// (0, 0, 1, 1) and back onto itself.
TEST(YerlesimX11, WholeDisplayRoundTrip)
{
    const QList<QRectF> ekranlar = EkranListesi();
    ASSERT_FALSE(ekranlar.isEmpty());
    const QRect ilk = QGuiApplication::primaryScreen()->geometry();
    int sira = -1;
    TEkranOran oran;
    ASSERT_TRUE(EkranOraniAl(ilk, sira, oran));
    EXPECT_EQ(ekranlar[sira], QRectF(ilk));
    EXPECT_FLOAT_EQ(oran.Sol, 0);
    EXPECT_FLOAT_EQ(oran.Sag, 1);
    EXPECT_FLOAT_EQ(oran.Alt, 1);
    QRectF geri;
    ASSERT_TRUE(EkranOraniUygula(sira, oran, geri));
    EXPECT_EQ(geri, QRectF(ilk));
    EXPECT_FALSE(EkranOraniUygula(int(ekranlar.size()), oran, geri));
}
