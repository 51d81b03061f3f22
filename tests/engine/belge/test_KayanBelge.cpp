// Page renderer: the engine style sheet applied, hidden content gone, headers,
// marker, page window and position keeping.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QUrl>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <malloc.h>
#include <unistd.h>

#include "engine/belge/KayanYardimci.h"
#include "support/Bekle.h"

namespace {

struct TSayfaStil {
    QString Zemin = "#000000";
    QString Yazi = "#FFFFFF";
    int Boyut = 40;
    int BaslikOran = 100;
    QString BaslikZemin = "#FFFFFF";   // automatic header colours: inverse video
    QString BaslikYazi = "#000000";
    bool Haberci = false;
};

// The engine variant of the script style sheet, as the Studio sends it.
QString MotorStil(const TSayfaStil &s = {})
{
    const QString crlf = "\r\n";
    QString r;
    r += "html {  background: " + s.Zemin + ";} " + crlf;
    r += "body {  background: " + s.Zemin + ";  background-color: " + s.Zemin + ";  color: " + s.Yazi
         + ";margin-left:8px; margin-right:8px;  font-size: " + QString::number(s.Boyut)
         + "px;  font-family: Arial, Helvetica, Sans-serif; } " + crlf;
    r += "td, th {  resize: horizontal;} " + crlf;
    r += "hr {  border: none;  height: 50px;  color: gray;  background-color: gray; } " + crlf;
    r += "h1 {   font-size: " + QString::number(s.BaslikOran) + "%;  background-color: " + s.BaslikZemin
         + ";   color: " + s.BaslikYazi + ";   padding: 10px 10px;}" + crlf;
    r += " h1:empty { display: block !important; } ";
    r += QString("storyPresenter {display: inline-block; vertical-align: baseline; ")
         + (s.Haberci ? "" : "  display: none; ") + "  background-color: red;   color: white; }" + crlf;
    r += "p { margin-top: 0.1em; margin-bottom: 0.1em;}" + crlf;
    r += "span {  display: inline;   vertical-align: baseline; }" + crlf;
    r += "br { display: block; margin-top: 0.1em; margin-bottom: 0.1em;}" + crlf;
    r += "storyItem {  color: DodgerBlue; }" + crlf;
    r += "[disabled]{display: none;}" + crlf;
    r += "hidden, .hidden {  display: none; }" + crlf;
    r += ".bookmark {display: none;}" + crlf;
    r += ".bookmark.type-bookmark::before {display: none;}" + crlf;
    r += "pagenum {   color: #666666; }" + crlf;
    r += "ccpointer {   display: inline;   overflow: hidden;   visibility: hidden;   width: 0px;   height: 0px; }"
         + crlf;
    return r;
}

// The face the engine draws the sheet's families in, at that pixel size, as its
// writer sets a run's font: positions are checked against its metrics, so any
// installed sans face will do.
QFontMetricsF MotorMetrik(int piksel, bool kalin = false)
{
    QTextCharFormat f;
    f.setProperty(QTextFormat::FontPixelSize, piksel);
    f.setFontFamilies(QStringList{"Arial", "Helvetica", "Sans-serif"});
    f.setFontWeight(kalin ? QFont::Bold : QFont::Normal);
    return QFontMetricsF(f.font());
}

QString Hikaye(const QString &kod, const QString &baslik, int paragraf, const QString &ek = {})
{
    QString r = "<h1 id=\"" + kod + "\">" + baslik + "</h1>" + ek;
    for (int i = 0; i < paragraf; ++i)
        r += "<p>Paragraph " + QString::number(i) + " of " + baslik + " with enough words to fill a line.</p>";
    return r;
}

constexpr int Genislik = 800;

class KayanBelgeTest : public ::testing::Test {
protected:
    std::unique_ptr<TKayanBelgeYonetim> belge;

    void Kur(int P = 2048) { belge = std::make_unique<TKayanBelgeYonetim>(P); }

    void Uygula(const QString &html, const QString &stil = MotorStil())
    {
        belge->BelgeMetinUygula(html);
        belge->BelgeStilUygula(stil);
        belge->CerceveHazirla(Genislik);
        belge->DoBelgeDegisti();
    }
    void Gor(double y, double h = 1080)
    {
        belge->SetGorunenYuk(h);
        if (belge->SetGorunenAlan(-y, h - y))
            belge->AktifOlmayanResimleriSil();
        belge->SetKayanBlokY(y);
    }
    bool Hazir()
    {
        return bekle([&] { return belge->AktifSayfalarHazir(); }, 10000);
    }

