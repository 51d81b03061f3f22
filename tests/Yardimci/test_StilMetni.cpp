/*
 * Compares the style sheet text that StilMetniOlustur builds from a TStilGirdi with stored files
 * and with single expected rules. The second argument picks the variant: true for the engine,
 * false for the editor. Whole-file comparisons catch any changed byte, while the smaller tests
 * change a few fields and look at one rule, mostly cut out with Kural. They cover ranges and
 * fallbacks, colour mixing, and setting texts that contain rule characters. The last test starts
 * one step earlier, with a TAyar copied into the input by StilGirdiAyardan.
 */
#include "Yardimci/StilMetni.h"

#include "Yardimci/Ayar.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives an empty array when the file cannot be opened; the caller asserts that it is not empty, so
// a wrong PRAVIO_TEST_DATA shows up as a failure naming the file.
QByteArray Oku(const QString &ad)
{
    QFile f(qEnvironmentVariable("PRAVIO_TEST_DATA") + "/" + ad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TStilGirdi Hepsi()
{
    TStilGirdi g;
    g.SayfaZemin = 0xFF102030;
    g.SayfaYazi = 0x80F0E0D0;   // alpha is not written
    g.Font = "Verdana";
    g.Kalin = true;
    g.FontBoyut = 48;
    g.BaslikOran = 120;
    g.Hizalama = "center";
    g.SatirAralik = "1.5";
    g.BuyukHarf = true;
    g.OzelMarjin = true;
    g.KelimeBol = true;
    g.CCRenkli = true;
    // Off, so that the two header colours below reach the text; in automatic mode they are ignored
    // and the page colours are used.
    g.BaslikRenkOto = false;
    g.BaslikRenk = 0xFF112233;
    g.BaslikRenk2 = 0xFFAABBCC;
    g.HaberciGoster = false;
    g.RtlAktif = true;
    g.Marjin = 25;
    g.BasBosluk = 2;
    g.ParaBosluk = "0.3";
    g.YorumAyiraclar = true;
    return g;
}

// The text of the rule that starts with `bas` (up to its line end).
QString Kural(const QString &stil, const QString &bas)
{
    // Finds the first match anywhere in the text, not just at a line start, so `bas` must be
    // specific enough. A rule that is absent gives an empty string.
    const qsizetype i = stil.indexOf(bas);
    if (i < 0)
        return QString();
    return stil.mid(i, stil.indexOf("\r\n", i) - i);
}

}   // namespace

// Byte for byte: the text is a wire format and a file.
TEST(StilMetni, AltinMetinler)
{
    struct T {
        const char *dosya;
        TStilGirdi girdi;
        bool motor;
    };
    const std::vector<T> tablo = {
        {"test_StilMetni_varsayilan_editor.css", TStilGirdi(), false},
        {"test_StilMetni_varsayilan_motor.css", TStilGirdi(), true},
        {"test_StilMetni_hepsi_editor.css", Hepsi(), false},
        {"test_StilMetni_hepsi_motor.css", Hepsi(), true},
    };
    for (const T &t : tablo) {
        const QByteArray beklenen = Oku(t.dosya);
        ASSERT_FALSE(beklenen.isEmpty()) << t.dosya;
        // Compared as UTF-8 bytes, so line ends and spaces count as much as the rules themselves.
        EXPECT_EQ(StilMetniOlustur(t.girdi, t.motor).toUtf8().toStdString(), beklenen.toStdString()) << t.dosya;
    }
}

TEST(StilMetni, SatirAraligi)
{
    // An empty spacing and 1.0 both mean that no line height is written for the page's rules.
    for (const char *a : {"", "1.0"}) {
        TStilGirdi g;
        g.SatirAralik = a;
        // Only the zero-size caption marker has a line height of its own.
        EXPECT_EQ(StilMetniOlustur(g, false).count("line-height"), 1) << a;
    }
    TStilGirdi g;
    g.SatirAralik = "1.5";
    const QString s = StilMetniOlustur(g, true);
    // Five matches and five named rules below: together they show that no further rule takes the
    // spacing.
    EXPECT_EQ(s.count("line-height: 1.5;"), 5);
    for (const char *kural : {"body {", "h1 {", "storyPresenter {", "p {", "span {"})
        EXPECT_TRUE(Kural(s, kural).contains("line-height: 1.5;")) << kural;
    EXPECT_FALSE(Kural(s, "br {").contains("line-height"));
}

TEST(StilMetni, BaslikOlcekVeBosluk)
{
    // Sizes from 40 to 120 are kept, both ends included. Anything outside becomes 100 rather than
    // the nearest limit: 39, 121 and -5 all give 100%.
    const std::vector<std::pair<int, const char *>> olcek = {{39, "100"},  {40, "40"},   {100, "100"},
                                                             {120, "120"}, {121, "100"}, {-5, "100"}};
    for (const auto &[oran, yazi] : olcek) {
        TStilGirdi g;
        g.BaslikOran = oran;
        EXPECT_TRUE(Kural(StilMetniOlustur(g, false), "h1 {").contains(QString("  font-size: %1%;").arg(yazi))) << oran;
    }
    // The setting is a choice, not a measure: 1 writes zero margins, while 0 and 3 write no
    // margins at all. For 2 and 4 the bottom margin is half the top one, as in 1.5em and 0.75em.
    const std::vector<std::pair<int, const char *>> bosluk = {{0, ""},
                                                              {1, " margin-top: 0.0em; margin-bottom: 0.0em; "},
                                                              {2, " margin-top: 0.5em; margin-bottom: 0.25em; "},
                                                              {3, ""},
                                                              {4, " margin-top: 1.5em; margin-bottom: 0.75em; "}};
    for (const auto &[b, yazi] : bosluk) {
        TStilGirdi g;
        g.BasBosluk = b;
        // The rule's start is joined directly to the font size, so an empty entry also proves that
        // no margin stands between them.
        EXPECT_TRUE(Kural(StilMetniOlustur(g, false), "h1 {").startsWith(QString("h1 { ") + yazi + "  font-size")) << b;
    }
}

TEST(StilMetni, Renkler)
{
    // Automatic header colours: inverse video of the page.
    TStilGirdi g;
    g.SayfaZemin = 0xFF000000;
    g.SayfaYazi = 0xFFFFFFFF;
    g.BaslikRenk = 0xFF123456;
    g.BaslikRenk2 = 0xFF654321;
    // The page's white text becomes the header background and its black background the header
    // text; the two header colours set above must not appear.
    EXPECT_TRUE(Kural(StilMetniOlustur(g, false), "h1 {").contains("  background-color: #FFFFFF;   color: #000000; "));
    g.BaslikRenkOto = false;
    // With automatic colours off, BaslikRenk is the text and BaslikRenk2 the background.
    EXPECT_TRUE(Kural(StilMetniOlustur(g, false), "h1 {").contains("  background-color: #654321;   color: #123456; "));

    // Page-number colour: 0.6 background + 0.4 text per channel, red and blue not swapped.
    struct T {
        TStilRenk zemin, yazi;
        const char *pn;
    };
    // White on black gives 0.4 * 255 = 102, which is 66 in hex. Blue on red gives 0.6 * 255 = 153
    // (99) for red and 102 (66) for blue; swapped channels would give #660099. In the third row
    // 0.6, 1.2 and 1.8 become 1, 1 and 2, so the result is rounded, not cut. The last row has zero
    // alpha and still gives full white.
    for (const T &t : std::vector<T>{{0xFF000000, 0xFFFFFFFF, "#666666"},
                                     {0xFFFF0000, 0xFF0000FF, "#990066"},
                                     {0xFF010203, 0xFF000000, "#010102"},
                                     {0x00FFFFFF, 0x00FFFFFF, "#FFFFFF"}}) {
        TStilGirdi p;
        p.SayfaZemin = t.zemin;
        p.SayfaYazi = t.yazi;
        EXPECT_EQ(Kural(StilMetniOlustur(p, false), "pagenum {"), QString("pagenum {   color: %1; }").arg(t.pn))
            << t.pn;
    }
}

TEST(StilMetni, Varyantlar)
{
    // Both texts come from the same default input, so the differences checked here are due to the
    // variant flag alone.
    const QString motor = StilMetniOlustur(TStilGirdi(), true);
    const QString editor = StilMetniOlustur(TStilGirdi(), false);
    EXPECT_TRUE(motor.contains("[disabled]{display: none;}\r\n"));
    EXPECT_TRUE(motor.contains(".bookmark {display: none;}\r\n"));
    EXPECT_TRUE(motor.contains(".bookmark.type-bookmark::before {display: none;}\r\n"));
    EXPECT_FALSE(motor.contains(QString::fromUcs4(U"\U0001F6A9", 1)));
    EXPECT_TRUE(editor.contains("[disabled]{ opacity:0.66; color:#808080; }"));
    EXPECT_TRUE(editor.contains("inline-block;   user-select: none;"));
    // The flag is one character outside the BMP: a surrogate pair here, 4 bytes in UTF-8.
    EXPECT_TRUE(editor.toUtf8().contains("content: \"\xF0\x9F\x9A\xA9\"; } "));
}

TEST(StilMetni, Geridonusler)
{
    TStilGirdi g;
    g.Font = "";
    g.OzelMarjin = false;
    g.Marjin = 300;
    const QString s = StilMetniOlustur(g, false);
    // An empty font name must not leave an empty declaration, so a fixed font list is written
    // instead.
    EXPECT_TRUE(s.contains("  font-family: Arial, Helvetica, Sans-serif; "));
    EXPECT_TRUE(s.contains("margin-left:8px; margin-right:8px;"));
    EXPECT_FALSE(s.contains("direction"));
    g.RtlAktif = true;
    const QString r = StilMetniOlustur(g, false);
    EXPECT_TRUE(Kural(r, "html {").contains("  direction: rtl; "));
    // Right-to-left is written in both the html and the body rule, and in body it comes before the
    // background.
    EXPECT_TRUE(Kural(r, "body {").startsWith("body {  direction: rtl;   background"));
}

// Texts from the settings files cannot end a rule and open another one.
TEST(StilMetni, AyarMetinleriKuralBozamaz)
{
    // The number of opening braces in the default text is the measure: a setting that managed to
    // open a rule of its own would raise it.
    const int kume = StilMetniOlustur(TStilGirdi(), true).count('{');
    struct T {
        const char *ad;
        void (*ayarla)(TStilGirdi &);
        const char *icermeli;
    };
    // Semicolons, braces and line breaks are dropped from font, alignment and line spacing and the
    // rest is kept, so 2;}x{ becomes 2x. The paragraph gap is treated as a number: 0,5 with a
    // comma gives 0.1em, not 0.5em.
    const std::vector<T> tablo = {
        {"font", [](TStilGirdi &g) { g.Font = "Arial;} body{display:none"; }, "font-family: Arial bodydisplay:none; "},
        {"paragraph gap", [](TStilGirdi &g) { g.ParaBosluk = "0.1em;} p{display:none"; }, "margin-top: 0.1em;"},
        {"paragraph gap with a comma", [](TStilGirdi &g) { g.ParaBosluk = "0,5"; }, "margin-top: 0.1em;"},
        {"alignment", [](TStilGirdi &g) { g.Hizalama = "left;}\r\nh1{color:red"; }, "text-align:lefth1color:red;"},
        {"line spacing", [](TStilGirdi &g) { g.SatirAralik = "2;}x{"; }, "  line-height: 2x;"},
    };
    for (const T &t : tablo) {
        TStilGirdi g;
        t.ayarla(g);
        const QString s = StilMetniOlustur(g, true);
        EXPECT_EQ(s.count('{'), kume) << t.ad;
        EXPECT_TRUE(s.contains(t.icermeli)) << t.ad << ": " << s.toStdString();
    }
    TStilGirdi g;
    g.ParaBosluk = "0.25";
    EXPECT_TRUE(StilMetniOlustur(g, true).contains("margin-top: 0.25em;"));
}

TEST(StilMetni, AyardanGirdi)
{
    TAyar a;
    a.AktifProfil.Editor_DefaultFont = "DejaVu Sans";
    a.AktifProfil.Editor_DefaultFontBold = true;
    a.AktifProfil.Editor_DefaultFontSize = 90;
    a.AktifProfil.Editor_DefaultFontAlign = "right";
    a.Editor_BaslikOran = 60;
    a.Editor_BasBosluk = 4;
    a.Editor_ParaBosluk = "0.2";
    a.Editor_DefaultMarjin = 40;
    a.Editor_BaslikRenkOto = false;
    a.Editor_BaslikRenk = 0xFF010101;
    a.Editor_BaslikRenk2 = 0xFF020202;
    a.Mos_HaberciGoster = false;
    a.Mos_YorumAyiraclar = true;
    a.INews_CCRenkli = false;
    TStilGirdi g;
    g.SatirAralik = "2.0";
    g.OzelMarjin = true;
    // Fills the struct it is given instead of returning a new one, so fields set beforehand can
    // survive the call.
    StilGirdiAyardan(a, g);
    EXPECT_EQ(g.SatirAralik, "2.0");   // window values stay
    const QString s = StilMetniOlustur(g, false);
    // The settings are followed into the text: a header gap of 4 becomes 1.5em, the size 60 lies
    // within 40 to 120 and is kept, and hiding the presenter gives display: none.
    for (const char *parca :
         {"font-family: DejaVu Sans; text-align:right;font-weight: bold;", "  font-size: 90px;", "  font-size: 60%;",
          " margin-top: 1.5em;", "margin-left:40px; margin-right:40px;", "p { margin-top: 0.2em;",
          "  background-color: #020202;   color: #010101; ", "  display: none;   background-color: red;",
          "p[type=\"comment\"], comment, pi{  color: #EC1C24;   background-color: #C3C3C3; }"})
        EXPECT_TRUE(s.contains(parca)) << parca;
    EXPECT_FALSE(s.contains("cadetblue"));
}
