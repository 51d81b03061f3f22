// The CSS adapter: which rules win, what is hidden, what each run looks like.

#include <gtest/gtest.h>

#include "engine/belge/CssUyarlayici.h"
#include "engine/belge/BelgeMetin.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>
#include <limits>

namespace {

// The format of the run holding the word.
QTextCharFormat Bicim(const TUyarlanmisBelge &u, const QString &kelime)
{
    // The search runs in document order and returns the first run that contains the word anywhere
    // in its text. A test word must therefore not occur inside an earlier run, or the format
    // checked belongs to another element.
    for (const auto &b : u.Bloklar)
        for (const auto &p : b.Parcalar)
            if (p.Metin.contains(kelime))
                return p.Bicim;
    // A word found in no run gives a format without properties, so its pixel size reads as 0 and a
    // size check fails instead of crashing.
    return {};
}

// Visibility is judged by the text that survives. Metin puts "|" between blocks and keeps a block
// with no text as an empty entry, so a hidden element must leave no block behind: if the hidden
// story left one, "A|x|C|y" would show an extra "|".
TEST(CssUyarlayici, VisibilityFollowsTheCascade)
{
    // The css goes in as the engine's sheet through StilAyarla, apart from the script's html. A
    // case that tests a style block of the script therefore leaves css empty and writes the block
    // in html.
    struct TDurum {
        const char *ad;
        QString css, html, beklenen;
    };
    // Where two rules compete, weight comes before order. In "specificity beats order" the class
    // rule .v weighs 100 and the tag rule p weighs 1, so paragraph a stays visible although the
    // rule hiding p comes later. With equal weight, as in "later rule wins", the last one written
    // decides.
    const std::vector<TDurum> durumlar = {
        {"attribute", "[disabled]{display:none}", "<p>a</p><p disabled>b</p><h1 disabled>c</h1>", "a"},
        {"hidden story with loose text, whatever the sheet", "",
         "<h1 id=\"s001\">A</h1><p>x</p><h1 id=\"s002\" disabled>B</h1>loose<p disabled>c</p><h1 "
         "id=\"s003\">C</h1><p>y</p>",
         "A|x|C|y"},
        {"attribute value", "p[type=\"comment\"]{display:none}", "<p type=\"comment\">x</p><p type=\"other\">y</p>",
         "y"},
        {"class among others", ".hidden{display:none}", "<p class=\"a hidden b\">x</p><p class=\"hiddenx\">y</p>", "y"},
        {"custom element, any case", "storyPresenter{display:none}", "<p>a<storyPresenter>x</storyPresenter>b</p>",
         "ab"},
        {"element hidden by default", "", "<p>a</p><hidden>x</hidden><script>y</script><style>p{}</style>", "a"},
        {"compound class", ".bookmark.type-bookmark{display:none}",
         "<p>a<span class=\"bookmark\">b</span><span class=\"bookmark type-bookmark\">c</span></p>", "ab"},
        {"pseudo-element rule does not hide the element", ".x::before{display:none}", "<p class=\"x\">a</p>", "a"},
        {"unknown pseudo-class never matches", "p:hover{display:none}", "<p>a</p>", "a"},
        {"empty", "h1:empty{display:none}", "<h1></h1><h1>t</h1>", "t"},
        {"descendant", "div span{display:none}", "<div><p><span>x</span>y</p></div><span>z</span>", "y|z"},
        {"child", "div > span{display:none}", "<div><span>x</span><p><span>y</span></p></div>", "y"},
        {"later rule wins", "p{display:none} p{display:block}", "<p>a</p>", "a"},
        {"specificity beats order", ".v{display:block} p{display:none}", "<p class=\"v\">a</p><p>b</p>", "a"},
        {"important beats inline", "p{display:none !important}", "<p style=\"display:block\">a</p><div>b</div>", "b"},
        {"inline beats sheet", "p{display:none}", "<p style=\"display:block\">a</p>", "a"},
        {"media block skipped", "@media print { p{display:none} } @import url(x.css); p{color:red}", "<p>a</p>", "a"},
        {"comments", "/* p{display:none} */ i{display:none}", "<p>a<i>b</i></p>", "a"},
        {"style element of the script", "", "<style>.z{display:none}</style><p class=\"z\">a</p><p>b</p>", "b"},
        {"visibility hidden", "ccpointer{visibility:hidden}", "<p>a<ccpointer>x</ccpointer>b</p>", "ab"},
        {"marker keeps its content", "", "<p>a<promptercursor>b</promptercursor>c<promptercursor/>d</p>", "abcd"},
        {"whitespace collapses", "", "<p>  a \r\n  b  </p>\r\n<p>c</p>", "a b|c"},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new adapter for each case keeps one case's sheet from reaching the next.
        TCssUyarlayici u;
        u.StilAyarla(d.css);
        EXPECT_EQ(Metin(u.Uyarla(d.html, 800)), d.beklenen);
    }
}

// Sizes in percent and em are taken from the parent's size, and a run without a size or colour of
// its own inherits them. The runs are found by their text, so the words in the script are chosen
// to be unlike each other.
TEST(CssUyarlayici, SizesAndColoursAreResolvedToPixels)
{
    TCssUyarlayici u;
    // With the body at 40 px, h1 at 50% comes to 20 px and .em at 1.5em to 60 px. The pagenum
    // element has a colour but no size, so it takes 20 px from the header around it.
    u.StilAyarla("body{font-size:40px; color:#102030; font-family: Arial, \"Times New Roman\"} "
                 "h1{font-size:50%; color:rgb(1,2,3)} .em{font-size:1.5em} storyItem{color:DodgerBlue} "
                 "pagenum{color:#666666} p{text-transform:uppercase} b{font-weight:bold}");
    const auto r = u.Uyarla("<h1 id=\"k1\">Head <pagenum>[3]</pagenum></h1><p>body <b>strong</b> "
                            "<span class=\"em\">big</span> <storyItem>item</storyItem></p>",
                            800);
    struct TBeklenen {
        const char *kelime;
        int px;
        QColor renk;
    };
    const std::vector<TBeklenen> beklenen = {
        {"Head", 20, QColor(1, 2, 3)},          {"[3]", 20, QColor(0x66, 0x66, 0x66)},
        {"body", 40, QColor(0x10, 0x20, 0x30)}, {"big", 60, QColor(0x10, 0x20, 0x30)},
        {"item", 40, QColor("dodgerblue")},
    };
    for (const auto &b : beklenen) {
        SCOPED_TRACE(b.kelime);
        const QTextCharFormat f = Bicim(r, b.kelime);
        EXPECT_EQ(f.property(QTextFormat::FontPixelSize).toInt(), b.px);
        EXPECT_EQ(f.foreground().color(), b.renk);
    }
    EXPECT_EQ(Bicim(r, "Head").fontWeight(), 700);   // headers are bold by default
    EXPECT_EQ(Bicim(r, "strong").fontWeight(), 700);
    // Uppercase is carried as a font property and the run's text stays as written. That is why the
    // lower-case word "body" still finds its run.
    EXPECT_EQ(Bicim(r, "body").fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(Bicim(r, "body").fontFamilies().toStringList(), (QStringList{"Arial", "Times New Roman"}));
    // Just the h1 is listed as a header, with its id as the code; the paragraph adds no entry.
    ASSERT_EQ(r.Basliklar.size(), 1);
    EXPECT_EQ(r.Basliklar[0].Kod, "k1");
}

// A header's background turns into a box beside the blocks, while a rule turns into a run of its
// own. The expected figures follow from a width of 800, body side margins of 8 and a header
// padding of 10.
TEST(CssUyarlayici, PaddingBackgroundAndRuleBecomeBoxes)
{
    TCssUyarlayici u;
    u.StilAyarla("body{margin-left:8px; margin-right:8px; font-size:40px} "
                 "h1{font-size:100%; background-color:#0000FF; padding:10px 10px} "
                 "hr{border:none; height:50px; background-color:gray}");
    const auto r = u.Uyarla("<h1>A</h1><p>b</p>\r\n<hr>\r\n", 800);
    ASSERT_EQ(r.Kutular.size(), 1);   // the header box; the rule is a solid image
    EXPECT_EQ(r.Kutular[0].Renk, QColor(0, 0, 255));
    // The box begins at the body's left margin and ends at 800 - 8 = 792. The header's padding
    // lies inside these edges and shows up in the block's margins instead.
    EXPECT_DOUBLE_EQ(r.Kutular[0].Sol, 8);
    EXPECT_DOUBLE_EQ(r.Kutular[0].Sag, 792);
    EXPECT_DOUBLE_EQ(r.Kutular[0].D[0], 10);
    // the padding is laid out as margin
    EXPECT_DOUBLE_EQ(r.Bloklar[0].Bicim.leftMargin(), 10);
    EXPECT_DOUBLE_EQ(r.Bloklar[0].Bicim.rightMargin(), 10);
    // h1 margin 0.67em collapses with the body's 8 px at the top, plus the padding
    EXPECT_NEAR(r.KokMarjin.top(), 0.67 * 40 + 10, 1e-9);
    // The rule is expected in the very last block, so the line break after it in the script must
    // not open another one.
    const auto &kural = r.Bloklar.back().Parcalar;
    ASSERT_EQ(kural.size(), 1);
    // Text runs carry -1 here, which is what Metin tests for, so the -2 of a rule keeps it out of
    // the compared text.
    EXPECT_EQ(kural[0].Resim, -2);
    EXPECT_DOUBLE_EQ(kural[0].ResimBicim.height(), 50);
    // The rule has no width of its own and fills what the body's margins leave: 800 - 8 - 8 = 784.
    EXPECT_DOUBLE_EQ(kural[0].ResimBicim.width(), 784);
}

// Headers with a background at growing depths: each box takes its edges from the
// context around it, also when opening the header's own context moves the others.
TEST(CssUyarlayici, NestedBoxesTakeTheirEdgesFromTheEnclosingContext)
{
    TCssUyarlayici u;
    u.StilAyarla("body{margin:0; font-size:20px} div{margin-left:10px; margin-right:5px} "
                 "h1{font-size:100%; background-color:#0000FF; margin-left:3px; margin-right:2px; padding:4px}");
    QString html;
    constexpr int Derinlik = 12;
    // The divs stay open while the headers are written, so header i stands inside i + 1 of them.
    // The second loop closes them at the end.
    for (int i = 0; i < Derinlik; ++i)
        html += "<div><h1>H" + QString::number(i) + "</h1>";
    for (int i = 0; i < Derinlik; ++i)
        html += "</div>";
    const auto r = u.Uyarla(html, 800);
    ASSERT_EQ(r.Kutular.size(), Derinlik);
    for (int i = 0; i < Derinlik; ++i) {
        SCOPED_TRACE(i);
        // Each enclosing div moves the left edge by 10 and the header adds its own 3: 13 for the
        // first header and 123 for the last. On the right the steps are 5 and 2, giving 793 and
        // 738. The padding of 4 does not move the edges.
        EXPECT_DOUBLE_EQ(r.Kutular[i].Sol, 10.0 * (i + 1) + 3);
        EXPECT_DOUBLE_EQ(r.Kutular[i].Sag, 800 - (5.0 * (i + 1) + 2));
    }
}

// Lists become QTextDocument lists: which blocks begin an item, of which list, with
// which marker; a paragraph inside an item keeps the marker.
TEST(CssUyarlayici, ListItemsBelongToTheirLists)
{
    struct TDurum {
        const char *ad;
        QString html;
        QString metin;
        // One entry for each block: the index of its list in Listeler, or -1 for a block in no
        // list. In the nested case this reads 0, 1, 0, because c belongs to the outer list again
        // once the inner one has closed.
        QVector<int> liste;
        // The marker style of each list, in the order in which the lists open. A list whose style
        // is none is not recorded at all, so that case expects no styles and its item has -1.
        QVector<QTextListFormat::Style> stil;
    };
    using S = QTextListFormat;
    const std::vector<TDurum> durumlar = {
        {"bullets", "<ul><li>a</li><li>b</li></ul>", "a|b", {0, 0}, {S::ListDisc}},
        {"numbers around paragraphs", "<ol><li><p>a</p></li><li><p>b</p></li></ol>", "a|b", {0, 0}, {S::ListDecimal}},
        {"nested",
         "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>",
         "a|b|c",
         {0, 1, 0},
         {S::ListDisc, S::ListCircle}},
        {"two lists",
         "<ol><li>a</li></ol><p>x</p><ol><li>b</li></ol>",
         "a|x|b",
         {0, -1, 1},
         {S::ListDecimal, S::ListDecimal}},
        {"no marker", "<ul style=\"list-style-type:none\"><li>a</li></ul>", "a", {-1}, {}},
        {"type attribute",
         "<ol type=\"A\"><li>a</li></ol><ul type=\"square\"><li>b</li></ul>",
         "a|b",
         {0, 1},
         {S::ListUpperAlpha, S::ListSquare}},
        {"sheet", "<ol class=\"r\"><li>a</li></ol>", "a", {0}, {S::ListLowerRoman}},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TCssUyarlayici u;
        u.StilAyarla(".r{list-style-type:lower-roman}");
        const auto r = u.Uyarla(d.html, 800);
        EXPECT_EQ(Metin(r), d.metin);
        QVector<int> liste;
        for (const auto &b : r.Bloklar)
            liste << b.Liste;
        EXPECT_EQ(liste, d.liste);
        // The sizes must agree before the loop below uses one index for both vectors, so a
        // mismatch ends the test here.
        ASSERT_EQ(r.Listeler.size(), d.stil.size());
        for (int i = 0; i < d.stil.size(); ++i)
            EXPECT_EQ(r.Listeler[i].style(), d.stil[i]);
    }
    // the nested item is further in, and a nested list has no margins of its own
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:20px}");
    const auto r = u.Uyarla("<ul><li>a<ul><li>b</li></ul></li></ul>", 800);
    ASSERT_EQ(r.Bloklar.size(), 2);
    // One level of nesting moves an item 40 px further in, measured between the two items so that
    // the outer list's own indent cancels out.
    EXPECT_DOUBLE_EQ(r.Bloklar[1].Bicim.leftMargin() - r.Bloklar[0].Bicim.leftMargin(), 40);
    EXPECT_DOUBLE_EQ(r.Bloklar[1].Bicim.topMargin(), 0);
}

// A long bulleted list is built in parts (Qt's lists cost the square of their length):
// it must lay out and draw exactly as one list of all its items.
TEST(CssUyarlayici, ALongBulletedListLaysOutAsOneList)
{
    // Splitting works for bullets because a bullet looks the same wherever its item stands. A
    // QTextList numbers its items from its own start, so numbered items would begin again in each
    // part.
    TCssUyarlayici u;
    u.StilAyarla("body{margin:8px; font-size:30px}");
    QString html = "<ul>";
    for (int i = 0; i < 300; ++i)
        html += QString("<li>item %1</li>").arg(i);
    html += "</ul><p>after</p>";
    const auto a = u.Uyarla(html, 600);
    QTextDocument belge;
    TCssUyarlayici::BelgeKur(belge, a, 600);

    // The same blocks in one list, as a document of one list is built.
    QTextDocument tek;
    // The margin is set before the frame format is copied, because setDocumentMargin writes its
    // value into the root frame's margins and would overwrite the copied ones. With the font,
    // width and frame format taken from the built document, the lists are the one thing left that
    // can differ.
    tek.setDocumentMargin(0);
    tek.setDefaultFont(belge.defaultFont());
    tek.setTextWidth(600);
    tek.rootFrame()->setFrameFormat(belge.rootFrame()->frameFormat());
    QTextCursor c(&tek);
    QTextList *liste = nullptr;
    for (int i = 0; i < a.Bloklar.size(); ++i) {
        const auto &b = a.Bloklar[i];
        // A new QTextDocument already holds one empty block. The first block takes that one over,
        // since inserting another would leave an empty line at the top and shift everything below
        // it.
        if (i == 0) {
            c.setBlockFormat(b.Bicim);
            c.setBlockCharFormat(b.BlokBicim);
        } else {
            c.insertBlock(b.Bicim, b.BlokBicim);
        }
        if (b.Liste >= 0) {
            // createList makes the cursor's current block the first item, and the later items are
            // added to that same list. This gives the single long list that the split one is
            // compared with.
            if (!liste)
                liste = c.createList(a.Listeler[b.Liste]);
            else
                liste->add(c.block());
        }
        for (const auto &p : b.Parcalar)
            c.insertText(p.Metin, p.Bicim);
    }

    // The loop below steps through both documents together and stops on the first one's end, so it
    // relies on the block counts being equal.
    ASSERT_EQ(belge.blockCount(), tek.blockCount());
    // Asking for the size makes Qt finish the layout of both documents, which the block positions
    // read below depend on.
    EXPECT_DOUBLE_EQ(belge.size().height(), tek.size().height());
    QTextBlock x = belge.begin(), y = tek.begin();
    for (int i = 0; x.isValid(); x = x.next(), y = y.next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(x.layout()->position(), y.layout()->position());
        // The closing paragraph is in no list in either document, so the test is first whether
        // both blocks have a list and only then what their markers are.
        ASSERT_EQ(bool(x.textList()), bool(y.textList()));
        if (x.textList()) {
            EXPECT_EQ(x.textList()->format().style(), QTextListFormat::ListDisc);
            EXPECT_EQ(x.textList()->itemText(x), y.textList()->itemText(y));
        }
    }
}

// Tables: the grid with its spans, the column widths, and the cells' blocks.
TEST(CssUyarlayici, TablesKeepTheirGridAndWidths)
{
    // The grid expected below has two rows and three columns. Cell a covers columns 0 and 1, and b
    // covers column 2 in both rows. In the second row c takes column 0, the hidden cell takes no
    // place, and so e lands in column 1.
    TCssUyarlayici u;
    u.StilAyarla("td{padding:3px} .w{width:120px}");
    const auto r = u.Uyarla("<table border=\"2\" cellspacing=\"0\" style=\"width:80%\">"
                            "<tr><td colspan=\"2\" width=\"60%\">a</td><td rowspan=\"2\" class=\"w\">b</td></tr>"
                            "<tr><td>c<p>d</p></td><td style=\"display:none\">x</td><td bgcolor=\"#FF0000\">e</td></tr>"
                            "</table><p>after</p>",
                            800);
    EXPECT_EQ(Metin(r), "a|b|c|d|e|after");
    ASSERT_EQ(r.Tablolar.size(), 1);
    const auto &t = r.Tablolar[0];
    EXPECT_EQ(t.Satir, 2);
    EXPECT_EQ(t.Sutun, 3);
    EXPECT_EQ(t.Bas, 0);
    // Bas and Son are block indexes with the last one included. The table holds blocks 0 to 4, and
    // "after" is block 5.
    EXPECT_EQ(t.Son, 4);
    struct TYer {
        int satir, sutun, satirKapla, sutunKapla, bas, son;
    };
    // The last two numbers are the cell's first and last block. Cell c holds its loose text and
    // the paragraph d, so it runs from 2 to 3 and e begins at 4.
    const std::vector<TYer> yer = {{0, 0, 1, 2, 0, 0}, {0, 2, 2, 1, 1, 1}, {1, 0, 1, 1, 2, 3}, {1, 1, 1, 1, 4, 4}};
    ASSERT_EQ(t.Hucreler.size(), int(yer.size()));
    for (int i = 0; i < int(yer.size()); ++i) {
        SCOPED_TRACE(i);
        const auto &h = t.Hucreler[i];
        EXPECT_EQ(h.Satir, yer[i].satir);
        EXPECT_EQ(h.Sutun, yer[i].sutun);
        EXPECT_EQ(h.SatirKapla, yer[i].satirKapla);
        EXPECT_EQ(h.SutunKapla, yer[i].sutunKapla);
        EXPECT_EQ(h.Bas, yer[i].bas);
        EXPECT_EQ(h.Son, yer[i].son);
        EXPECT_DOUBLE_EQ(h.Bicim.leftPadding(), 3);
    }
    EXPECT_EQ(t.Hucreler[3].Bicim.background().color(), QColor(255, 0, 0));
    EXPECT_EQ(t.Bicim.width(), QTextLength(QTextLength::PercentageLength, 80));
    EXPECT_DOUBLE_EQ(t.Bicim.border(), 2);
    EXPECT_DOUBLE_EQ(t.Bicim.cellSpacing(), 0);
    const auto sutun = t.Bicim.columnWidthConstraints();
    ASSERT_EQ(sutun.size(), 3);
    EXPECT_EQ(sutun[0].type(), QTextLength::VariableLength);   // only a spanning cell names it
    // Cell b stands in column 2 alone, so its class can fix that column at 120. Its row span does
    // not matter for this.
    EXPECT_EQ(sutun[2], QTextLength(QTextLength::FixedLength, 120));
}

// The layout measured in pieces side by side gives the figures of one document:
// pieces cut between blocks whose margins meet, around lists and tables.
TEST(CssUyarlayici, PiecesJoinToTheLayoutOfOneDocument)
{
    // The margins are chosen so that they differ where blocks meet. At 40 px the first paragraph
    // leaves 4 px below it and the .b paragraph asks for 52 px above it, so a cut between the two
    // must give the same gap as an uncut document.
    TCssUyarlayici u;
    u.StilAyarla("body{margin:8px; font-size:40px} h1{font-size:100%; background-color:#0000FF; padding:10px 10px} "
                 "p{margin-top:0.67em; margin-bottom:0.1em} .b{margin-top:1.3em; margin-bottom:2.7em} "
                 "hr{border:none; height:50px; background-color:gray}");
    QString html;
    // The remainders spread the special content unevenly. Lists follow stories 3, 10, 17, 24, 31
    // and 38, tables follow 4, 13, 22 and 31, so in story 31 a table comes directly after a list.
    for (int i = 0; i < 40; ++i) {
        html += QString("<h1 id=\"s%1\">Story %1</h1><p>First paragraph of story %1, long enough to wrap over "
                        "more than one line at this width.</p><p class=\"b\" id=\"p%1\">Second</p>")
                    .arg(i);
        if (i % 7 == 3)
            html += "<ul><li>one</li><li>two<ol><li>a</li><li>b</li></ol></li></ul>";
        if (i % 9 == 4)
            html += "<table border=\"1\"><tr><td>x</td><td>y<p>z</p></td></tr></table>";
        if (i == 20)
            html += "<p>marker <promptercursor/>here</p>";
    }
    html += "\r\n<hr>\r\n";
    const auto a = u.Uyarla(html, 700);
    // The reference is the whole script built as one document. Its height, anchor positions and
    // boxes are read from that document and then expected from Olc for every number of pieces.
    TKayanMetinBelge tek;
    TCssUyarlayici::BelgeKur(tek, a, 700);
    const double yuk = tek.documentLayout()->documentSize().height();
    const QVector<double> konum = TCssUyarlayici::KonumlariBul(tek, a);
    const auto kutu = TCssUyarlayici::KutulariBul(tek, a);
    // One box for each of the 40 headers. The gray rule at the end adds none, because it is a run
    // in its block.
    ASSERT_EQ(kutu.size(), 40);
    // One piece checks Olc against the plain document without any joining. The other counts move
    // the cuts to different blocks, so that they fall next to different kinds of content.
    for (int parca : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(parca);
        const auto o = TCssUyarlayici::Olc(a, 700, parca);
        EXPECT_DOUBLE_EQ(o.Yuk, yuk);
        ASSERT_EQ(o.Konumlar.size(), konum.size());
        for (int k = 0; k < konum.size(); ++k)
            EXPECT_DOUBLE_EQ(o.Konumlar[k], konum[k]) << "anchor " << k;
        ASSERT_EQ(o.Kutular.size(), kutu.size());
        for (int k = 0; k < kutu.size(); ++k)
            EXPECT_EQ(o.Kutular[k].first, kutu[k].first) << "box " << k;
    }
    // boxes only as far as asked: the layout beyond is not needed
    const auto ilk = TCssUyarlayici::KutulariBul(tek, a, kutu[3].first.top());
    // The limit is the top of the fourth box, and a box that starts exactly at the limit still
    // counts, hence boxes 0 to 3.
    EXPECT_EQ(ilk.size(), 4);
}

// Images come in through data addresses in the script and nowhere else. The adapter must leave out
// paths, file and web addresses, and the document class must refuse them as well if the layout
// asks for a resource.
TEST(CssUyarlayici, OnlyEmbeddedImagesAreKept)
{
    const QString png1x1 =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    TCssUyarlayici u;
    u.StilAyarla("");
    const auto r = u.Uyarla("<p><img src=\"data:image/png;base64," + png1x1
                                + "\" width=\"30\">"
                                  "<img src=\"/etc/hostname\"><img src=\"file:///etc/hostname\">"
                                  "<img src=\"http://127.0.0.1/x.png\"><img src=\"data:image/png;base64,@@@\"></p>",
                            800);
    // Of the five images one remains. Three name something outside the script, and the last is a
    // data address whose content cannot be read as an image.
    ASSERT_EQ(r.Resimler.size(), 1);
    // The stored picture keeps its own size of 1 by 1; the width of 30 in the tag does not rescale
    // it.
    EXPECT_EQ(r.Resimler[0].size(), QSize(1, 1));
    // and a document asked for anything else answers nothing
    TKayanMetinBelge belge;
    // A plain QTextDocument tries to load a local file when it is asked for an image by address.
    // TKayanMetinBelge must answer with an invalid value instead, also for a qrc address.
    for (const char *adres : {"/etc/hostname", "file:///etc/hostname", "http://127.0.0.1/x.png", "qrc:/x.png"})
        EXPECT_FALSE(belge.resource(QTextDocument::ImageResource, QUrl(adres)).isValid()) << adres;
}

// Every run's text and format and every block's format, to compare two adaptations.
void AyniMi(const TUyarlanmisBelge &a, const TUyarlanmisBelge &b)
{
    // A failed ASSERT leaves this function but not the test that called it. It guards the indexing
    // below, and the caller's own checks still run afterwards.
    ASSERT_EQ(a.Bloklar.size(), b.Bloklar.size());
    for (int i = 0; i < a.Bloklar.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &x = a.Bloklar[i], &y = b.Bloklar[i];
        EXPECT_TRUE(x.Bicim == y.Bicim);
        EXPECT_TRUE(x.BlokBicim == y.BlokBicim);
        ASSERT_EQ(x.Parcalar.size(), y.Parcalar.size());
        for (int k = 0; k < x.Parcalar.size(); ++k) {
            EXPECT_EQ(x.Parcalar[k].Metin, y.Parcalar[k].Metin);
            EXPECT_TRUE(x.Parcalar[k].Bicim == y.Parcalar[k].Bicim) << x.Parcalar[k].Metin.toStdString();
        }
    }
    ASSERT_EQ(a.Kutular.size(), b.Kutular.size());
    for (int i = 0; i < a.Kutular.size(); ++i)
        EXPECT_EQ(a.Kutular[i].Renk, b.Kutular[i].Renk);
}

// Word-processor exports and pasted pages put the same style block in every story.
const QString KelimeBlok = "<style><!-- p.MsoNormal, li.MsoNormal {margin:0cm; font-size:11pt; color:#203040} "
                           "h1 {font-size:16pt; color:#2F5496; background-color:#EEEEEE; padding:4px} "
                           "span.SpellE {font-style:italic} .vurgu {color:red !important} "
                           "@page WordSection1 {margin:70pt} div.WordSection1 {page:WordSection1} --></style>";

// Writes adet stories, each a header, then whatever blok returns for that story, then a Word-like
// div with two paragraphs. Since blok receives the story's number, a test can repeat one style
// block, alternate between two, or return an empty string for none.
QString Haberler(int adet, const std::function<QString(int)> &blok)
{
    QString r;
    // The number is filled in before the block. The block's text goes in last, so a percent sign
    // inside it is not taken for a place to fill.
    for (int i = 0; i < adet; ++i)
        r += QString("<h1 id=\"s%1\">Story %1</h1>%2<div class=\"WordSection1\"><p class=\"MsoNormal\">Text "
                     "<span class=\"SpellE\">of</span> story <b class=\"vurgu\">%1</b></p><p>plain %1</p></div>")
                 .arg(i)
                 .arg(blok(i));
    return r;
}

TEST(CssUyarlayici, RepeatedStyleBlocksCascadeAsOne)
{
    const QString motor = "body{font-size:40px; color:#FFFFFF} p{margin-top:0.1em} .vurgu{color:blue}";
    TCssUyarlayici u;
    u.StilAyarla(motor);
    // One script has the block once at the top and the other has it in every story. They must come
    // out the same, because a style block applies to the whole script, including the stories
    // before it.
    const auto bir = u.Uyarla(KelimeBlok + Haberler(30, [](int) { return QString(); }), 800);
    const auto her = u.Uyarla(Haberler(30, [](int) { return KelimeBlok; }), 800);
    AyniMi(bir, her);
    // The class rule p.MsoNormal colours the first paragraph, while the plain paragraph matches no
    // colour rule and keeps the white it inherits from the body.
    EXPECT_EQ(Bicim(her, "Text").foreground().color(), QColor(0x20, 0x30, 0x40));
    EXPECT_EQ(Bicim(her, "plain").foreground().color(), QColor(Qt::white));

    // Blocks that differ still cascade in document order and by specificity:
    // a rule repeated after another one that sets the same property wins again.
    const QString a = "<style>p{color:#010101} .k{color:#020202}</style>";
    const QString b = "<style>p{color:#030303} p.k{font-weight:bold}</style>";
    // The p rules come in the order a, b, a, so #010101 is the last and wins even for "one", which
    // stands before b. Paragraph "two" keeps #020202 because .k outweighs p, and it is bold
    // through p.k from the middle block.
    const auto r = u.Uyarla(a + "<p>one</p><p class=\"k\">two</p>" + b + "<p>three</p>" + a + "<p>four</p>", 800);
    EXPECT_EQ(Bicim(r, "one").foreground().color(), QColor(1, 1, 1));
    EXPECT_EQ(Bicim(r, "four").foreground().color(), QColor(1, 1, 1));
    EXPECT_EQ(Bicim(r, "two").foreground().color(), QColor(2, 2, 2));
    EXPECT_EQ(Bicim(r, "two").fontWeight(), 700);
    // Without the second copy of a, the p rule of b is the last one, so the same paragraph now
    // turns to #030303.
    const auto r2 = u.Uyarla(a + "<p>one</p>" + b, 800);
    EXPECT_EQ(Bicim(r2, "one").foreground().color(), QColor(3, 3, 3));
}

// The cascade works with as many rules for a style block in every story as for
// one block, and with one more copy of a rule only where a block really differs:
// its cost per element stays that of one block, whatever the number of stories.
TEST(CssUyarlayici, RepeatedStyleBlocksCostOnce)
{
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:40px} p{margin-top:0.1em} h1{color:white}");
    const auto bir = u.Kurallar(KelimeBlok + Haberler(1, [](int) { return QString(); })).size();
    // The block must add rules of its own. Otherwise the equal counts below would also hold if
    // style blocks were ignored.
    EXPECT_GT(bir, u.Kurallar(Haberler(1, [](int) { return QString(); })).size());
    for (const int adet : {2, 300, 1200})
        EXPECT_EQ(u.Kurallar(Haberler(adet, [](int) { return KelimeBlok; })).size(), bir) << adet << " stories";
    // Two blocks taking turns: each is read once, at its last place.
    const QString ikinci = "<style>p{color:#030303} h1{color:white}</style>";
    const auto ikisi = u.Kurallar(KelimeBlok + ikinci + "<p>x</p>").size();
    // Odd stories carry the second block, so story 199 ends the script with it. The last copies
    // therefore stand in the same order as in the reference: first the Word block, then the second
    // one.
    EXPECT_EQ(u.Kurallar(Haberler(200, [&](int i) { return i % 2 ? ikinci : KelimeBlok; })).size(), ikisi);
}