    static int RenkSay(const QImage &im, QRgb renk, int tolerans = 0)
    {
        int n = 0;
        for (int y = 0; y < im.height(); ++y) {
            const QRgb *s = reinterpret_cast<const QRgb *>(im.constScanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                const QRgb p = s[x];
                if (qAlpha(p) == 255 && std::abs(qRed(p) - qRed(renk)) <= tolerans
                    && std::abs(qGreen(p) - qGreen(renk)) <= tolerans && std::abs(qBlue(p) - qBlue(renk)) <= tolerans)
                    ++n;
            }
        }
        return n;
    }
    QImage Sayfa(int k) { return belge->SayfaResim(k).convertToFormat(QImage::Format_ARGB32); }
};

TEST_F(KayanBelgeTest, HiddenContentLeavesNoHeightAndNoPixels)
{
    Kur();
    const QString temel = Hikaye("aaaa1", "One", 2) + Hikaye("aaaa3", "Three", 2);
    Uygula(temel);
    const double temelYuk = belge->KayanBlokYuk();
    ASSERT_GT(temelYuk, 100);

    // every way the script hides something, with a red that must never reach air
    const QString kirmizi = "<span style=\"color:#FF0000; background-color:#FF0000\">SECRET SECRET</span>";
    struct TDurum {
        const char *ad;
        QString html;
    };
    const std::vector<TDurum> durumlar = {
        {"hidden story", Hikaye("aaaa1", "One", 2) + "<h1 id=\"aaaa2\" disabled>Two</h1><p disabled>" + kirmizi
                             + "</p><p disabled>" + kirmizi + "</p>" + Hikaye("aaaa3", "Three", 2)},
        {"bookmark",
         Hikaye("aaaa1", "One", 2)
                 .replace("Paragraph 0", "Paragraph <span class=\"bookmark type-bookmark\" contenteditable=\"false\">"
                                             + kirmizi + "</span>0")
             + Hikaye("aaaa3", "Three", 2)},
        {"hidden element",
         Hikaye("aaaa1", "One", 2) + "<hidden><p>" + kirmizi + "</p></hidden>" + Hikaye("aaaa3", "Three", 2)},
        {"hidden class", Hikaye("aaaa1", "One", 2) + "<div class=\"x hidden\"><p>" + kirmizi + "</p></div>"
                             + Hikaye("aaaa3", "Three", 2)},
        {"presenter line", "<h1 id=\"aaaa1\">One</h1><storyPresenter>" + kirmizi + "</storyPresenter>"
                               + Hikaye("aaaa1", "One", 2).mid(QString("<h1 id=\"aaaa1\">One</h1>").size())
                               + Hikaye("aaaa3", "Three", 2)},
        {"marker", Hikaye("aaaa1", "One", 2).replace("Paragraph 1", "Paragraph <promptercursor/>1")
                       + Hikaye("aaaa3", "Three", 2)},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Uygula(d.html);
        EXPECT_DOUBLE_EQ(belge->KayanBlokYuk(), temelYuk);
        Gor(0);
        ASSERT_TRUE(Hazir());
        EXPECT_EQ(RenkSay(Sayfa(0), qRgb(255, 0, 0), 40), 0);
        ASSERT_EQ(belge->Basliklar().size(), 2);
        EXPECT_EQ(belge->Basliklar()[1].Kod, "aaaa3");
    }
    // the presenter line shows when the sheet lets it
    TSayfaStil goster;
    goster.Haberci = true;
    Uygula(durumlar[4].html, MotorStil(goster));
    EXPECT_GT(belge->KayanBlokYuk(), temelYuk);
}

TEST_F(KayanBelgeTest, StyleColoursAndHeaderScaleReachThePixels)
{
    Kur();
    TSayfaStil s;
    s.Yazi = "#00FF00";
    s.BaslikZemin = "#0000FF";
    s.BaslikYazi = "#FFFF00";
    Uygula(Hikaye("k001", "Alpha", 3) + Hikaye("k002", "Beta", 1), MotorStil(s));
    Gor(0);
    ASSERT_TRUE(Hazir());
    const QImage im = Sayfa(0);
    EXPECT_GT(RenkSay(im, qRgb(0, 255, 0)), 200);                           // body text
    EXPECT_GT(RenkSay(im, qRgb(0, 0, 255)), 5000);                          // header background band
    EXPECT_GT(RenkSay(im, qRgb(255, 255, 0)), 100);                         // header text
    EXPECT_GT(RenkSay(im, qRgb(128, 128, 128), 2), (Genislik - 16) * 45);   // 50-px closing rule

    // the header band starts at the header's position and is padded around the text
    const int y0 = belge->Basliklar()[0].Konum + belge->BelgeUstKonum();   // row in the page
    EXPECT_EQ(qBlue(im.pixel(Genislik / 2, y0 + 2)), 255);
    EXPECT_EQ(qBlue(im.pixel(Genislik / 2, y0 - 2)), 0);
    // it spans the column inside the body margins of 8 px
    EXPECT_EQ(qBlue(im.pixel(9, y0 + 2)), 255);
    EXPECT_EQ(qBlue(im.pixel(Genislik - 9, y0 + 2)), 255);
    EXPECT_EQ(qAlpha(im.pixel(6, y0 + 2)), 0);
    EXPECT_EQ(qAlpha(im.pixel(Genislik - 6, y0 + 2)), 0);
    // a script that opens with a header: its margin collapses with the body's as in a browser
    EXPECT_EQ(belge->Basliklar()[0].Konum, 27);

    // header scale 40 % against 120 %: the second story moves by the header height difference
    std::vector<int> konum;
    for (int oran : {40, 120}) {
        s.BaslikOran = oran;
        Uygula(Hikaye("k001", "Alpha", 3) + Hikaye("k002", "Beta", 1), MotorStil(s));
        konum.push_back(belge->Basliklar()[1].Konum - belge->Basliklar()[0].Konum);
    }
    // 40 % of 40 px against 120 %: a header line of 48 px instead of 16 px, and
    // margins that grow with it (positions and line heights are whole pixels)
    EXPECT_GE(konum[1] - konum[0], MotorMetrik(48, true).lineSpacing() - MotorMetrik(16, true).lineSpacing() - 2);
    // body font size scales the text
    s.BaslikOran = 100;
    s.Boyut = 20;
    Uygula(Hikaye("k001", "Alpha", 3), MotorStil(s));
    const double kucuk = belge->KayanBlokYuk();
    s.Boyut = 60;
    Uygula(Hikaye("k001", "Alpha", 3), MotorStil(s));
    EXPECT_GT(belge->KayanBlokYuk(), kucuk * 2);
}

TEST_F(KayanBelgeTest, HeaderIndexAndLookups)
{
    Kur();
    Uygula("<p id=\"intro\">Before any story.</p>" + Hikaye("s001", "One", 3)
           + "<div><h1 id=\"s002\">Nested <b>two</b></h1></div><p>x</p>"
           + Hikaye("s003", "Three", 3).replace("Paragraph 2", "<promptercursor/>Paragraph 2"));
    const auto &b = belge->Basliklar();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].Kod, "s001");
    EXPECT_EQ(b[1].Kod, "s002");
    EXPECT_EQ(b[2].Kod, "s003");
    EXPECT_GT(b[0].Konum, 0);
    EXPECT_LT(b[0].Konum, b[1].Konum);
    EXPECT_LT(b[1].Konum, b[2].Konum);

    EXPECT_EQ(belge->BaslikKonumBul("s002"), b[1].Konum);
    EXPECT_EQ(belge->BaslikBul("s003").Konum, b[2].Konum);
    EXPECT_EQ(belge->BaslikKonumBul("intro"), 8);   // a p id is found too (below the body margin)
    EXPECT_TRUE(belge->BaslikBul("intro").Bos());   // but it is no header
    EXPECT_EQ(belge->BaslikKonumBul("S001"), -1);   // ids are case-sensitive
    EXPECT_EQ(belge->BaslikKonumBul("none"), -1);

    EXPECT_EQ(belge->KonumOncekiBaslik(b[1].Konum), b[0].Konum);
    EXPECT_EQ(belge->KonumOncekiBaslik(b[0].Konum), -1);
    EXPECT_EQ(belge->KonumSonrakiBaslik(b[1].Konum), b[2].Konum);
    EXPECT_EQ(belge->KonumSonrakiBaslik(b[2].Konum), -1);

    // the marker lies in story three at its third paragraph: below the header's
    // padded line and two paragraphs of a line or more
    const double imlec = belge->KonumImlec();
    EXPECT_GE(imlec, b[2].Konum + 2 * 10 + MotorMetrik(40, true).lineSpacing() + 2 * MotorMetrik(40).lineSpacing() - 1);
    EXPECT_LT(imlec, belge->KayanBlokYuk());

    // the current story: first header inside the frame, else the one above
    struct TGor {
        double y;
        QString kod;
    };
    const std::vector<TGor> gorunen = {
        {0, "s001"}, {-(b[1].Konum - 10.0), "s002"}, {-(b[1].Konum + 5.0), "s003"},   // s003 is inside the frame
    };
    for (const auto &g : gorunen) {
        Gor(g.y, 200);
        EXPECT_EQ(belge->KonumGorunenBaslikGetir().Kod, g.kod) << g.y;
    }
    Gor(-(belge->KayanBlokYuk() - 10), 5);   // below the last header
    EXPECT_EQ(belge->KonumGorunenBaslikGetir().Kod, "s003");

    // no headers, no marker
    Uygula("<p>Just text.</p>");
    EXPECT_TRUE(belge->Basliklar().isEmpty());
    EXPECT_EQ(belge->KonumOncekiBaslik(100), -1);
    EXPECT_EQ(belge->KonumSonrakiBaslik(0), -1);
    EXPECT_TRUE(belge->KonumGorunenBaslikGetir().Bos());
    EXPECT_EQ(belge->KonumImlec(), -1);
}

