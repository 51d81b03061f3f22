/*
 * Reads HTML text into a THtmlBelge tree of THtmlDugum nodes, writes it back with Yaz and compares
 * the two texts. Gecir is that round trip; the table and the garbage test run it twice, because
 * text that was repaired once must then pass unchanged. Other tests move, copy and detach nodes
 * and walk the tree in both directions. A node belongs to its document, so one from another
 * document has to be copied before it is linked in. The last test reads a data file from the
 * folder named in PRAVIO_TEST_DATA.
 */
#include "Yardimci/Corvane/HtmlDom.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Gecir(const QString &html) { return THtmlBelge(html).Yaz(); }

QString Oku(const QString &ad)
{
    QFile f(qEnvironmentVariable("PRAVIO_TEST_DATA") + "/" + ad);
    // A missing file gives an empty text, which the caller has to check, or its comparisons would
    // run on nothing.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Text of every text node outside script and style, in order.
QString GorunenMetin(const THtmlBelge &b)
{
    QString s;
    // The loop head has no step because the body chooses it: the next node in document order, or
    // the next one behind the whole subtree for an element whose text is not shown.
    for (const THtmlDugum *d = b.Kok()->IlkCocuk(); d;) {
        // The title is left out as well: its text belongs to the document but not to the page.
        if (d->AdEsit(u"script") || d->AdEsit(u"style") || d->AdEsit(u"title")) {
            d = d->SonrakiSiraAtla(b.Kok());
            continue;
        }
        if (d->MetinMi())
            s += d->Metin();
        d = d->SonrakiSira(b.Kok());
    }
    return s;
}

struct TGecis {
    const char *ad;
    QString girdi;
    QString beklenen;
};

}   // namespace

