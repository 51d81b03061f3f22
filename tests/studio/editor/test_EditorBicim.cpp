/*
 * Checks the editor's formatting helpers and its paste preparation as plain function calls, with
 * no window or page behind them. Where a test has a table, it loops over inputs and expected
 * results and adds details of the case to the message, so a bad row is named and the rest still
 * run. The paste test hands over the clipboard's HTML and plain text together with a format, then
 * looks for a fragment in the returned HTML.
 */
#include "studio/editor/EditorBicim.h"
#include "studio/editor/YapistirHazirla.h"

#include <gtest/gtest.h>

namespace {

using namespace TEditorBicim;

TEST(EditorBicim, FontBoyutuListeIcindeTutulur)
{
    // The third column is the correction to show: "400" is held to 300 and reported as "300", and
    // the unreadable "abc" falls to 10, while " 40 " and "160" are accepted and leave the string
    // empty.
    const struct {
        const char *yazilan;
        int boyut;
        const char *gosterilen;
    } vakalar[] = {
        {"5", 10, "10"}, {"400", 300, "300"}, {"abc", 10, "10"}, {" 40 ", 40, ""}, {"160", 160, ""},
    };
    for (const auto &v : vakalar) {
        QString goster;
        EXPECT_EQ(FontBoyutSinirla(v.yazilan, &goster), v.boyut) << v.yazilan;
        EXPECT_EQ(goster, QString(v.gosterilen)) << v.yazilan;
    }
}

// Text in the page's own colour would vanish, so equal colours give black or white by lightness.
// Unequal colours give back the second argument.
TEST(EditorBicim, SayfaRenkleriEsitOlunca)
{
    EXPECT_EQ(KarsitRenk(0xFFFFFFFF, 0xFFFFFFFF), 0xFF000000u);   // white on white: page black
    EXPECT_EQ(KarsitRenk(0xFF404040, 0xFF404040), 0xFFFFFFFFu);   // dark grey: text white
    EXPECT_EQ(KarsitRenk(0xFF808080, 0xFF808080), 0xFF000000u);   // grey 128 counts as light
    EXPECT_EQ(KarsitRenk(0xFFFFFFFF, 0xFF000000), 0xFF000000u);   // different: unchanged
}

TEST(EditorBicim, HarfVeKelime)
{
    // The comma, the space and the underscore are not counted, and the underscore also splits
    // "x_y" into two words; the sign in "5×3" is counted and splits nothing.
    const struct {
        const char *metin;
        int harf, kelime;
    } vakalar[] = {
        {"Hello, world", 10, 2}, {"", 0, 0}, {"a", 1, 1}, {"Ça va", 4, 2}, {"x_y", 2, 2}, {"5×3", 3, 1},
    };
    for (const auto &v : vakalar)
        EXPECT_EQ(HarfKelime(QString::fromUtf8(v.metin)), qMakePair(v.harf, v.kelime)) << v.metin;
}

TEST(EditorBicim, FontListesiTuslari)
{
    // A page key moves ten rows, so 15 goes to 5, and the result stays within 0 to 49: 45 stops at
    // 49 instead of 55. Other keys, such as A, keep the row.
    const struct {
        int sira, tus, beklenen;
    } vakalar[] = {
        {0, Qt::Key_Up, 0},   {5, Qt::Key_PageUp, 0}, {15, Qt::Key_PageUp, 5}, {45, Qt::Key_PageDown, 49},
        {3, Qt::Key_Down, 4}, {3, Qt::Key_Home, 0},   {3, Qt::Key_End, 49},    {3, Qt::Key_A, 3},
    };
    for (const auto &v : vakalar)
        EXPECT_EQ(FontListeTus(v.sira, 50, v.tus), v.beklenen) << v.sira << " " << v.tus;
}

TEST(EditorBicim, OlcekVePalet)
{
    // One step past either end comes back to the limit, so a caller may step first and limit
    // afterwards.
    EXPECT_EQ(OlcekSinirla(100 + OlcekAdim), 100);
    EXPECT_EQ(OlcekSinirla(1 - OlcekAdim), 1);
    EXPECT_EQ(Palet(false).size(), 18);
    EXPECT_EQ(Palet(false).first(), 0xFFFFFFFFu);
    EXPECT_EQ(Palet(true).first(), 0xFF000000u);
    EXPECT_EQ(Palet(true).last(), 0u);   // the empty slot
}

// The fit never shows less than the whole line, and not a step less than it can.
TEST(EditorBicim, TheFittedZoomShowsTheWholePrompterLine)
{
    const struct {
        int genislik, olcek;
    } vakalar[] = {{452, 20}, {467, 20}, {532, 25}, {1002, 50}, {1916, 100}, {2400, 100}, {40, 1}};
    for (const auto &v : vakalar) {
        EXPECT_EQ(OlcekSigan(v.genislik), v.olcek) << v.genislik;
        // Both sides carry the factor 100, so the percentage is compared in whole numbers without
        // rounding. The lowest zoom is left out because it applies however narrow the width is.
        if (v.olcek > OlcekEnAz)
            EXPECT_LE(SatirGenislik * v.olcek, (v.genislik - SeritGenislik) * 100) << v.genislik;
    }
}

TEST(EditorBicim, BarsAndTheNavigationPanel)
{
    EXPECT_EQ(TEditorBicim::CubukYukseklik(52), 60);
    // The position is not held at zero: a panel may start above the top edge.
    EXPECT_EQ(TEditorBicim::GezintiKonum(800, 300), QPoint(468, -70));
}

// As LibreOffice Writer puts a heading and a paragraph on the clipboard.
const QString kOfisBaslik = QStringLiteral(
    "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/></head>"
    "<body lang=\"en-US\" dir=\"ltr\"><h1 class=\"western\">\nOpening Headlines</h1>\n"
    "<p style=\"line-height: 100%; margin-bottom: 0in\">The council voted\nseven.</p>\n</body></html>");

TEST(Yapistir, MetinMetinOlarakGirer)
{
    // With no HTML the plain text is escaped and its line ends become <br>, CR LF counting as one,
    // even for Normal. Markup characters that were text in the source must stay escaped.
    const struct {
        QString html, metin;
        TYapistirBicim bicim;
        QString beklenen;
    } vakalar[] = {
        {"", "a < b & c\n<d>", TYapistirBicim::Normal, "a &lt; b &amp; c<br>&lt;d&gt;"},
        {"", "x\r\ny\rz", TYapistirBicim::Temiz, "x<br>y<br>z"},
        {"<b>x</b><br>y", "x\ny", TYapistirBicim::Temiz, "x<br>y"},
        {"<b>x</b>", "x", TYapistirBicim::Normal, "<b>x</b>"},
        {"<p>&lt;i&gt;</p>", "<i>", TYapistirBicim::Temiz, "&lt;i&gt;"},
        // LibreOffice breaks its lines inside the markup: those breaks are spaces, or nothing.
        {kOfisBaslik, "Opening Headlines\nThe council voted seven.", TYapistirBicim::Normal,
         ">Opening Headlines</h1>"},
        {kOfisBaslik, "Opening Headlines\nThe council voted seven.", TYapistirBicim::Temiz,
         "Opening Headlines<br>The council voted seven."},
        {"<p>a <b> b</b>\n</p>\n<p>c</p>", "a b\nc", TYapistirBicim::Normal, "<p>a <b>b</b></p><p>c</p>"},
        {"<pre>a\n  b</pre>\n<p> c</p>", "a\n  b\nc", TYapistirBicim::Normal, "<pre>a\n b</pre><p>c</p>"},
    };
    for (const auto &v : vakalar) {
        const QString h = TYapistirHazirla::Hazirla(v.html, v.metin, v.bicim);
        EXPECT_TRUE(h.contains(v.beklenen)) << qPrintable(h) << " / " << qPrintable(v.beklenen);
        EXPECT_FALSE(h.contains("&nbsp;")) << qPrintable(h);
        if (v.bicim == TYapistirBicim::Temiz)
            EXPECT_FALSE(h.contains("<b>"));
    }
}

}   // namespace