TEST_F(KayanBelgeTest, StartTextIsReplacedByAnEmptyScript)
{
    Kur();
    // the start text is on screen only: a fresh engine's script and style are empty
    EXPECT_TRUE(belge->BelgeMetin().isEmpty());
    EXPECT_TRUE(belge->BelgeStil().isEmpty());
    belge->CerceveHazirla(Genislik);
    belge->DoBelgeDegisti();
    const double baslangic = belge->KayanBlokYuk();
    EXPECT_GT(baslangic, 40);
    // "ICERIK SIL": only the closing rule is left, and still one page
    belge->BelgeMetinUygula("");
    belge->DoBelgeDegisti();
    EXPECT_EQ(belge->BelgeBoyut(), 0);
    EXPECT_GE(belge->ToplamSayfalar(), 1);
    Gor(0);
    ASSERT_TRUE(Hazir());
    const QImage im = Sayfa(0);
    // no text: only the grey rule is opaque
    int opak = 0, gri = RenkSay(im, qRgb(128, 128, 128), 2);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            opak += qAlpha(im.pixel(x, y)) == 255;
    EXPECT_GT(gri, 0);
    EXPECT_EQ(opak, gri);
}

// Lists and tables from a word processor: the cells side by side at their widths,
// the markers drawn left of their items, nested ones further in.
TEST_F(KayanBelgeTest, ListsAndTablesGoOnAirAsListsAndTables)
{
    Kur();
    const QString html =
        "<p>Before</p>"
        "<table style=\"width:100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
        "<td width=\"20%\" style=\"color:#FF0000\">Left cell text</td>"
        "<td width=\"50%\" style=\"color:#00FF00\">Middle</td>"
        "<td width=\"30%\" style=\"color:#0000FF\">Right</td></tr></table>"
        "<ul><li style=\"color:#FF00FF\">Item one<ul><li style=\"color:#00FFFF\">Nested item</li></ul></li></ul>"
        "<ol><li style=\"color:#FFFF00\">First</li><li style=\"color:#FFFF00\">Second</li></ol>";
    Uygula(html);
    Gor(0);
    ASSERT_TRUE(Hazir());
    const QImage im = Sayfa(0);
    struct TAlan {
        int x0 = INT_MAX, x1 = -1, y0 = INT_MAX, y1 = -1;
        bool Bos() const { return x1 < 0; }
    };
    const auto alan = [&](QRgb renk) {
        TAlan a;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb p = im.pixel(x, y);
                if (qAlpha(p) == 255 && std::abs(qRed(p) - qRed(renk)) < 8 && std::abs(qGreen(p) - qGreen(renk)) < 8
                    && std::abs(qBlue(p) - qBlue(renk)) < 8) {
                    a.x0 = std::min(a.x0, x);
                    a.x1 = std::max(a.x1, x);
                    a.y0 = std::min(a.y0, y);
                    a.y1 = std::max(a.y1, y);
                }
            }
        return a;
    };
    // ink of any colour in columns [x0, x1) of rows [y0, y1]
    const auto murekkep = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y <= y1 && y < im.height(); ++y)
            for (int x = std::max(0, x0); x < x1 && x < im.width(); ++x)
                n += qAlpha(im.pixel(x, y)) > 128;
        return n;
    };

    // three cells on the same rows, each starting where its column does (784 px inside the body margins)
    const TAlan sol = alan(qRgb(255, 0, 0)), orta = alan(qRgb(0, 255, 0)), sag = alan(qRgb(0, 0, 255));
    ASSERT_FALSE(sol.Bos() || orta.Bos() || sag.Bos());
    EXPECT_LT(sol.x1, orta.x0);
    EXPECT_LT(orta.x1, sag.x0);
    EXPECT_LT(std::max({sol.y0, orta.y0, sag.y0}), std::min({sol.y1, orta.y1, sag.y1}));   // side by side
    const double sutun = Genislik - 16;
    const QFontMetricsF metin = MotorMetrik(40);
    EXPECT_NEAR(sol.x0, 8, 6);
    EXPECT_NEAR(orta.x0, 8 + 0.2 * sutun, 10);
    EXPECT_NEAR(sag.x0, 8 + 0.7 * sutun, 10);
    // the left cell's text wraps inside its 20 % column: its ink reaches from a
    // letter's top on the first line (x-height or more) to the baseline a line
    // further down at least (fully inked pixels only: a pixel less at each edge)
    EXPECT_LT(sol.x1, 8 + 0.2 * sutun);
    EXPECT_GE(sol.y1 - sol.y0, metin.lineSpacing() + metin.xHeight() - 2);

    // bullets: ink left of the item text, inside the list's padding; the nested list further in
    const TAlan bir = alan(qRgb(255, 0, 255)), ic = alan(qRgb(0, 255, 255));
    ASSERT_FALSE(bir.Bos() || ic.Bos());
    EXPECT_GT(ic.y0, bir.y1 - 5);
    const int birMetin = 8 + 40, icMetin = birMetin + 40;           // each list's padding
    EXPECT_GT(murekkep(birMetin, Genislik, bir.y0, bir.y1), 100);   // the item text
    EXPECT_GT(murekkep(0, birMetin - 2, bir.y0, bir.y1), 10);       // its bullet, left of it
    EXPECT_GT(murekkep(icMetin, Genislik, ic.y0, ic.y1), 100);
    EXPECT_GT(murekkep(birMetin, icMetin - 2, ic.y0, ic.y1), 10);   // the nested bullet, further in
    EXPECT_EQ(murekkep(0, birMetin - 2, ic.y0, ic.y1), 0);
    // numbers: each of the two items has its own marker left of its text
    const TAlan sayi = alan(qRgb(255, 255, 0));
    ASSERT_FALSE(sayi.Bos());
    const int orta2 = (sayi.y0 + sayi.y1) / 2;
    EXPECT_GT(murekkep(0, birMetin - 2, sayi.y0, orta2), 10);
    EXPECT_GT(murekkep(0, birMetin - 2, orta2, sayi.y1), 10);
}

