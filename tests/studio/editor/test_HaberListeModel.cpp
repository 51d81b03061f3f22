/*
 * Checks the story list model: how the headings of an HTML document become rows, and how those
 * rows are then looked up, searched, marked and moved. Kur fills the model from a parsed document
 * and replaces what it held, and the later calls address the rows by index. The drag rules are
 * static functions on plain row numbers, and the last test runs the same kind of moves on a filled
 * model.
 */
#include "studio/editor/HaberListeModel.h"

#include "Yardimci/Corvane/HtmlDom.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(HaberListeModel, BaslikTekSatiraIner)
{
    // The 100th UTF-16 unit is the space in the first string and the first half of the flag's
    // surrogate pair in the second, so both end up with 99 units.
    const QString yuz = QString(99, u'x') + " y" + QString(60, u'z');
    const QString emoji = QString(99, u'x') + QString::fromUtf8("🚩") + "abc";
    const struct {
        QString girdi, beklenen;
    } vakalar[] = {
        {QString::fromUtf8("  Satir1\r\n\tSatir2\u00a0\u00a0 Satir3 "), "Satir1 Satir2 Satir3"},
        {QString(150, u'a'), QString(100, u'a')},
        {yuz, QString(99, u'x')},     // cut at 100, then trimmed again
        {emoji, QString(99, u'x')},   // never half a character
        {"", ""},
    };
    for (const auto &v : vakalar)
        EXPECT_EQ(THaberListeModel::BaslikNormal(v.girdi), v.beklenen) << qPrintable(v.girdi);
}

TEST(HaberListeModel, SatirlarBasliklardanKurulur)
{
    // A heading counts at any depth, here also inside a div. Its name attribute gives the page,
    // and disabled hides the row.
    THtmlBelge b("<h1 id=\"k1\" name=\"12\">Bir <pagenum>[12]</pagenum></h1><p>x</p>"
                 "<div><h1 id=\"k2\" disabled>Iki</h1></div>");
    THaberListeModel m;
    m.Kur(b);
    // Fatal on purpose: the lines below dereference rows 0 and 1.
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.Haber(0)->Baslik, "Bir [12]");
    EXPECT_EQ(m.Haber(0)->Sayfa, "12");
    EXPECT_TRUE(m.Haber(1)->Gizli);
    EXPECT_EQ(m.index(0, 0).data().toString(), "12");
    EXPECT_EQ(m.index(1, 0).data().toString(), "2");   // no page: the row number
    m.SayfaGosterAyarla(false);
    EXPECT_EQ(m.index(0, 0).data().toString(), "1");
    EXPECT_EQ(m.KodBul("k2"), 1);
    EXPECT_EQ(m.KodBul(""), -1);
    EXPECT_EQ(m.KodBul("K2"), -1);
    // The active story is marked only while the engine is connected.
    m.AktifAyarla("k2", false);
    EXPECT_FALSE(m.index(1, 1).data(THaberListeModel::AktifRol).toBool());
    m.AktifAyarla("k2", true);
    EXPECT_TRUE(m.index(1, 1).data(THaberListeModel::AktifRol).toBool());

    m.Kur(THtmlBelge("<p>baslik yok</p>"));
    EXPECT_EQ(m.rowCount(), 0);
    THaberListeModel tek;
    tek.Kur(THtmlBelge("<h1 id=\"k1\">Tek</h1>"));
    EXPECT_EQ(tek.KodBul("k1"), -1);   // fewer than two rows
}