// Blocks that differ in one value (a word processor writes its page margins into
// each copy) still cost one block: for one selector only the last declaration of
// each property can win, so the earlier ones are not kept.
TEST(CssUyarlayici, DifferingStyleBlocksCostOnce)
{
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:40px} p{margin-top:0.1em} h1{color:white}");
    // Counts the declarations inside the rules. Rules of one selector share an entry, so the
    // number of entries alone would not show that outdated declarations pile up in it.
    const auto bildirimler = [](const TCssAyristirici::TKurallar &k) {
        size_t n = 0;
        for (const auto &r : k)
            n += size_t(r->Bildirimler.size());
        return n;
    };
    const auto farkli = [](int i) {
        // The constant is copied first because replace changes the string it is called on. Story
        // 2, for example, gets "margin:0cm 0cm 2pt", which differs from the other copies in the
        // bottom margin alone.
        return QString(KelimeBlok).replace("margin:0cm", QString("margin:0cm 0cm %1pt").arg(i));
    };
    const auto bir = u.Kurallar(farkli(0) + Haberler(1, [](int) { return QString(); }));
    for (const int adet : {2, 300, 1200}) {
        SCOPED_TRACE(adet);
        const auto her = u.Kurallar(Haberler(adet, farkli));
        EXPECT_EQ(her.size(), bir.size());
        EXPECT_EQ(bildirimler(her), bildirimler(bir));
    }
    // and the last block's value is the one that applies
    const auto r = u.Uyarla(Haberler(3, farkli), 800);
    // Each story has two paragraphs and one header, so three stories give 6 + 3 = 9 blocks and the
    // style blocks add none.
    EXPECT_EQ(r.Bloklar.size(), Haberler(3, farkli).count("<p") + 3);
    // The last of the three stories carries the value for 2, so a script with just that block at
    // the top must look the same.
    const auto son = u.Uyarla(farkli(2) + Haberler(3, [](int) { return QString(); }), 800);
    AyniMi(r, son);
}