// A long script is laid out and drawn in pieces: every page matches one document
// drawn whole, across the cuts between the pieces.
TEST_F(KayanBelgeTest, LongScriptPagesMatchOneDocument)
{
    Kur(2048);
    TSayfaStil st;
    st.Boyut = 16;
    const QString stil = MotorStil(st);
    QString html;
    for (int i = 0; html.size() < 320000; ++i)
        html += Hikaye(
            QString("k%1").arg(i), QString("Story %1").arg(i), 5,
            i % 11 == 5 ? "<ol><li>one</li><li>two</li></ol><table border=\"1\"><tr><td>a</td><td>b</td></tr></table>"
                        : "");
    Uygula(html, stil);
    // the same script as one document, drawn as the page thread draws a page
    TCssUyarlayici u;
    u.StilAyarla(stil);
    const TUyarlanmisBelge a = u.Uyarla(html + "\r\n<hr>\r\n", Genislik);
    TKayanMetinBelge tek;
    TCssUyarlayici::BelgeKur(tek, a, Genislik);
    ASSERT_EQ(belge->KayanBlokYuk(), tek.documentLayout()->documentSize().height());
    const auto kutular = TCssUyarlayici::KutulariBul(tek, a);
    const int P = belge->SayfaYuk();
    for (int k = 0; k < belge->ToplamSayfalar(); ++k) {
        SCOPED_TRACE(k);
        Gor(-double(k) * P, P);
        ASSERT_TRUE(Hazir());
        const QImage im = Sayfa(k);
        QImage beklenen(im.size(), QImage::Format_ARGB32);
        for (int ust = 0; ust < im.height(); ust += TKayanBelgeYonetim::ParcaYuk) {
            const int h = std::min(TKayanBelgeYonetim::ParcaYuk, im.height() - ust);
            const double y0 = double(k) * P + ust;
            QImage serit(Genislik, h, QImage::Format_ARGB32_Premultiplied);
            serit.fill(Qt::transparent);
            QPainter p(&serit);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(0, -y0);
            const QRectF bant(0, y0, Genislik, h);
            for (const auto &b : kutular)
                if (b.first.intersects(bant))
                    p.fillRect(b.first, b.second);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = bant;
            ctx.palette.setColor(QPalette::Text, Qt::black);
            tek.documentLayout()->draw(&p, ctx);
            p.end();
            const QImage s32 = serit.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y)
                std::copy_n(s32.constScanLine(y), s32.bytesPerLine(), beklenen.scanLine(ust + y));
        }
        // the same pixels; a table rule drawn at a fractional row may shade its edge rows
        // differently, a misplaced piece moves whole lines of text
        int fark = 0;
        for (int y = 0; y < im.height(); ++y) {
            const QRgb *x1 = reinterpret_cast<const QRgb *>(im.constScanLine(y));
            const QRgb *x2 = reinterpret_cast<const QRgb *>(beklenen.constScanLine(y));
            for (int x = 0; x < im.width(); ++x)
                fark += x1[x] != x2[x];
        }
        EXPECT_LT(fark, 4 * Genislik) << "page " << k;
    }
}