TEST(HaberListeModel, AramaSondanBasaDoner)
{
    // Turkish rules lower İ to a plain i, which the "istanbul" case needs. The default locale is
    // shared by the whole process, so it is set back at the end; a failed EXPECT does not leave
    // the test before that.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    THaberListeModel m;
    m.Kur(THtmlBelge(QString::fromUtf8("<h1>Alpha</h1><h1>Beta</h1><h1>Gamma</h1><h1>İSTANBUL</h1>")));
    // The search starts after the selected row and comes to that row last: from 1, "AL" passes
    // Gamma and İSTANBUL, wraps and stops at 0. With -1 it starts at the first row, and a blank
    // search finds nothing.
    const struct {
        int secili;
        const char *aranan;
        int beklenen;
    } vakalar[] = {
        {1, "beta", 1},   // only the selected one holds it: found again after wrapping
        {1, "AL", 0},   {0, "a", 1},   {3, "a", 0},        {-1, "gam", 2},
        {1, "zzz", -1}, {1, "  ", -1}, {0, "istanbul", 3},   // by the user's locale
    };
    for (const auto &v : vakalar)
        EXPECT_EQ(m.Ara(QString::fromUtf8(v.aranan), v.secili), v.beklenen) << v.aranan << " from " << v.secili;
    QLocale::setDefault(QLocale::c());
}

TEST(HaberListeModel, SuruklemeKurallari)
{
    // Upper half of a row: before it; lower half: after it.
    EXPECT_EQ(THaberListeModel::DragHedef(2, 10, 0, 24), 2);
    // In a row 24 high, the middle at 12 already belongs to the lower half.
    EXPECT_EQ(THaberListeModel::DragHedef(2, 12, 0, 24), 3);
    // The target is a gap counted before the row is taken out, so gaps n and n + 1 both leave row
    // n in place. Moving 0 to gap 3 ends at row 2, since the removal shifts the gap down by one.
    const struct {
        int kaynak, hedef;
        bool bos;
        int sonra;
    } vakalar[] = {
        {0, 0, true, 0},  {0, 1, true, 0},  {0, 3, false, 2}, {2, 0, false, 0},
        {0, 2, false, 1}, {-1, 2, true, 0}, {1, -1, true, 0},
    };
    for (const auto &v : vakalar) {
        EXPECT_EQ(THaberListeModel::TasimaBos(v.kaynak, v.hedef), v.bos) << v.kaynak << "->" << v.hedef;
        if (!v.bos)
            EXPECT_EQ(THaberListeModel::TasimaSonrasiSatir(v.kaynak, v.hedef), v.sonra);
    }
}

TEST(HaberListeModel, MovingARowShiftsTheRowsBetween)
{
    // Only B has a page, so its 7 travels with it while the others are numbered by their new
    // place: BCDA reads 7, 2, 3, 4. Gap 5 and row 4 lie outside four rows, and such moves must
    // change nothing.
    const THtmlBelge b("<h1 id=\"k1\">A</h1><h1 id=\"k2\" name=\"7\">B</h1><h1 id=\"k3\">C</h1><h1 id=\"k4\">D</h1>");
    const struct {
        int kaynak, hedef;
        bool oldu;
        QString sira, numara;
    } vakalar[] = {
        {0, 4, true, "BCDA", "7234"},  {3, 0, true, "DABC", "1274"},  {0, 2, true, "BACD", "7234"},
        {2, 2, false, "ABCD", "1734"}, {1, 2, false, "ABCD", "1734"}, {0, 5, false, "ABCD", "1734"},
        {4, 0, false, "ABCD", "1734"},
    };
    for (const auto &v : vakalar) {
        THaberListeModel m;
        m.Kur(b);
        m.GizliAyarla(1, true);
        EXPECT_EQ(m.Tasi(v.kaynak, v.hedef), v.oldu) << v.kaynak << "->" << v.hedef;
        QString sira, numara;
        for (int i = 0; i < m.rowCount(); ++i) {
            sira += m.Haber(i)->Baslik;
            numara += m.index(i, 0).data().toString();
        }
        EXPECT_EQ(sira, v.sira) << v.kaynak << "->" << v.hedef;
        EXPECT_EQ(numara, v.numara) << v.kaynak << "->" << v.hedef;
        // Titles are single letters, so B's position in the joined string is its row.
        EXPECT_TRUE(m.Haber(sira.indexOf(u'B'))->Gizli);   // the row's state goes with it
    }
}

}   // namespace
