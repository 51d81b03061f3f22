#include "Yardimci/Corvane/SarmaDuzen.h"

#include <QWidget>
#include <gtest/gtest.h>

using Corvane::TSarmaDuzen;

namespace {

// A bar of fixed-size controls in a wrapping layout with 2 px between them.
struct Cubuk {
    QWidget ust;
    TSarmaDuzen *duzen = new TSarmaDuzen(&ust, 2);
    QList<QWidget *> ogeler;
    explicit Cubuk(const QList<QSize> &boylar)
    {
        duzen->setContentsMargins(0, 0, 0, 0);
        for (const QSize &b : boylar) {
            auto *w = new QWidget(&ust);
            w->setFixedSize(b);
            duzen->addWidget(w);
            ogeler << w;
        }
    }
};

}   // namespace

TEST(SarmaDuzen, ItemsWrapIntoRowsThatFitTheWidth)
{
    const struct {
        int genislik;
        int yukseklik;            // of the rows
        QList<QPoint> konumlar;   // of the five items
    } durumlar[] = {
        {400, 20, {{0, 0}, {52, 0}, {104, 0}, {156, 0}, {208, 0}}},   // one row
        {154, 42, {{0, 0}, {52, 0}, {104, 0}, {0, 22}, {52, 22}}},    // three fit exactly
        {153, 64, {{0, 0}, {52, 0}, {0, 22}, {52, 22}, {0, 44}}},
        {10, 108, {{0, 0}, {0, 22}, {0, 44}, {0, 66}, {0, 88}}},   // narrower than one: a column
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.genislik);
        Cubuk c({{50, 20}, {50, 20}, {50, 20}, {50, 20}, {50, 20}});
        EXPECT_EQ(c.duzen->heightForWidth(d.genislik), d.yukseklik);
        EXPECT_EQ(c.duzen->SonAlt(d.genislik), d.yukseklik);
        c.duzen->setGeometry(QRect(0, 0, d.genislik, d.yukseklik));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.ogeler[i]->pos(), d.konumlar[i]) << i;
    }
}

TEST(SarmaDuzen, HiddenItemsTakeNoRoomAndTheWidestSetsTheMinimum)
{
    Cubuk c({{50, 20}, {120, 30}, {50, 20}});
    c.ogeler[0]->hide();
    c.duzen->setContentsMargins(2, 2, 2, 8);
    EXPECT_EQ(c.duzen->minimumSize(), QSize(124, 40));
    // 120 + 2 + 50 fits in 176 inside the margins: one row as high as its tallest item.
    EXPECT_EQ(c.duzen->SonAlt(176), 32);
    EXPECT_EQ(c.duzen->heightForWidth(176), 40);
    c.duzen->setGeometry(QRect(0, 0, 176, 40));
    EXPECT_EQ(c.ogeler[1]->pos(), QPoint(2, 2));
    EXPECT_EQ(c.ogeler[2]->pos(), QPoint(124, 2));
    EXPECT_EQ(c.duzen->SonAlt(175), 2 + 30 + 2 + 20);
}