TEST_F(KayanBelgeTest, PageWindowFollowsTheBandAndBoundsMemory)
{
    Kur(512);
    QString html;
    for (int i = 0; i < 30; ++i)
        html += Hikaye(QString("k%1xx").arg(i), "Story", 4);
    Uygula(html);
    const double H = belge->KayanBlokYuk();
    const int P = belge->SayfaYuk();
    ASSERT_EQ(belge->ToplamSayfalar(), int(std::ceil(H / P)));
    ASSERT_GE(belge->ToplamSayfalar(), 8);

    const double bant = 700;
    const qint64 sayfaBayt = qint64(Genislik) * P * 4;
    for (double y = 0; y > -(H - bant); y -= 173) {
        Gor(y, bant);
        ASSERT_TRUE(Hazir());
        const int bas = int(std::floor(-y / P));
        const int son = int(std::ceil((-y + bant) / P)) - 1;
        EXPECT_EQ(belge->AktifSayfaBas(), std::max(0, bas - 1));
        EXPECT_EQ(belge->AktifSayfaSon(), std::min(belge->ToplamSayfalar() - 1, son + 1));
        // exactly the active window holds images
        QSet<int> sayfalar;
        for (const auto &p : belge->SayfaResimleri()) {
            EXPECT_GE(p.Sayfa, belge->AktifSayfaBas());
            EXPECT_LE(p.Sayfa, belge->AktifSayfaSon());
            EXPECT_LE(p.Resim.height(), TKayanBelgeYonetim::ParcaYuk);
            sayfalar.insert(p.Sayfa);
        }
        // the visible pages and one more on each side
        const int gorunen = int(std::ceil(bant / P)) + 1;
        EXPECT_LE(belge->SayfaBellek(), (gorunen + 2) * sayfaBayt);
        EXPECT_LE(sayfalar.size(), gorunen + 2);
    }
    // back to the top: the first page is made again
    Gor(0, bant);
    ASSERT_TRUE(Hazir());
    EXPECT_FALSE(belge->SayfaResim(0).isNull());
    // the last page is cut to the document's end
    Gor(-(H - 10), 10);
    ASSERT_TRUE(Hazir());
    const int son = belge->ToplamSayfalar() - 1;
    EXPECT_EQ(belge->SayfaResim(son).height(), int(std::ceil(H - double(son) * P)));

    // applying the same script, style and width again keeps the layout and its pages
    const int nesil = belge->Nesil();
    const qint64 bellek = belge->SayfaBellek();
    Uygula(html);
    EXPECT_EQ(belge->Nesil(), nesil);
    EXPECT_TRUE(belge->AktifSayfalarHazir());
    EXPECT_EQ(belge->SayfaBellek(), bellek);
    belge->CerceveHazirla(Genislik / 2);   // a new column width lays it out again
    belge->DoBelgeDegisti();
    EXPECT_GT(belge->Nesil(), nesil);
    EXPECT_GT(belge->KayanBlokYuk(), H);

    // a shorter script leaves no page of the old one, also below its end
    Uygula(Hikaye("kisa", "Short", 1));
    ASSERT_TRUE(Hazir());
    for (const auto &p : belge->SayfaResimleri())
        EXPECT_LT(p.Sayfa, belge->ToplamSayfalar());
    EXPECT_EQ(belge->ToplamSayfalar(), 1);
}