// Everything the cascade computes for an element, as one text.
QString StilMetin(const TCssBasamak::TStil &s)
{
    // Colours are written with their alpha, so a transparent one differs from an opaque one. Where
    // a colour may be unset, "-" stands for that and cannot be mistaken for a real value.
    QStringList r{s.Renk.name(QColor::HexArgb),
                  QString::number(s.Boyut),
                  s.Aile,
                  QString::number(s.Kalinlik),
                  QString::number(s.Italik),
                  s.Donusum,
                  s.Hiza,
                  s.SatirYuk,
                  QString::number(s.Rtl),
                  QString::number(s.Gorunmez),
                  QString::number(s.Pre),
                  QString::number(s.KelimeBol),
                  s.ListeTuru,
                  s.Gorunum,
                  s.Zemin.isValid() ? s.Zemin.name(QColor::HexArgb) : "-",
                  QString::number(s.Yukseklik),
                  s.Dekor,
                  s.DikeyHiza,
                  s.Gen,
                  QString::number(s.Kenar),
                  s.KenarRenk.isValid() ? s.KenarRenk.name(QColor::HexArgb) : "-",
                  QString::number(s.KenarBirlesik)};
    for (int k = 0; k < 4; ++k)
        r << QString::number(s.M[k]) << QString::number(s.D[k]);
    return r.join(' ');
}

