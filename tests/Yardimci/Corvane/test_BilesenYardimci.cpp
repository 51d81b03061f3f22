/*
 * Checks helpers for combo boxes, tables and string lists on real Qt widgets that are never shown.
 * The table tests build a small grid, let the helper remove rows and read the first column back as
 * a list, so one comparison covers both which rows are left and their order. The rest check text
 * lookup and a string object carried in a QVariant.
 */
#include "Yardimci/Corvane/BilesenYardimci.h"

#include <QComboBox>
#include <QVariant>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Corvane;

TEST(BilesenYardimci, ComboSelectionByText)
{
    QComboBox k;
    EXPECT_EQ(SeciliMetin(&k), "");
    k.addItems({"Arial", "Verdana", "Tahoma"});
    k.setCurrentIndex(-1);
    EXPECT_EQ(SeciliMetin(&k), "");
    // Connected after the set-up, so only changes made by MetinSec count: the step from -1 to
    // Verdana is one, choosing it again adds none.
    int degisti = 0;
    QObject::connect(&k, &QComboBox::currentIndexChanged, [&] { ++degisti; });
    MetinSec(&k, "verdana");   // case ignored
    EXPECT_EQ(SeciliMetin(&k), "Verdana");
    MetinSec(&k, "Verdana");   // already selected: no change
    EXPECT_EQ(degisti, 1);
    MetinSec(&k, "Courier");   // no match: nothing selected
    EXPECT_EQ(k.currentIndex(), -1);
    EXPECT_EQ(SeciliMetin(&k), "");
}

namespace {
// A null string leaves the cell without an item, while an empty one makes an item with empty text,
// so both kinds of empty cell can be set up. The table owns the items.
std::unique_ptr<QTableWidget> grid(const QList<QStringList> &satirlar)
{
    auto g = std::make_unique<QTableWidget>(int(satirlar.size()), 2);
    for (int r = 0; r < satirlar.size(); ++r)
        for (int c = 0; c < satirlar[r].size(); ++c)
            if (!satirlar[r][c].isNull())
                g->setItem(r, c, new QTableWidgetItem(satirlar[r][c]));
    return g;
}
// A dash marks a cell without an item, which keeps it apart from an item whose text is empty.
QStringList ilkSutun(const QTableWidget &g)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r)
        l << (g.item(r, 0) ? g.item(r, 0)->text() : QString("-"));
    return l;
}
}   // namespace

TEST(BilesenYardimci, EmptyRowsGoAndFilledOnesKeepTheirOrder)
{
    auto g = grid({{"A", "1"}, {QString(), QString()}, {"  ", " "}, {"B", "2"}, {QString(), "only second"}});
    // With no columns listed the whole row counts: the row of blanks goes, but the last one stays
    // for its second cell and reads as a dash.
    BosSatirlariSil(g.get(), {});
    EXPECT_EQ(ilkSutun(*g), QStringList({"A", "B", "-"}));
    EXPECT_EQ(g->item(1, 1)->text(), "2");   // whole rows move

    // only the listed columns count
    auto h = grid({{"A", "1"}, {QString(), "only second"}, {"B", QString()}});
    // The second row goes although its other column is filled, and B stays although its other
    // column has no item.
    BosSatirlariSil(h.get(), {0});
    EXPECT_EQ(ilkSutun(*h), QStringList({"A", "B"}));
}

TEST(BilesenYardimci, RowRemoval)
{
    auto g = grid({{"A", ""}, {"B", ""}, {"C", ""}});
    g->setCurrentCell(-1, -1);
    SatirSil(g.get(), -1);   // no current row: nothing
    EXPECT_EQ(g->rowCount(), 3);
    // 3 is one past the last row, and -2 is not taken for the current row as -1 is; neither
    // removes anything.
    SatirSil(g.get(), 3);
    SatirSil(g.get(), -2);
    EXPECT_EQ(g->rowCount(), 3);
    g->setCurrentCell(0, 0);
    // Now there is a current row, so the same -1 removes row 0.
    SatirSil(g.get(), -1);
    EXPECT_EQ(ilkSutun(*g), QStringList({"B", "C"}));
    SatirSil(g.get(), 1);   // the last row
    EXPECT_EQ(ilkSutun(*g), QStringList({"B"}));
}

TEST(ListeIndeksBul, ContainsIsCaseSensitiveEqualFoldsOnlyAsciiLetters)
{
    struct Durum {
        QStringList satirlar;
        QString metin;
        bool icerir;
        int beklenen;
    };
    const Durum durumlar[] = {
        {{"xaby", "ab"}, "ab", true, 0},
        {{"xaby", "ab"}, "ab", false, 1},
        {{"xaby", "ab"}, "AB", false, 1},
        {{"xaby", "ab"}, "", true, -1},      // an empty text is in every line, yet matches none
        {{"x", ""}, "", false, 1},           // but equals an empty line
        {{"\u00e9"}, "\u00c9", false, -1},   // only A..Z fold
        {{"Ab"}, "ab", true, -1},
        {{}, "a", false, -1},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(ListeIndeksBul(d.satirlar, d.metin, d.icerir), d.beklenen)
            << d.satirlar.join('|').toStdString() << " / " << d.metin.toStdString() << " / " << d.icerir;
}

TEST(TStringObje, TravelsInAnEntrysData)
{
    const QVariant v = QVariant::fromValue(TStringObje(QStringLiteral("TR")));
    EXPECT_EQ(v.value<TStringObje>().Deger, QStringLiteral("TR"));
}