// A script cleared or replaced gives back the memory it held: the layouts of
// every thread, and the heap pages they freed.
TEST_F(KayanBelgeTest, AClearedScriptGivesItsMemoryBack)
{
    const auto yerlesik = [] {
        QFile f("/proc/self/statm");
        if (!f.open(QIODevice::ReadOnly))
            return 0.0;
        return f.readAll().split(' ').value(1).toLongLong() * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
    };
    Kur(8192);
    malloc_trim(0);   // what the tests before left free is not counted
    const double once = yerlesik();
    for (const QString &yeni : {QString(), Hikaye("kisa", "Short", 1)}) {
        SCOPED_TRACE(yeni.isEmpty() ? "cleared" : "replaced");
        QString html;
        for (int i = 0; i < 3000; ++i)
            html += Hikaye(QString("k%1xx").arg(i), "Story", 5);
        Uygula(html);
        Gor(0);
        ASSERT_TRUE(Hazir());
        html = QString();
        const double dolu = yerlesik();
        ASSERT_GT(dolu - once, 40) << "a script of 3000 stories takes room";
        Uygula(yeni);
        Gor(0);
        ASSERT_TRUE(Hazir());
        double simdi = 0;
        EXPECT_TRUE(bekle([&] { return (simdi = yerlesik()) - once < (dolu - once) / 3; }, 10000))
            << "before " << once << " MB, with the script " << dolu << " MB, after " << simdi << " MB";
    }
}