void StilleriKarsilastir(const TCssAyristirici::TKurallar &yazilan, const TCssAyristirici::TKurallar &birlesik,
                         const TCssBasamak::TDugum &d, const TCssBasamak::TStil &ust1, const TCssBasamak::TStil &ust2,
                         QStringList &farklar)
{
    // Walks the tree once and computes each element under both rule sets. Differences are
    // collected instead of ending the walk, so a failure shows all the elements concerned.
    for (const auto &c : d.Cocuklar) {
        // A node without a tag has no style to compute and is passed over together with anything
        // below it.
        if (c->Etiket.isEmpty())
            continue;
        const auto s1 = TCssBasamak::Hesapla(yazilan, *c, ust1);
        const auto s2 = TCssBasamak::Hesapla(birlesik, *c, ust2);
        if (StilMetin(s1) != StilMetin(s2))
            farklar << c->Etiket + ": " + StilMetin(s1) + " / " + StilMetin(s2);
        // Each side hands down its own result as the parent style, so inherited values and em
        // sizes follow from one rule set throughout and are never mixed.
        StilleriKarsilastir(yazilan, birlesik, *c, s1, s2, farklar);
    }
}

// The rules of one selector merged give every element the style that the rules
// as written give it, whatever other selectors come between them.
TEST(CssUyarlayici, MergedRulesCascadeAsWritten)
{
    struct TDurum {
        const char *ad;
        QString css, html;
    };
    // Merging may drop a declaration only if a later one of the same selector really replaces it.
    // After p{color:#f00}, the rule p{color:nonsense} sets nothing, so the red must be kept; a
    // later normal colour must likewise not displace an earlier important one.
    const std::vector<TDurum> durumlar = {
        {"another selector between copies", ".x{color:#f00} .y{color:#00f} .x{margin:0} .y{margin:3px} .x{color:#f00}",
         "<p class=\"x y\">a</p><p class=\"x\">b</p><p class=\"y\">c</p>"},
        {"values the cascade passes over",
         "p{color:#f00} p{color:nonsense} p{font-size:12px} p{font-size:-3px} p{background:#0f0} "
         "p{background:url(x)} p{font-weight:bold} p{font-weight:heavy} p{height:9px} p{height:auto} "
         "p{margin:1px} p{margin:1px 2px 3px 4px 5px} p{border-width:2px} p{border-width:thin} "
         "p{border-color:#00f} p{border-color:nada}",
         "<p>a</p>"},
        {"shorthands in parts",
         "p{border:1px solid #00f} .k{border-style:none} p{border:2px} p{border-style:solid} "
         "ul{list-style:square} ul{list-style:inside} ul{list-style-type:circle} ul{list-style:outside}",
         "<p>a</p><p class=\"k\">b</p><ul><li>c</li></ul>"},
        {"shorthand and longhand",
         "p{margin-top:5px} p{margin:1px} p{margin-top:7px} div p{margin:3px} p{margin:2px 4px}",
         "<div><p>a</p></div><p>b</p>"},
        {"importance and the style attribute",
         "p{color:#f00 !important} p{color:#0f0} .k{color:#00f} p{color:#ff0 !important} .k{color:#0ff}",
         "<p class=\"k\">a</p><p style=\"color:#123456\">b</p><p class=\"k\" style=\"color:#654321 !important\">c</p>"},
        {"inherit", "p{font-weight:bold} p{font-weight:inherit} b{color:#f00} p{color:inherit} p{color:#00f}",
         "<b><p>a</p></b>"},
        {"one rule that repeats a property", "p{color:#f00;color:#00f;margin:1px;margin:x;display:none;display:block}",
         "<p>a</p>"},
        {"lengths in em follow the size",
         "p{font-size:20px; margin:1em} p{font-size:30px} p{margin:1em} p{font-size:2em}", "<div><p>a</p></div>"},
        {"selectors alike but not the same", "p.a{color:#f00} p .a{color:#0f0} p>.a{color:#00f} p.a{margin:1px}",
         "<p class=\"a\"><span class=\"a\">a</span></p>"},
    };
    size_t toplam1 = 0, toplam2 = 0;
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TCssAyristirici::TKurallar yazilan, birlesik;
        TCssAyristirici::StilMetniAyristir(d.css, yazilan);
        // The text is read a second time instead of copying the first list. The entries are held
        // through pointers, and merging must not reach the rules that serve as the reference.
        TCssAyristirici::StilMetniAyristir(d.css, birlesik);
        TCssAyristirici::TekrarlariAt(birlesik, TCssBasamak::Ezer);
        size_t n1 = 0, n2 = 0;
        for (const auto &k : yazilan)
            n1 += size_t(k->Bildirimler.size());
        for (const auto &k : birlesik)
            n2 += size_t(k->Bildirimler.size());
        // Equality is allowed because some cases have nothing to drop: p.a, p .a and p>.a are
        // three selectors, and the second p.a rule sets a different property.
        EXPECT_LE(n2, n1);
        toplam1 += n1;
        toplam2 += n2;
        const auto kok = TCssBasamak::HtmlAyristir(d.html);
        QStringList farklar;
        // Both walks start from a default style. The root itself is not compared, only the
        // elements below it.
        StilleriKarsilastir(yazilan, birlesik, *kok, {}, {}, farklar);
        EXPECT_TRUE(farklar.isEmpty()) << farklar.join('\n').toStdString();
    }
    // Over all cases together some declarations must have gone, otherwise a merge that does
    // nothing would pass.
    EXPECT_LT(toplam2, toplam1);
}