// What the reader keeps, repairs and writes back; every output is also read again and must
// come back unchanged.
TEST(HtmlDom, OkuYazTablosu)
{
    // Names and attribute order are written as they were read, while values always get double
    // quotes. Missing end tags and table parts are added: "<p>one<p>two" becomes two closed
    // paragraphs, and a bare "<td>" in a table gets its tbody and tr. End tags that match nothing
    // are dropped. A "/>" is kept, and the element stays empty even for names such as span.
    const std::vector<TGecis> tablo = {
        {"names keep their spelling", "<storyPresenter>A</storyPresenter><storyItem x=1>B</storyItem>",
         "<storyPresenter>A</storyPresenter><storyItem x=\"1\">B</storyItem>"},
        {"self-closed marker stays empty", "<p>a<promptercursor/>b</p>", "<p>a<promptercursor/>b</p>"},
        {"empty bookmark span does not swallow the rest",
         "<p>x<span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>y</p>",
         "<p>x<span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>y</p>"},
        {"<span/> is empty", "<p>a<span/>b</p>", "<p>a<span/>b</p>"},
        {"unclosed p closed by the next p", "<p>one<p>two", "<p>one</p><p>two</p>"},
        {"p closed by a block", "<p>one<div>two</div></p>", "<p>one</p><div>two</div>"},
        {"h1 closes a p", "<p>intro<h1 id=\"a\">T</h1>", "<p>intro</p><h1 id=\"a\">T</h1>"},
        {"unclosed li", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
        {"nested list keeps its items", "<ul><li>a<ul><li>b</ul><li>c</ul>",
         "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>"},
        {"unclosed td and tr", "<table><tr><td>a<td>b<tr><td>c</table>",
         "<table><tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></tbody></table>"},
        {"a cell without a row gets one", "<table><td>a</td></table>",
         "<table><tbody><tr><td>a</td></tr></tbody></table>"},
        {"columns go into a colgroup, white space stays where a browser keeps it",
         "<table>\n<col width=1>\n<col>\n<tr><td>a</td></tr>\n</table>",
         "<table>\n<colgroup><col width=\"1\">\n<col>\n</colgroup><tbody><tr><td>a</td></tr>\n</tbody></table>"},
        {"written sections stay, rows after them get a tbody",
         "<table><thead><tr><th>h</th></tr></thead><tr><td>a</td></tr></table>",
         "<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>a</td></tr></tbody></table>"},
        {"void elements", "a<br>b<hr><img src=x.png>", "a<br>b<hr><img src=\"x.png\">"},
        {"void written as read with slash", "a<br/>b", "a<br/>b"},
        {"stray end tags ignored", "<p>a</span></b>b</p></p>", "<p>ab</p>"},
        {"named and numeric entities", "&eacute;&#233;&#xE9;&copy;&amp;&lt;&gt;&quot;",
         "\u00E9\u00E9\u00E9\u00A9&amp;&lt;&gt;\""},
        {"nbsp stays visible", "a&nbsp;b", "a&nbsp;b"},
        {"unknown entity kept as text", "&bogus; &", "&amp;bogus; &amp;"},
        {"windows-1252 numeric reference", "&#150;&#147;", "\u2013\u201C"},
        {"astral numeric reference", "&#x1F6A9;", "\U0001F6A9"},
        {"invalid numeric reference", "&#0;&#xD800;&#99999999;", "\uFFFD\uFFFD\uFFFD"},
        {"comments kept", "a<!-- note -->b<!--[if gte mso 9]><xml/><![endif]-->",
         "a<!-- note -->b<!--[if gte mso 9]><xml/><![endif]-->"},
        {"declarations kept", "<!DOCTYPE html><![if !supportLists]>x<![endif]>",
         "<!DOCTYPE html><![if !supportLists]>x<![endif]>"},
        {"prefixed element", "<p>a<o:p></o:p></p>", "<p>a<o:p></o:p></p>"},
        {"script and style are raw", "<style>p > a { x: '&amp;' }</style><script>if (a<b && c) {}</script>",
         "<style>p > a { x: '&amp;' }</style><script>if (a<b && c) {}</script>"},
        {"title is text", "<title>A &amp; <b></title>", "<title>A &amp; &lt;b&gt;</title>"},
        {"attribute values escaped", "<a href=\"?a=1&amp;b=2\" title='say \"hi\" <now>'>x</a>",
         "<a href=\"?a=1&amp;b=2\" title=\"say &quot;hi&quot; &lt;now&gt;\">x</a>"},
        {"bare attribute and empty value", "<h1 id=x disabled class=\"\">t</h1>",
         "<h1 id=\"x\" disabled class=\"\">t</h1>"},
        {"first of repeated attributes counts", "<p id=a ID=b>x</p>", "<p id=\"a\">x</p>"},
        {"attribute order kept", "<h1 name=\"3\" id=\"s1\" disabled>T</h1>",
         "<h1 name=\"3\" id=\"s1\" disabled>T</h1>"},
        {"upper-case tags closed by any case", "<DIV><P>a</p></div>", "<DIV><P>a</P></DIV>"},
        {"lone < is text", "a < b <3 </ c", "a &lt; b &lt;3 &lt;/ c"},
        {"second body lends attributes", "<html><body>a<body class=x>b</body></html>",
         "<html><body class=\"x\">ab</body></html>"},
        {"content after </body> stays in body", "<html><body><p>a</p></body>b</html>",
         "<html><body><p>a</p>b</body></html>"},
        {"unterminated tag", "<p class=x", "<p class=\"x\"></p>"},
        {"unterminated quote stops at >", "<p class=\"x>y</p>", "<p class=\"x\">y</p>"},
        {"unterminated comment", "a<!-- b", "a<!-- b-->"},
        {"end tag does not leave a table", "<div><table><tr><td>a</div>b</td></tr></table>c</div>",
         "<div><table><tbody><tr><td>ab</td></tr></tbody></table>c</div>"},
        {"item in a cell does not close the outer item", "<ul><li>a<table><tr><td><li>b</td></tr></table></ul>",
         "<ul><li>a<table><tbody><tr><td><li>b</li></td></tr></tbody></table></li></ul>"},
        {"table in a cell", "<table><tr><td>a<table><tr><td>b</table>c</td></tr></table>",
         "<table><tbody><tr><td>a<table><tbody><tr><td>b</td></tr></tbody></table>c</td></tr></tbody></table>"},
    };
    for (const TGecis &t : tablo) {
        const QString bir = Gecir(t.girdi);
        EXPECT_EQ(bir, t.beklenen) << t.ad;
        // Feeding the output back shows that the writer escapes and closes everything the reader
        // would otherwise repair again.
        EXPECT_EQ(Gecir(bir), bir) << t.ad << " (second pass)";
    }
}

TEST(HtmlDom, AgacYapisi)
{
    THtmlBelge b("<html><head><title>t</title></head><body><h1 id=\" x1 \">A</h1>text"
                 "<div><h1 id=y>B</h1></div></body></html>");
    ASSERT_NE(b.BelgeOgesi(), nullptr);
    EXPECT_EQ(b.BelgeOgesi()->Ad(), "html");
    ASSERT_NE(b.Govde(), nullptr);
    // The story container is the body if there is one, otherwise the html element, otherwise the
    // root. The three documents in this test take one case each.
    EXPECT_EQ(b.HikayeKabi(), b.Govde());
    THtmlDugum *h = b.Govde()->IlkCocuk();
    EXPECT_TRUE(h->AdEsit(u"H1"));
    // Attribute names are found in any case, and the value comes back with its blanks, since
    // trimming an id is left to the caller.
    EXPECT_EQ(h->Ozn(u"ID"), " x1 ");
    EXPECT_EQ(h->MetinIcerik(), "A");
    EXPECT_TRUE(h->Sonraki()->MetinMi());
    // The text of an element joins the text nodes of its whole subtree without adding anything
    // between them, so "A", "text" and "B" run together.
    EXPECT_EQ(b.Govde()->MetinIcerik(), "AtextB");

    // A fragment is its own story container.
    THtmlBelge p("<h1>A</h1><p>x</p>");
    EXPECT_EQ(p.Govde(), nullptr);
    EXPECT_EQ(p.HikayeKabi(), p.Kok());
    THtmlBelge yalinHtml("<html><head></head><h1>A</h1></html>");
    EXPECT_EQ(yalinHtml.HikayeKabi(), yalinHtml.BelgeOgesi());
}

TEST(HtmlDom, Degisiklikler)
{
    THtmlBelge b("<body><p id=a>1</p><p id=b>2</p><p id=c><i>3</i></p></body>");
    THtmlDugum *g = b.Govde();
    // These pointers are used through the whole test: moving or detaching a node changes its links
    // but does not create a new node.
    THtmlDugum *a = g->IlkCocuk(), *bb = a->Sonraki(), *c = bb->Sonraki();

    // The first argument is the node to move and the second the neighbour. The node leaves its old
    // place by itself, so it does not show up twice.
    g->OnuneEkle(c, a);
    EXPECT_EQ(b.Yaz(), "<body><p id=\"c\"><i>3</i></p><p id=\"a\">1</p><p id=\"b\">2</p></body>");
    g->ArdinaEkle(c, bb);
    EXPECT_EQ(b.Yaz(), "<body><p id=\"a\">1</p><p id=\"b\">2</p><p id=\"c\"><i>3</i></p></body>");
    // A node cannot become its own descendant.
    c->IlkCocuk()->CocukEkle(c);
    EXPECT_EQ(c->Ebeveyn(), g);

    // Coz takes the element away and leaves its children in its place, so "<p id=c><i>3</i></p>"
    // becomes "<i>3</i>".
    c->Coz();
    EXPECT_EQ(b.Yaz(), "<body><p id=\"a\">1</p><p id=\"b\">2</p><i>3</i></body>");
    bb->Ayir();
    EXPECT_EQ(bb->Ebeveyn(), nullptr);
    EXPECT_EQ(bb->MetinIcerik(), "2");   // detached nodes stay usable
    EXPECT_EQ(b.Yaz(), "<body><p id=\"a\">1</p><i>3</i></body>");

    a->OznAyarla("class", "k");
    a->OznAyarla("ID", "z");   // same attribute, keeps its place and spelling
    a->OznAyarlaDegersiz("disabled");
    EXPECT_EQ(THtmlBelge::Yaz(a), "<p id=\"z\" class=\"k\" disabled>1</p>");
    // The result tells whether the attribute was there, so the second call, in any spelling,
    // returns false.
    EXPECT_TRUE(a->OznSil(u"CLASS"));
    EXPECT_FALSE(a->OznSil(u"class"));

    // A copy has no parent until it is linked in. The second argument decides whether the children
    // are copied too; without them the element is written empty.
    THtmlDugum *k = b.Kopyala(g, true);
    EXPECT_EQ(THtmlBelge::Yaz(k), THtmlBelge::Yaz(g));
    EXPECT_EQ(k->Ebeveyn(), nullptr);
    THtmlDugum *s = b.Kopyala(g, false);
    EXPECT_EQ(THtmlBelge::Yaz(s), "<body></body>");

    // A node of another document is not linked in (it would die with its document).
    THtmlBelge diger("<p>z</p>");
    // The call leaves both trees as they were and reports nothing, so a caller who passes a
    // foreign node just sees no change.
    g->CocukEkle(diger.Kok()->IlkCocuk());
    EXPECT_EQ(b.Yaz(), "<body><p id=\"z\" disabled>1</p><i>3</i></body>");
    // Copying through b makes the new node part of b, and so it can be linked in.
    g->CocukEkle(b.Kopyala(diger.Kok()->IlkCocuk(), true));
    EXPECT_EQ(THtmlBelge::Yaz(g->SonCocuk()), "<p>z</p>");

    THtmlDugum *sp = b.OgeOlustur("span");
    // The two blanks check that the class list is split at runs of white space. Class names are
    // compared whole, so "book" does not match "bookmark".
    sp->OznAyarla("class", "bookmark  type-bookmark");
    EXPECT_TRUE(sp->SinifVar(u"bookmark"));
    EXPECT_TRUE(sp->SinifVar(u"type-bookmark"));
    EXPECT_FALSE(sp->SinifVar(u"book"));
}

TEST(HtmlDom, BelgeSirasi)
{
    THtmlBelge b("<a><b>1</b><c><d>2</d></c></a><e>3</e>");
    QStringList ileri;
    // Document order visits a node before its children and the children before its next sibling:
    // after "2" the walk climbs out of d, c and a to reach e.
    for (THtmlDugum *d = b.Kok()->IlkCocuk(); d; d = d->SonrakiSira(b.Kok()))
        ileri << (d->OgeMi() ? d->Ad() : d->Metin());
    EXPECT_EQ(ileri.join(','), "a,b,1,c,d,2,e,3");
    QStringList geri;
    // The backward walk needs the last node in document order, here the text "3" inside e. The
    // loop condition also stops it at the root, which is not part of the list.
    THtmlDugum *son = b.Kok()->SonCocuk()->SonCocuk();
    for (THtmlDugum *d = son; d && d != b.Kok(); d = d->OncekiSira(b.Kok()))
        geri << (d->OgeMi() ? d->Ad() : d->Metin());
    EXPECT_EQ(geri.join(','), "3,e,2,d,c,1,b,a");
    // Within a subtree only.
    THtmlDugum *c = b.Kok()->IlkCocuk()->SonCocuk();
    QStringList alt;
    // The argument limits the walk to the subtree of c. After "2" there is nothing left inside it,
    // so the walk ends and does not go on to e.
    for (THtmlDugum *d = c->IlkCocuk(); d; d = d->SonrakiSira(c))
        alt << (d->OgeMi() ? d->Ad() : d->Metin());
    EXPECT_EQ(alt.join(','), "d,2");
}

// Hostile shapes: deep nesting is capped, many attributes and many scans stay linear.
TEST(HtmlDom, DerinVeGenisGirdi)
{
    QString html;
    // This opens 200000 elements inside one another, far more than the reader may nest.
    for (int i = 0; i < 100000; ++i)
        html += "<div><span>";
    html += "x";
    THtmlBelge b(html);
    // Walk with the depth: down on a first child, up as far as the next sibling needs.
    int enDerin = 0, derinlik = 0;
    // The walk uses a loop instead of recursion, as the depth is just what is being tested. It
    // also keeps the depth in step: one more for a step down, one less for each step up.
    for (const THtmlDugum *d = b.Kok(); d;) {
        enDerin = std::max(enDerin, derinlik);
        if (d->IlkCocuk()) {
            d = d->IlkCocuk();
            ++derinlik;
            continue;
        }
        // A node without a next sibling sends the walk up to the nearest ancestor that has one.
        // Above the root there is no parent, so d becomes null and the outer loop ends.
        while (d && !d->Sonraki()) {
            d = d->Ebeveyn();
            --derinlik;
        }
        if (d)
            d = d->Sonraki();
    }
    // The lower limit shows that ordinary deep documents are not flattened, the upper one that
    // nesting stops. The text "x" must survive even though the elements around it exceeded the
    // limit.
    EXPECT_GE(enDerin, 500);
    EXPECT_LE(enDerin, 513);
    const QString yazi = b.Yaz();
    EXPECT_EQ(Gecir(yazi), yazi);
    EXPECT_EQ(b.Kok()->MetinIcerik(), "x");
    THtmlDugum *k = b.Kopyala(b.Kok()->IlkCocuk(), true);
    EXPECT_EQ(THtmlBelge::Yaz(k), THtmlBelge::Yaz(b.Kok()->IlkCocuk()));

    QString ozn = "<p";
    // The names a0 to a49999 come twice, and the second round repeats attributes that are already
    // there, so 50000 remain. Comparing each new name with all earlier ones would take billions of
    // steps here.
    for (int i = 0; i < 100000; ++i)
        ozn += QString(" a%1=%1").arg(i % 50000);
    ozn += ">t</p>";
    THtmlBelge o(ozn);
    EXPECT_EQ(o.Kok()->IlkCocuk()->Oznitelikler().size(), 50000u);

    // Items that each look for an open item below a long run of spans.
    QString li = "<ul><li>";
    // 400 spans stay below the nesting limit, so they really are open when the items arrive. If
    // each of the 50000 items walked past them, that would be 20 million steps.
    for (int i = 0; i < 400; ++i)
        li += "<span>";
    for (int i = 0; i < 50000; ++i)
        li += "<li>y</li></i>";
    THtmlBelge l(li);
    // One "y" for each item: none was lost while the items and stray end tags were handled.
    EXPECT_EQ(l.Kok()->MetinIcerik().size(), 50000);

    // End tags that may not close anything across the table boundary below them.
    QString tablo = "<b><table><tr><td>", acilis, kapanis;
    for (int i = 0; i < 400; ++i) {
        acilis += "<span>";
        kapanis += "</span>";
    }
    tablo += acilis;
    const QString beklenen = "<b><table><tbody><tr><td>" + acilis + kapanis + "</td></tr></tbody></table></b>";
    // The open b lies outside the table, so an end tag inside the cell may not close it. All 50000
    // are ignored, and the output is the same as without them.
    for (int i = 0; i < 50000; ++i)
        tablo += "</b>";
    EXPECT_EQ(THtmlBelge(tablo).Yaz(), beklenen);
}

// Garbage of HTML pieces: the reader ends, and one pass makes the text stable.
TEST(HtmlDom, BozukGirdi)
{
    // The pieces are mostly halves of something: open quotes, cut entities, comments and raw
    // elements without an end. Joined at random, they form states that a table of cases would
    // hardly list.
    const QStringList parcalar = {"<",
                                  ">",
                                  "</",
                                  "/>",
                                  "<p",
                                  "<p>",
                                  "</p>",
                                  "<div ",
                                  "<td>",
                                  "<tr>",
                                  "<table>",
                                  "</table>",
                                  "<li>",
                                  "<h1 id=",
                                  "\"",
                                  "'",
                                  "=",
                                  "&",
                                  "&amp",
                                  "&#",
                                  "&#x",
                                  ";",
                                  "<!--",
                                  "-->",
                                  "<!",
                                  "<?",
                                  "<script>",
                                  "</script>",
                                  "<style>",
                                  "</scr",
                                  "a",
                                  " ",
                                  "\n",
                                  "<br/>",
                                  "<o:p>",
                                  "</o:p>",
                                  "<body>",
                                  "</body>",
                                  "<html>",
                                  "<b>",
                                  "</i>",
                                  "x=y",
                                  "<promptercursor/>",
                                  "<span/>",
                                  "İ",
                                  "\U0001F6A9"};
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    QRandomGenerator r(12345);
    for (int deneme = 0; deneme < 3000; ++deneme) {
        QString html;
        // The upper limit of bounded is exclusive, so an input has 1 to 39 pieces.
        const int n = r.bounded(1, 40);
        for (int i = 0; i < n; ++i)
            html += parcalar[r.bounded(int(parcalar.size()))];
        // The first pass may change the input as it likes; the check is that its output is already
        // in final form.
        const QString bir = Gecir(html);
        ASSERT_EQ(Gecir(bir), bir) << "input: " << html.toStdString();
    }
}

// A word processor's HTML: everything it shows survives reading and writing.
TEST(HtmlDom, KelimeIslemciBelgesi)
{
    const QString html = Oku("test_HtmlDom_kelimeislemci.html");
    // Without the data file the text would be empty, so the test stops here with a clear failure.
    ASSERT_FALSE(html.isEmpty());
    THtmlBelge b(html);
    const QString metin = GorunenMetin(b);
    for (const char *parca :
         {"Opening", "Good evening \u2013 here is the news.", "\u0130stanbul\u00A0bug\u00FCn ", "ya\u011Fmurlu",
          "First item <urgent>", "Cell one", "Cell \"two\"", "Sport", "Cell three", "Cell four \u00A9 2026",
          "Sunny spells\n\u2026 then rain", "Temperatures 12\u00B0C", "South \u00E9t\u00E9", "link text"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(parca))) << parca;

    const QString bir = b.Yaz();
    THtmlBelge b2(bir);
    // The shown text is compared as a whole, so a loss in a passage missing from the list above is
    // noticed too.
    EXPECT_EQ(GorunenMetin(b2), metin);
    EXPECT_EQ(b2.Yaz(), bir);
    // Office elements, conditional blocks and the raw style survive.
    EXPECT_TRUE(bir.contains("<o:p></o:p>"));
    EXPECT_TRUE(bir.contains("<![if !supportLists]>"));
    EXPECT_TRUE(bir.contains("h1 > span { color: red; }"));
    EXPECT_TRUE(bir.contains("href=\"http://example.test/?a=1&amp;b=2\""));
    // The cells were closed where the editor left them open.
    EXPECT_TRUE(bir.contains("Cell three</td><td>Cell four"));
    ASSERT_NE(b2.Govde(), nullptr);
    // Reading the written text again must still find the body with its attributes, not just its
    // content.
    EXPECT_EQ(b2.Govde()->Ozn(u"style"), "tab-interval:36.0pt");
}