TEST_F(KayanBelgeTest, ReadingPositionKeptAcrossScriptAndStyleChanges)
{
    Kur();
    const QString eski = Hikaye("s001", "One", 3) + Hikaye("s002", "Two", 3) + Hikaye("s003", "Three", 3);
    Uygula(eski);
    const int k2 = belge->BaslikBul("s002").Konum;
    // story two's header 300 px below the frame top
    const int ust = belge->BelgeUstKonum();   // screen row = block top + body top + position
    Gor(300 - k2 - ust, 1080);
    const double ekranda = belge->KayanBlokY() + ust + k2;
    ASSERT_DOUBLE_EQ(ekranda, 300);

    QString ek;
    for (int i = 0; i < 6; ++i)
        ek += "<p>Inserted text line " + QString::number(i) + " before story two.</p>";
    const QString yeni = Hikaye("s001", "One", 3) + ek + Hikaye("s002", "Two", 3) + Hikaye("s003", "Three", 3);

    struct TAdim {
        const char *ad;
        QString html;
        QString stil;
        int eklenen;
        bool tasindi;
    };
    TSayfaStil buyuk;
    buyuk.Boyut = 50;
    const std::vector<TAdim> adimlar = {
        {"script", yeni, MotorStil(), 1, true},
        {"style", yeni, MotorStil(buyuk), 1, true},
        {"story removed", Hikaye("s001", "One", 3) + Hikaye("s003", "Three", 3), MotorStil(buyuk), 0, false},
    };
    for (const auto &a : adimlar) {
        SCOPED_TRACE(a.ad);
        const double onceY = belge->KayanBlokY();
        belge->KonumBaslikGoreceYakala();
        belge->BelgeMetinUygula(a.html);
        belge->KonumBaslikGoreceYakala();   // a STIL after a YAZI keeps the first capture
        belge->BelgeStilUygula(a.stil);
        belge->CerceveHazirla(Genislik);
        belge->DoBelgeDegisti();
        EXPECT_EQ(belge->KonumBaslikGoreceliGit(), a.tasindi);
        if (a.tasindi) {
            EXPECT_NEAR(belge->KayanBlokY() + belge->BelgeUstKonum() + belge->BaslikBul("s002").Konum, 300, 0.5);
            EXPECT_LT(belge->KayanBlokY(), onceY);   // text was added above: the block moved up
        } else {
            EXPECT_DOUBLE_EQ(belge->KayanBlokY(), onceY);
        }
        // the capture is used once
        EXPECT_FALSE(belge->KonumBaslikGoreceliGit());
    }
}

TEST_F(KayanBelgeTest, OnlyEmbeddedImagesAreLoaded)
{
    Kur();
    QImage kirmizi(40, 30, QImage::Format_ARGB32);
    kirmizi.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    kirmizi.save(&buf, "PNG");
    // a real file on disk that a script names: it must not be read (a folder of this
    // run's own, so parallel runs do not share or remove it)
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString dosya = klasor.filePath("red.png");
    ASSERT_TRUE(kirmizi.save(dosya));

    struct TResim {
        const char *ad;
        QString src;
        bool gorunur;
    };
    const std::vector<TResim> durumlar = {
        {"data uri", "data:image/png;base64," + QString::fromLatin1(png.toBase64()), true},
        {"file path", dosya, false},
        {"file url", QUrl::fromLocalFile(dosya).toString(), false},
        {"network", "http://127.0.0.1:9/x.png", false},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Uygula("<p>Image <img src=\"" + d.src + "\"> here</p>");
        Gor(0);
        ASSERT_TRUE(Hazir());
        EXPECT_EQ(RenkSay(Sayfa(0), qRgb(255, 0, 0), 10) >= 40 * 30, d.gorunur);
    }
}

}   // namespace