// The cascade orders by specificity first and by place only among equals, however
// many rules come between.
TEST(CssUyarlayici, SpecificityOutranksAnyNumberOfRules)
{
    for (const int adet : {10, 99999, 100010, 250000}) {
        SCOPED_TRACE(adet);
        // The rule "div p" weighs 2 and comes first, while "p" weighs 1 and comes last. If place
        // were added to weight in one number, enough rules in between would let the later one win.
        QString css = "div p{color:#f00}\n";
        css.reserve(adet * 20);
        // Counting from 2 leaves room for the two p rules, so the sheet has exactly adet rules.
        // The classes in between match no element and serve only to move the last rule further
        // away.
        for (int i = 2; i < adet; ++i)
            css += QString(".r%1{color:#0f0}\n").arg(i);
        css += "p{color:#00f}\n";
        TCssUyarlayici u;
        u.StilAyarla(css);
        const auto r = u.Uyarla("<div><p>inside</p></div><p>outside</p>", 800);
        EXPECT_EQ(Bicim(r, "inside").foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(Bicim(r, "outside").foreground().color(), QColor(0, 0, 255));
    }
    // nor does any number of classes outrank an id, or of tags a class
    for (const int adet : {99, 100, 150}) {
        SCOPED_TRACE(adet);
        TCssUyarlayici u;
        u.StilAyarla("#x{color:#00f} .k{font-weight:bold} p" + QString(".k").repeated(adet) + "{color:#f00} "
                     + QString("div ").repeated(adet) + "p{font-weight:normal}");
        // The paragraph stands inside adet divs so that the long descendant selector really
        // matches. Its adet + 1 tags must still lose to the single class .k, which keeps the word
        // bold.
        const auto r = u.Uyarla(QString("<div>").repeated(adet) + "<p id=\"x\" class=\"k\">word</p>", 800);
        EXPECT_EQ(Bicim(r, "word").foreground().color(), QColor(0, 0, 255));
        EXPECT_EQ(Bicim(r, "word").fontWeight(), 700);
    }
}

// Rules that differ only where a joined text would hide it are different rules.
TEST(CssUyarlayici, RulesThatLookAlikeStayApart)
{
    const QString us(QChar(0x1f));
    struct TDurum {
        const char *ad;
        QString css;
    };
    // In the second case the paragraph has a="b" and c="d", so the first selector alone matches
    // it. If the two rules were taken for copies, the first would be dropped in favour of the
    // later one and the word would lose its blue.
    const std::vector<TDurum> durumlar = {
        {"importance and a value with a mark", "p{color:#00f!important;c:d} p{color:#00f!c" + us + "d}"},
        {"two attribute tests and one value",
         "p[a=\"b\"][c=\"d\"]{color:#00f} p[a=\"b" + us + "c" + us + "=" + us + "d\"]{color:#00f}"},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TCssUyarlayici u;
        // The same rules are tried as the engine's sheet and then as a style block in the script,
        // since they reach the cascade by different ways.
        for (const bool motorda : {true, false}) {
            // The adapter is reused, so setting an empty sheet must remove the earlier one.
            // Otherwise the second round would pass on the rules left from the first.
            u.StilAyarla(motorda ? d.css : QString());
            const QString blok = motorda ? QString() : "<style>" + d.css + "</style>";
            const auto r = u.Uyarla(blok + "<p a=\"b\" c=\"d\">word</p>", 800);
            EXPECT_EQ(Bicim(r, "word").foreground().color(), QColor(0, 0, 255)) << motorda;
        }
    }
}

// The editor's page applies what a screen applies; so does the output.
TEST(CssUyarlayici, MediaBlocksApplyAsOnScreen)
{
    // Black is what the word has when no rule applies, so it stands for a media block that was
    // skipped.
    const QColor mavi(0, 0, 255), kirmizi(255, 0, 0), siyah(0, 0, 0);
    struct TDurum {
        QString css;
        QColor renk;
    };
    // A block applies only if the blocks around it apply too, so a screen block inside a print
    // block is skipped. In the last case 100,001 closing braces match one print and 100,000 screen
    // blocks; the rule after them must be read as being outside again. Handling each level by a
    // recursive call could use up the stack at this depth.
    const std::vector<TDurum> durumlar = {
        {"@media screen{p{color:#00f}}", mavi},
        {"@media all{p{color:#00f}}", mavi},
        {"@media {p{color:#00f}}", mavi},
        {"@media only screen{p{color:#00f}}", mavi},
        {"@media SCREEN{p{color:#00f}}", mavi},
        {"@media print, screen{p{color:#00f}}", mavi},
        {"@media not print{p{color:#00f}}", mavi},
        {"@media print{p{color:#00f}}", siyah},
        {"@media speech{p{color:#00f}}", siyah},
        {"@media not screen{p{color:#00f}}", siyah},
        {"@media not all{p{color:#00f}}", siyah},
        {"@media screen and (min-width:1px){p{color:#00f}}", siyah},   // conditions: not on air
        {"@media print{p{color:#f00}} p{color:#00f}", mavi},
        {"@media screen{p{color:#00f}} p{color:#f00}", kirmizi},
        {"p{color:#f00} @media screen{p{color:#00f}}", mavi},
        {"@media screen{@media print{p{color:#f00}} p{color:#00f}}", mavi},
        {"@media screen{.x{color:#f00} p{color:#00f}} i{color:#f00}", mavi},
        {"@media print{@media screen{p{color:#f00}}} p{color:#00f}", mavi},
        {"@media screen{p{color:#00f !important}} p{color:#f00}", mavi},
        // blocks inside blocks, as deep as a script may send them
        {QString("@media screen{").repeated(100000) + "p{color:#00f}" + QString("}").repeated(100000)
             + " i{color:#f00}",
         mavi},
        {"@media print{" + QString("@media screen{").repeated(100000) + "p{color:#f00}" + QString("}").repeated(100001)
             + " p{color:#00f}",
         mavi},
    };
    for (const auto &d : durumlar) {
        // The trace shows only the start of the sheet, because the deeply nested cases are more
        // than a million characters long.
        SCOPED_TRACE(d.css.left(80).toStdString());
        TCssUyarlayici u;
        for (const bool motorda : {true, false}) {
            u.StilAyarla(motorda ? d.css : QString());
            const QString blok = motorda ? QString() : "<style>" + d.css + "</style>";
            const auto r = u.Uyarla(blok + "<p>word</p>", 800);
            EXPECT_EQ(Bicim(r, "word").foreground().color(), d.renk) << motorda;
        }
    }
}

}   // namespace
