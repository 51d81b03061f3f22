/*
 * Tests the editing operations that treat an HTML document as a row of stories, where a story runs
 * from one h1 up to the next. Each case parses a short text into a THtmlBelge, calls one operation
 * of THtmlEditor_Yardimci and compares the written HTML, the returned value and often the
 * document's changed flag. The operations lean on each other: moving a story first lifts nested
 * headers to the top level, and hiding one finds it by its header's id. The last test runs a word
 * processor's document through most of them in turn and checks that no text is lost.
 */
#include "Yardimci/HtmlEditorYardimci.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using Y = THtmlEditor_Yardimci;

namespace {

// Writes the children of the story container one after another, without the container's own tag.
// Going through HikayeKabi lets it serve fragments that have no body as well.
QString Govde(const THtmlBelge &b)
{
    QString s;
    for (const THtmlDugum *c = b.HikayeKabi()->IlkCocuk(); c; c = c->Sonraki())
        s += THtmlBelge::Yaz(c);
    return s;
}

// Reads a sample below the folder named in the environment variable. It returns an empty string if
// the file can't be opened, so the caller has to check for that.
QString Oku(const QString &ad)
{
    QFile f(qEnvironmentVariable("PRAVIO_TEST_DATA") + "/" + ad);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The shape of a newly given id: twelve lower-case letters or digits. Tests can only compare the
// shape, as the value is not known beforehand.
const QRegularExpression KTaze(QStringLiteral("^[0-9a-z]{12}$"));

// Three stories with loose text between them and content before the first header.
const QString KUcHaber = QStringLiteral("<html><head><style>p{}</style></head><body><p>pre</p>"
                                        "<h1 id=\"aaaa\">A</h1><p>a1</p>ta"
                                        "<h1 id=\"bbbb\">B</h1><p>b1</p>tb<p>b2</p>"
                                        "<h1 id=\"cccc\">C</h1>tc</body></html>");

// Joins the header ids in document order. A header without an id leaves an empty place, as in
// "a1,b1,,d1".
QString Sira(const THtmlBelge &b) { return Y::BaslikKodlariGetir(b).join(','); }

}   // namespace

TEST(HtmlEditorYardimci, BasliklariToplar)
{
    THtmlBelge b("<body><h1 id=a1>A</h1><div><h1 id=b1>B</h1><table><tr><td><h1>C</h1></td></tr>"
                 "</table></div><h1 id=d1>D<span><h1 id=ic>inner</h1></span></h1></body>");
    // The inner header of D is never reached: the search does not look inside a match.
    EXPECT_EQ(Sira(b), "a1,b1,,d1");
    // The text inside the second header counts as being in a header, the body itself does not.
    EXPECT_TRUE(Y::BaslikIcindeMi(Y::BasliklariGetir(b)[1]->IlkCocuk()));
    EXPECT_FALSE(Y::BaslikIcindeMi(b.Govde()));
    // A document with no content must give empty lists.
    THtmlBelge bos;
    EXPECT_TRUE(Y::BasliklariGetir(bos).isEmpty());
    EXPECT_TRUE(Y::BaslikKodlariGetir(bos).isEmpty());
}

TEST(HtmlEditorYardimci, BaslikKodlariDuzelt)
{
    // Each header has a different fate: the first id is too short, the second is good, the third
    // repeats it in other letters, the fourth is good once trimmed, the fifth repeats that trimmed
    // form, and the last has none.
    THtmlBelge b("<body><h1 id=\"ab\">1</h1><h1 id=\"Story1\">2</h1><h1 id=\"story1\">3</h1>"
                 "<h1 id=\" abcd \">4</h1><h1 id=\"ABCD\">5</h1><h1>6</h1></body>");
    Y::BaslikKodlariDuzelt(b);
    const QStringList k = Y::BaslikKodlariGetir(b);
    ASSERT_EQ(k.size(), 6);
    EXPECT_TRUE(KTaze.match(k[0]).hasMatch()) << k[0].toStdString();
    EXPECT_EQ(k[1], "Story1");
    EXPECT_TRUE(KTaze.match(k[2]).hasMatch());   // duplicate regardless of letter case
    EXPECT_EQ(k[3], " abcd ");                   // kept as written; the trimmed form counts
    EXPECT_TRUE(KTaze.match(k[4]).hasMatch());
    EXPECT_TRUE(KTaze.match(k[5]).hasMatch());
    EXPECT_EQ(QSet<QString>(k.begin(), k.end()).size(), 6);
    EXPECT_TRUE(b.Degisti());

    // With nothing to correct the document must not be marked as changed.
    THtmlBelge iyi("<body><h1 id=\"s001\">1</h1><h1 id=\"s002\">2</h1></body>");
    Y::BaslikKodlariDuzelt(iyi);
    EXPECT_FALSE(iyi.Degisti());
    EXPECT_EQ(Sira(iyi), "s001,s002");

    // Headers and paragraphs share one seen list.
    THtmlBelge o("<body><h1 id=\"x1234\">1</h1><p id=\"X1234\">p</p><P id=\"p0001\">q</P><div id=d>z</div></body>");
    // The header's x1234 is seen first, so the paragraph's X1234 is a duplicate and gets a new id.
    // The div keeps its one-letter id, because only headers and paragraphs are corrected.
    Y::OgeKodlariDuzelt(o);
    THtmlDugum *p = o.Govde()->IlkCocuk()->Sonraki();
    EXPECT_TRUE(KTaze.match(p->Ozn(u"id")).hasMatch());
    EXPECT_EQ(p->Sonraki()->Ozn(u"id"), "p0001");
    EXPECT_EQ(p->Sonraki()->Sonraki()->Ozn(u"id"), "d");
}

TEST(HtmlEditorYardimci, IcBasliklariCikar)
{
    struct T {
        const char *ad;
        QString girdi, beklenen;
        bool degisir;
    };
    // Lifting a header splits the elements around it. What stood before stays in the first copy,
    // what stood after goes into a second, and the header takes copies of the wrappers inside
    // itself so its text keeps their formatting. A half that would be empty is left out, as the
    // case two levels deep shows.
    const std::vector<T> tablo = {
        {"header in a div with text after", "<body><div class=\"x\"><h1 id=\"a\">T</h1>rest</div></body>",
         "<h1 id=\"a\"><div class=\"x\">T</div></h1><div class=\"x\">rest</div>", true},
        {"text before stays in the first div", "<body><div class=\"x\">pre<h1 id=\"a\">T</h1>rest</div></body>",
         "<div class=\"x\">pre</div><h1 id=\"a\"><div class=\"x\">T</div></h1><div class=\"x\">rest</div>", true},
        {"two levels deep", "<body><div><span><h1>T</h1></span></div></body>", "<h1><div><span>T</span></div></h1>",
         true},
        {"out of a table cell", "<body><table><tr><td><h1>T</h1>x</td></tr></table></body>",
         "<h1><table><tbody><tr><td>T</td></tr></tbody></table></h1><table><tbody><tr><td>x</td></tr></tbody></table>",
         true},
        {"body-level header untouched", "<body><h1>T</h1><div>x</div></body>", "<h1>T</h1><div>x</div>", false},
        {"header in a header is left alone", "<body><div><h1>A<span><h1>B</h1></span></h1></div></body>",
         "<h1><div>A<span><h1>B</h1></span></div></h1>", true},
        {"fragment without body", "<div><h1>T</h1></div>", "<h1><div>T</div></h1>", true},
    };
    for (const T &t : tablo) {
        THtmlBelge b(t.girdi);
        // The returned value tells whether anything moved; a document whose headers are already at
        // the top level gives false.
        EXPECT_EQ(Y::IcBasliklariCikar(b), t.degisir) << t.ad;
        EXPECT_EQ(Govde(b), t.beklenen) << t.ad;
        // The written result reads back to the same structure.
        EXPECT_EQ(THtmlBelge(b.Yaz()).Yaz(), b.Yaz()) << t.ad;
    }
    THtmlBelge b("<body><div><h1>T</h1></div></body>");
    EXPECT_TRUE(Y::BasliklariDuzlestir(b));
    EXPECT_TRUE(b.Degisti());
}

TEST(HtmlEditorYardimci, HaberSiraTasi)
{
    struct T {
        int kaynak, hedef;
        const char *sira;
        bool tasindi;
    };
    // The target is the header before which the story is placed, counted before the move. Moving 0
    // to 2 puts aaaa in front of cccc, giving bbbb,aaaa,cccc, so it ends up second. A target that
    // is negative or past the last header means the end.
    const std::vector<T> tablo = {
        {0, 2, "bbbb,aaaa,cccc", true},  {0, 9, "bbbb,cccc,aaaa", true},   // beyond the last header: to the end
        {0, -1, "bbbb,cccc,aaaa", true}, {2, 0, "cccc,aaaa,bbbb", true},
        {1, 1, "aaaa,bbbb,cccc", false},   // onto itself: nothing
        {3, 0, "aaaa,bbbb,cccc", false},   // source beyond the count
    };
    for (const T &t : tablo) {
        // Parsed anew for each row, since a move changes the document.
        THtmlBelge b(KUcHaber);
        EXPECT_EQ(Y::HaberSiraTasi(b, t.kaynak, t.hedef), t.tasindi) << t.kaynak << "->" << t.hedef;
        EXPECT_EQ(Sira(b), t.sira) << t.kaynak << "->" << t.hedef;
        // The flag must follow the result, so a move that does nothing does not mark the document
        // as changed.
        EXPECT_EQ(b.Degisti(), t.tasindi);
    }
    // The loose text moves with its story; content before the first header stays.
    THtmlBelge b(KUcHaber);
    Y::HaberSiraTasi(b, 1, 9);
    EXPECT_EQ(Govde(b), "<p>pre</p><h1 id=\"aaaa\">A</h1><p>a1</p>ta<h1 id=\"cccc\">C</h1>tc"
                        "<h1 id=\"bbbb\">B</h1><p>b1</p>tb<p>b2</p>");
    // Counts in the order left by the first move, aaaa,cccc,bbbb, so source 2 is bbbb again.
    Y::HaberSiraTasi(b, 2, 0);
    EXPECT_EQ(Govde(b), "<p>pre</p><h1 id=\"bbbb\">B</h1><p>b1</p>tb<p>b2</p><h1 id=\"aaaa\">A</h1>"
                        "<p>a1</p>ta<h1 id=\"cccc\">C</h1>tc");

    // A nested header is lifted first and moved as a story; an id kept with blanks is found.
    THtmlBelge n("<body><h1 id=\" s001 \">A</h1>x<div><h1 id=\"s002\">B</h1>y</div></body>");
    EXPECT_TRUE(Y::HaberSiraTasi(n, 0, 5));
    // The div is split by the lift: B takes a copy of it inside the header, and y keeps one after
    // it.
    EXPECT_EQ(Govde(n), "<h1 id=\"s002\"><div>B</div></h1><div>y</div><h1 id=\" s001 \">A</h1>x");

    // Attribute values the old XML route could not carry survive the move.
    THtmlBelge v("<body><h1 id=\"s001\">A</h1><p><a href=\"?a=1&amp;b=<2>\" title='x\"y'>l</a></p>"
                 "<h1 id=\"s002\">B</h1></body>");
    // There are two stories, so target 2 lies past the last and means the end.
    EXPECT_TRUE(Y::HaberSiraTasi(v, 0, 2));
    EXPECT_EQ(Govde(v), "<h1 id=\"s002\">B</h1><h1 id=\"s001\">A</h1>"
                        "<p><a href=\"?a=1&amp;b=&lt;2&gt;\" title=\"x&quot;y\">l</a></p>");

    // An html element without a body holds the stories itself.
    THtmlBelge g("<html><head><title>t</title></head><h1 id=\"s001\">A</h1>x<h1 id=\"s002\">B</h1>y</html>");
    EXPECT_TRUE(Y::HaberSiraTasi(g, 0, 9));
    EXPECT_EQ(Sira(g), "s002,s001");
    EXPECT_EQ(THtmlBelge::Yaz(g.BelgeOgesi()),
              "<html><head><title>t</title></head><h1 id=\"s002\">B</h1>y<h1 id=\"s001\">A</h1>x</html>");

    // Without a header there is no story to move.
    THtmlBelge bos("<body><p>x</p></body>");
    EXPECT_FALSE(Y::HaberSiraTasi(bos, 0, 1));
}

TEST(HtmlEditorYardimci, HaberGizliAyarla)
{
    THtmlBelge b(KUcHaber);
    Y::OgeKodlariDuzelt(b);   // ids for the paragraphs, so the hide itself changes only `disabled`
    // Clears the mark left by the id correction, so the check below sees only the effect of
    // hiding.
    b.DegistiAyarla(false);
    EXPECT_TRUE(Y::HaberGizliAyarla(b, "bbbb", true));
    EXPECT_TRUE(b.Degisti());
    QStringList isaretli;
    // Puts down one entry per child, with a plus where `disabled` is set. Text between elements
    // can't carry an attribute and shows as "text".
    for (const THtmlDugum *c = b.Govde()->IlkCocuk(); c; c = c->Sonraki())
        isaretli << (c->OgeMi() ? c->Ad() + (c->OznVar(u"disabled") ? "+" : "-") : "text");
    // Only elements from the header bbbb up to the next header are marked; the loose "tb" between
    // them stays unmarked.
    EXPECT_EQ(isaretli.join(','), "p-,h1-,p-,text,h1+,p+,text,p+,h1-,text");
    // Hiding twice changes nothing.
    EXPECT_FALSE(Y::HaberGizliAyarla(b, "bbbb", true));
    // An id that no header has changes nothing and returns false.
    EXPECT_FALSE(Y::HaberGizliAyarla(b, "none", true));

    // For the engine the hidden story goes as a whole, loose text included.
    THtmlBelge motor(b.Yaz());
    EXPECT_EQ(Y::GizliHaberleriKaldir(motor), 1);
    EXPECT_FALSE(motor.Govde()->MetinIcerik().contains("tb"));
    EXPECT_EQ(Sira(motor), "aaaa,cccc");
    EXPECT_TRUE(motor.Govde()->MetinIcerik().contains("ta"));

    // Showing the story again removes the attribute altogether instead of setting it to some other
    // value.
    EXPECT_TRUE(Y::HaberGizliAyarla(b, "bbbb", false));
    EXPECT_FALSE(b.Yaz().contains("disabled"));
}

TEST(HtmlEditorYardimci, GizliOgelerMotordaKalkar)
{
    // A hidden paragraph inside a visible story goes alone, and the loose y after it stays. A
    // hidden header takes everything up to the next header with it, including "loose", which has
    // no mark of its own.
    THtmlBelge b("<body><h1 id=\"s001\">A</h1>x<p disabled>gone</p>y<h1 id=\"s002\" disabled>B</h1>"
                 "loose<p disabled>b</p><h1 id=\"s003\">C</h1>z</body>");
    // Returns the number of hidden stories, so the single hidden paragraph in the first story is
    // not counted.
    EXPECT_EQ(Y::GizliHaberleriKaldir(b), 1);
    EXPECT_EQ(Govde(b), "<h1 id=\"s001\">A</h1>xy<h1 id=\"s003\">C</h1>z");
}

TEST(HtmlEditorYardimci, Bookmarklar)
{
    THtmlBelge b("<body><p>ab</p><h1>T</h1><p>cd</p></body>");
    THtmlDugum *ab = b.Govde()->IlkCocuk()->IlkCocuk();
    // In a text the place is a character offset: 1 lies between a and b, so the text is split
    // around the new span.
    THtmlDugum *bm = Y::BookmarkKoy(b, {ab, 1});
    EXPECT_EQ(Govde(b), "<p>a<span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>b</p>"
                        "<h1>T</h1><p>cd</p>");
    EXPECT_TRUE(Y::BookmarkMi(bm));
    THtmlDugum *cd = b.Govde()->SonCocuk()->IlkCocuk();
    // Offset 2 is the end of "cd", so the bookmark comes after the text.
    THtmlDugum *bm2 = Y::BookmarkKoy(b, {cd, 2});
    // Written and read again, the empty span still ends where it began.
    THtmlBelge g(b.Yaz());
    EXPECT_EQ(g.Yaz(), b.Yaz());

    // Navigation: bookmarks only, or also paragraphs and h2-h6, never h1.
    EXPECT_EQ(Y::BookmarkDurakBul(b, bm, true, false), bm2);
    EXPECT_EQ(Y::BookmarkDurakBul(b, bm2, true, false), nullptr);
    EXPECT_EQ(Y::BookmarkDurakBul(b, bm2, false, false), bm);
    THtmlDugum *p2 = b.Govde()->SonCocuk();
    EXPECT_EQ(Y::BookmarkDurakBul(b, bm, true, true), p2);   // skips the h1
    EXPECT_EQ(Y::BookmarkDurakBul(b, p2, false, true), bm);

    b.DegistiAyarla(false);
    // Returns how many bookmarks were removed. The text on both sides of the first one is then
    // written as "ab" again.
    EXPECT_EQ(Y::BookmarklariTemizle(b), 2);
    EXPECT_TRUE(b.Degisti());
    EXPECT_EQ(Govde(b), "<p>ab</p><h1>T</h1><p>cd</p>");
    b.DegistiAyarla(false);
    EXPECT_EQ(Y::BookmarklariTemizle(b), 0);
    EXPECT_FALSE(b.Degisti());

    // A bookmark inside another one is counted too.
    THtmlBelge ic("<body><p><span class=\"bookmark\">x<span class=\"bookmark\"></span></span>y</p></body>");
    // Unlike a prompter marker, a bookmark takes its content with it: the x inside is gone and
    // only y is left.
    EXPECT_EQ(Y::BookmarklariTemizle(ic), 2);
    EXPECT_EQ(Govde(ic), "<p>y</p>");
}

// What the caret sits in: the bookmark at it (only the first element counts) and the
// nearest element of a tag.
TEST(HtmlEditorYardimci, ImlectekiOgeler)
{
    THtmlBelge b("<body><h1 id=\"s001\"><b>T</b></h1><p><span class=\"bookmark type-bookmark\">m</span>"
                 "<span class=\"bookmark\"><i>n</i></span></p></body>");
    // The three nodes are a text inside a header, a bookmark, and a text in an element within the
    // second bookmark. They are reached by position, so a change to the HTML above needs a change
    // here.
    THtmlDugum *t = b.Govde()->IlkCocuk()->IlkCocuk()->IlkCocuk();
    THtmlDugum *m = b.Govde()->SonCocuk()->IlkCocuk();
    THtmlDugum *n = m->Sonraki()->IlkCocuk()->IlkCocuk();
    struct T {
        const char *ad;
        const THtmlDugum *imlec;
        const THtmlDugum *bookmark;
    };
    // The third row shows the limit of the search: the nearest element around n is the i, which is
    // no bookmark, so the bookmark outside it is not reported.
    for (const T &c : std::vector<T>{{"text in a bookmark", m->IlkCocuk(), m},
                                     {"the bookmark itself", m, m},
                                     {"an element inside a bookmark", n, nullptr},
                                     {"a header", t, nullptr},
                                     {"no caret", nullptr, nullptr}})
        EXPECT_EQ(Y::ImlectekiBookmark(c.imlec), c.bookmark) << c.ad;
    // Climbs through as many parents as needed: from T past the b to the h1.
    EXPECT_EQ(Y::UstEtiketBul(t, u"h1"), b.Govde()->IlkCocuk());
    EXPECT_EQ(Y::UstEtiketBul(t, u"H1"), nullptr);   // the tag as written
    EXPECT_EQ(Y::UstEtiketBul(n, u"p"), b.Govde()->SonCocuk());

    b.DegistiAyarla(false);
    // With the caret outside a bookmark nothing is deleted and the changed flag stays clear.
    EXPECT_FALSE(Y::BookmarkSil(b, t));
    EXPECT_FALSE(b.Degisti());
    EXPECT_TRUE(Y::BookmarkSil(b, m->IlkCocuk()));
    EXPECT_TRUE(b.Degisti());
    // Only the bookmark at the caret is gone, along with its text m; its neighbour is still there.
    EXPECT_EQ(THtmlBelge::Yaz(b.Govde()->SonCocuk()), "<p><span class=\"bookmark\"><i>n</i></span></p>");
}

TEST(HtmlEditorYardimci, PrompterImlec)
{
    THtmlBelge b("<body><p>abc</p><p>def</p></body>");
    THtmlDugum *abc = b.Govde()->IlkCocuk()->IlkCocuk();
    THtmlDugum *def = b.Govde()->SonCocuk()->IlkCocuk();
    Y::PrompterImlecEkle(b, {abc, 1});
    EXPECT_EQ(Govde(b), "<p>a<promptercursor/>bc</p><p>def</p>");
    // Adding a marker removes the old one first, so the document holds one at most. The split "a"
    // and "bc" are written as "abc" once more.
    Y::PrompterImlecEkle(b, {def, 3});
    EXPECT_EQ(Govde(b), "<p>abc</p><p>def<promptercursor/></p>");
    EXPECT_EQ(Y::EtiketOgeleriGetir(b, u"promptercursor").size(), 1);

    // Markers with children leave the children in place.
    THtmlBelge c("<body><p>a<promptercursor>x<b>y</b></promptercursor>z</p><promptercursor/></body>");
    // Counts both markers, the one with content and the empty one directly in the body. The x and
    // the b element move up into the paragraph.
    EXPECT_EQ(Y::PrompterImlecTemizle(c), 2);
    EXPECT_EQ(Govde(c), "<p>ax<b>y</b>z</p>");

    // The caret inside an old marker: the new marker lands where that place is afterwards.
    THtmlBelge d("<body><p>a<promptercursor>xy</promptercursor>z</p></body>");
    THtmlDugum *xy = d.Govde()->IlkCocuk()->IlkCocuk()->Sonraki()->IlkCocuk();
    // The place given lies in a node that the clean-up takes out of its marker. Offset 2 in "xy"
    // corresponds to offset 3 in "axyz", so the new marker has to stand between y and z.
    Y::PrompterImlecEkle(d, {xy, 2});
    EXPECT_EQ(Govde(d), "<p>axy<promptercursor/>z</p>");
    // An element place: a child index.
    Y::PrompterImlecEkle(d, {d.Govde(), 0});
    EXPECT_EQ(Govde(d), "<promptercursor/><p>axyz</p>");
}

TEST(HtmlEditorYardimci, BelgeXmlMetni)
{
    // Collects what HTML allows and XML does not: an attribute name that starts with a digit, an
    // attribute without a value, an unclosed br and a double hyphen inside a comment.
    THtmlBelge b("<html><body><p title='a\"b' data-x=\"1&amp;2<3\" 1x=\"n\" disabled>t &amp; &lt;u&gt;</p>"
                 "<promptercursor/><o:p></o:p><br><!-- a -- b --></body></html>");
    // The name 1x gets an underscore in front, the bare `disabled` an empty value, and the hyphens
    // in the comment are set apart with a blank.
    const QString xml = Y::BelgeXmlMetni(b);
    EXPECT_EQ(xml, "<html><body><p title=\"a&quot;b\" data-x=\"1&amp;2&lt;3\" _1x=\"n\" disabled=\"\">"
                   "t &amp; &lt;u&gt;</p><promptercursor/><o:p/><br/><!-- a - - b --></body></html>");
    QDomDocument d;
    // A real XML parser has to accept the text, which a comparison of strings alone would not
    // prove.
    EXPECT_TRUE(d.setContent(xml));
    EXPECT_EQ(d.documentElement().firstChildElement("body").firstChildElement("p").attribute("title"), "a\"b");

    // A body inside a body starts at the inner one; a fragment gets one root.
    THtmlBelge f("<h1>A</h1>x<p>y</p>");
    EXPECT_EQ(Y::BelgeXmlMetni(f), "<body><h1>A</h1>x<p>y</p></body>");
    THtmlBelge g;
    // Built node by node to get exactly one body inside another with a single text in it.
    THtmlDugum *dis = g.OgeOlustur("body");
    THtmlDugum *ic = g.OgeOlustur("body");
    ic->CocukEkle(g.MetinOlustur("x"));
    dis->CocukEkle(ic);
    g.Kok()->CocukEkle(dis);
    EXPECT_EQ(Y::BelgeXmlMetni(g), "<body>x</body>");
}

TEST(HtmlEditorYardimci, IceAktarimStilTemizle)
{
    struct T {
        const char *ad;
        QString girdi;
        bool ithal;
        QString beklenen;
    };
    // The flag says whether the text is imported or the program's own. An import loses more
    // properties than an own file does, and font-size is dropped inside a header in both.
    // Declarations that stay are trimmed at their ends and joined with a plain semicolon, but
    // their inner blanks remain, as in "color: blue".
    const std::vector<T> tablo = {
        {"import keeps only line-height", "<p style=\"color:red;font-size:12px;line-height:2\">x</p>", true,
         "<p style=\"line-height:2\">x</p>"},
        {"own file keeps it as it was", "<p style=\"color:red;font-size:12px;line-height:2\">x</p>", false,
         "<p style=\"color:red;font-size:12px;line-height:2\">x</p>"},
        {"font-size inside a header, own file",
         "<h1 style=\"font-size:3em;color:red\"><span style=\"font-size:9px\">T</span></h1>", false,
         "<h1 style=\"color:red\"><span>T</span></h1>"},
        {"font-size inside a header, import", "<h1 style=\"font-size:3em; line-height:1\">T</h1>", true,
         "<h1 style=\"line-height:1\">T</h1>"},
        {"after a semicolon and a blank", "<p style=\"line-height:2; color: blue; white-space :pre\">x</p>", false,
         "<p style=\"line-height:2;color: blue\">x</p>"},
        {"all dropped removes the attribute", "<p style=\"text-align:center;margin-left:3px\">x</p>", true, "<p>x</p>"},
        {"names compared exactly", "<p style=\"COLOR:red;colour:x\">x</p>", true,
         "<p style=\"COLOR:red;colour:x\">x</p>"},
        {"declaration without a colon", "<p style=\"class;x\">x</p>", true, "<p style=\"x\">x</p>"},
    };
    for (const T &t : tablo) {
        THtmlBelge b("<body>" + t.girdi + "</body>");
        // The expected return value is derived from the row: true exactly when the text should
        // differ.
        const bool degisir = t.girdi != t.beklenen;
        EXPECT_EQ(Y::IceAktarimStilTemizle(b, t.ithal), degisir) << t.ad;
        EXPECT_EQ(Govde(b), t.beklenen) << t.ad;
    }
}

// Every listed property, one by one: which list drops it where.
TEST(HtmlEditorYardimci, TemizlemeListeleri)
{
    struct T {
        const char *ozellik;
        bool yerelSiler, ithalSiler;
    };
    // The first flag is for own files, the second for imports. The last three properties appear in
    // neither list and must stay, among them margin-right, although margin-left goes in an import.
    const std::vector<T> tablo = {
        {"aria-hidden", true, true},    {"data-link", true, true},     {"white-space", true, true},
        {"font-size", false, true},     {"color", false, true},        {"class", false, true},
        {"margin-left", false, true},   {"text-indent", false, true},  {"text-align", false, true},
        {"margin-right", false, false}, {"line-height", false, false}, {"font-weight", false, false},
    };
    for (const T &t : tablo)
        for (bool ithal : {false, true}) {
            // In the paragraph the property stands beside top:0, which shows that the neighbour
            // survives. In the header it stands alone, which shows that the attribute disappears
            // once it is empty.
            THtmlBelge b(
                QString("<body><p style=\"%1: 1;top:0\">x</p><h1><b style=\"%1:1\">t</b></h1></body>").arg(t.ozellik));
            Y::IceAktarimStilTemizle(b, ithal);
            const bool siler = ithal ? t.ithalSiler : t.yerelSiler;
            const THtmlDugum *p = b.Govde()->IlkCocuk();
            EXPECT_EQ(p->Ozn(u"style"), siler ? QString("top:0") : QString("%1: 1;top:0").arg(t.ozellik))
                << t.ozellik << (ithal ? " import" : " own");
            // font-size is the one property whose fate depends on the place: an own file keeps it
            // in the paragraph but loses it in the header.
            const bool baslikta = siler || QString(t.ozellik) == "font-size";
            EXPECT_EQ(p->Sonraki()->IlkCocuk()->OznVar(u"style"), !baslikta) << t.ozellik;
        }
}

TEST(HtmlEditorYardimci, MetinBul)
{
    THtmlBelge b("<html><head><title>qqq</title></head><body><p>ab<b>cd</b>ef</p><p>gh</p>"
                 "<p>\u0130stanbul abc</p></body></html>");
    // These are the text nodes the expected places refer to: two that lie side by side in one
    // paragraph and one that begins with a dotted capital I.
    THtmlDugum *ab = b.Govde()->IlkCocuk()->IlkCocuk();
    THtmlDugum *cd = ab->Sonraki()->IlkCocuk();
    THtmlDugum *ist = b.Govde()->SonCocuk()->IlkCocuk();
    struct T {
        const char *ad;
        QString metin;
        bool geri, duyarli;
        THtmlKonum imlec;
        bool bulundu;
        THtmlDugum *basOge;
        int bas;
        THtmlDugum *sonOge;
        int son;
    };
    // A match may span several text nodes of one paragraph: "bc" starts at offset 1 of "ab" and
    // ends at offset 1 of "cd". In "İstanbul abc" the first word fills offsets 0 to 7 and the
    // blank 8, so "abc" runs from 9 to 12. An empty caret place starts the search from the
    // beginning.
    const std::vector<T> tablo = {
        {"across inline runs", "bc", false, false, {}, true, ab, 1, cd, 1},
        {"not across paragraphs", "fg", false, false, {}, false, nullptr, 0, nullptr, 0},
        {"backwards at the start", "ab", true, false, {ab, 0}, false, nullptr, 0, nullptr, 0},
        {"backwards from the caret", "ab", true, false, {cd, 1}, true, ab, 0, ab, 2},
        {"forward from the caret", "abc", false, false, {cd, 0}, true, ist, 9, ist, 12},
        {"head text is not searched", "qqq", false, false, {}, false, nullptr, 0, nullptr, 0},
        {"case-insensitive over a dotted capital", "istanbul abc", false, false, {}, true, ist, 0, ist, 12},
        {"case-sensitive", "AB", false, true, {}, false, nullptr, 0, nullptr, 0},
        {"empty text", "", false, false, {}, false, nullptr, 0, nullptr, 0},
    };
    for (const T &t : tablo) {
        const TBulSonuc s = Y::MetinBul(b, t.metin, t.geri, t.duyarli, t.imlec);
        EXPECT_EQ(s.Bulundu, t.bulundu) << t.ad;
        // Without a match on both sides there are no places to compare; a difference between them
        // was already reported above.
        if (!s.Bulundu || !t.bulundu)
            continue;
        EXPECT_EQ(s.Bas.Dugum, t.basOge) << t.ad;
        EXPECT_EQ(s.Bas.Ofset, t.bas) << t.ad;
        EXPECT_EQ(s.Son.Dugum, t.sonOge) << t.ad;
        EXPECT_EQ(s.Son.Ofset, t.son) << t.ad;
    }
    // With the caret at the end, backwards finds the last "abc" after the dotted capital at
    // its true place.
    const TBulSonuc s = Y::MetinBul(b, "ABC", true, false, {ist, 12});
    ASSERT_TRUE(s.Bulundu);
    EXPECT_EQ(s.Bas.Dugum, ist);
    // Cuts the match out of the original text with the returned offsets. If folding the case had
    // changed the length before it, the cut would miss "abc".
    EXPECT_EQ(ist->Metin().mid(s.Bas.Ofset, s.Son.Ofset - s.Bas.Ofset), "abc");
    // The input is four code units long, as the last character needs two. The folded text must
    // have the same length, because offsets found in it are used in the original.
    EXPECT_EQ(Y::Katla("\u0130I\U00010400").size(), 4);
}

// A word processor's file through the operations: no text is lost.
TEST(HtmlEditorYardimci, KelimeIslemciBelgesi)
{
    // The reader's own sample (one folder down), which has a header in a table cell.
    const QString html = Oku("../Corvane/data/test_HtmlDom_kelimeislemci.html");
    ASSERT_FALSE(html.isEmpty());
    THtmlBelge b(html);
    // Leaves out white space, so the comparison covers only visible characters.
    auto metin = [](const THtmlBelge &x) {
        QString s = x.Govde()->MetinIcerik();
        s.remove(QRegularExpression(QStringLiteral("\\s")));
        return s;
    };
    // Taken before the first operation, as the text to compare with at the end.
    QString once = metin(b);
    ASSERT_TRUE(once.contains(QString::fromUtf8("İstanbul")));
    // The steps build on each other: the ids must be in place before a story can be hidden by its
    // id, and the third header must be lifted before its story can move.
    Y::IceAktarimStilTemizle(b, true);
    Y::BaslikKodlariDuzelt(b);
    EXPECT_EQ(Sira(b).split(',').size(), 3);
    ASSERT_TRUE(Y::BasliklariDuzlestir(b));   // the third header sits in a table cell
    ASSERT_TRUE(Y::HaberSiraTasi(b, 2, 0));
    // After the move the third story stands first, so index 1 is the story that used to be first.
    const QString kod = Y::BaslikKodlariGetir(b)[1];
    ASSERT_TRUE(Y::HaberGizliAyarla(b, kod, true));
    // Puts the marker at the very start of the body. It holds no text, so it does not affect the
    // character comparison.
    Y::PrompterImlecEkle(b, {b.Govde(), 0});

    const QString yazi = b.Yaz();
    THtmlBelge sonra(yazi);
    // Reading and writing once more must give the same text, which shows that the edited tree can
    // be stored without loss.
    EXPECT_EQ(sonra.Yaz(), yazi);
    // Same characters, in another story order: compare as sorted multisets.
    QString a = once, c = metin(sonra);
    // Sorting removes the effect of the new story order, so a missing or doubled character still
    // shows up.
    std::sort(a.begin(), a.end());
    std::sort(c.begin(), c.end());
    EXPECT_EQ(a, c);
    EXPECT_FALSE(yazi.contains("font-size:24.0pt"));   // removed by the import clean-up
    // The empty element with a prefixed name must come through with its closing tag.
    EXPECT_TRUE(yazi.contains("<o:p></o:p>"));
    QDomDocument d;
    EXPECT_TRUE(d.setContent(Y::BelgeXmlMetni(sonra)));
}