TEST_F(KayanBelgeTest, FrameGoesOnAirOnceItsStripsAreDrawn)
{
    Kur(8192);
    Gor(0, 700);
    QString html;
    for (int i = 0; i < 60; ++i)
        html += Hikaye(QString("s%1").arg(i), QString("Story %1").arg(i), 3);
    // the first time the band is drawn, the rest of its page is still on its way
    bool ilk = false, sayfaEksik = false;
    QVector<TKayanBelgeYonetim::TParcaResim> ilkParcalar;
    QObject::connect(belge.get(), &TKayanBelgeYonetim::SayfaHazir, [&] {
        if (ilk || !belge->GorunenSayfalarHazir())
            return;
        ilk = true;
        sayfaEksik = !belge->AktifSayfalarHazir();
        ilkParcalar = belge->SayfaResimleri();
    });
    Uygula(html);
    ASSERT_GT(belge->KayanBlokYuk(), 2.0 * TKayanBelgeYonetim::ParcaYuk);
    ASSERT_TRUE(Hazir());
    EXPECT_TRUE(ilk);
    EXPECT_TRUE(sayfaEksik);
    ASSERT_FALSE(ilkParcalar.isEmpty());
    // strips drawn early are the ones the whole page holds
    const auto hepsi = belge->SayfaResimleri();
    for (const auto &p : ilkParcalar) {
        const auto it = std::find_if(hepsi.cbegin(), hepsi.cend(), [&](const auto &q) { return q.Y == p.Y; });
        ASSERT_NE(it, hepsi.cend());
        EXPECT_EQ(it->Resim, p.Resim);
        EXPECT_LT(p.Y, 700);
    }
}

TEST_F(KayanBelgeTest, RebuildRunsBesideTheLayoutOnAir)
{
    Kur(2048);
    Gor(0, 700);
    QString kisa, uzun;
    for (int i = 0; i < 20; ++i)
        kisa += Hikaye(QString("s%1").arg(i), QString("Story %1").arg(i), 3);
    for (int i = 0; i < 4000; ++i)
        uzun += Hikaye(QString("s%1").arg(i), QString("Long story %1").arg(i), 4);
    Uygula(kisa);
    ASSERT_TRUE(Hazir());
    const double H = belge->KayanBlokYuk();
    const double s5 = belge->BaslikKonumBul("s5");
    ASSERT_GT(s5, 0);

    QStringList sira;
    int geldi = 0;
    QObject::connect(belge.get(), &TKayanBelgeYonetim::DuzenGeldi, [&] { ++geldi; });
    belge->BelgeMetinUygula(uzun);
    belge->BelgeDegistiBaslat([&] { sira << "apply"; });
    belge->DuzendenSonra([&] { sira << "jump"; });
    // nothing waited: positions, headers and pages are the layout on air until the new one lands
    EXPECT_TRUE(belge->DuzenBekliyor());
    EXPECT_TRUE(sira.isEmpty());
    EXPECT_EQ(belge->KayanBlokYuk(), H);
    EXPECT_EQ(belge->BaslikKonumBul("s5"), s5);
    EXPECT_EQ(belge->BaslikKonumBul("s900"), -1);
    // the page thread still draws the layout on air: scrolling on shows its pages
    Gor(-(H - 700), 700);
    ASSERT_TRUE(bekle([&] { return belge->AktifSayfalarHazir() || !belge->DuzenBekliyor(); }, 10000));
    EXPECT_TRUE(belge->DuzenBekliyor()) << "the long script landed before a strip of the short one";
    EXPECT_EQ(belge->KayanBlokYuk(), H);

    // a second change before it lands: only the latest goes on air, once, and what
    // waited runs in the order given
    belge->BelgeMetinUygula(uzun + Hikaye("son", "Last story", 2));
    belge->BelgeDegistiBaslat([&] { sira << "apply again"; });
    ASSERT_TRUE(bekle([&] { return !belge->DuzenBekliyor(); }, 60000));
    EXPECT_EQ(sira, (QStringList{"apply", "jump", "apply again"}));
    EXPECT_EQ(geldi, 1);
    EXPECT_GT(belge->KayanBlokYuk(), 50 * H);
    EXPECT_GT(belge->BaslikKonumBul("son"), belge->BaslikKonumBul("s3999"));
    EXPECT_GT(belge->BaslikKonumBul("s3999"), 0);
    // nothing changed: what waits for the layout runs at once
    belge->BelgeDegistiBaslat([&] { sira << "same"; });
    EXPECT_FALSE(belge->DuzenBekliyor());
    EXPECT_EQ(sira.last(), "same");
    ASSERT_TRUE(Hazir());

    // closing while a rebuild is under way
    belge->BelgeMetinUygula(kisa);
    belge->BelgeDegistiBaslat([&] { sira << "never"; });
    belge.reset();
    EXPECT_NE(sira.last(), "never");
}
