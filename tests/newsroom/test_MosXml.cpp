/*
 * Tests the cutting of MOS messages into elements by TMosXml and the clean-up of story bodies, in
 * two stages. The first tests use short hand-written texts with expected values, which set the
 * rules for names, attributes, white space and malformed markup. The later tests run the same
 * input through TMosXml and through the Onceki functions and demand equal results, over fixed
 * lists and over random texts put together from seeded pieces. The clean-up tests steer both sides
 * through one settings object, so the two must be called with the same settings in force.
 */
#include "newsroom/MosXml.h"

#include "MosXmlOnceki.h"
#include "Yardimci/Ayar.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Gives the element names in message order, so that one comparison shows a missing, extra or
// misplaced element.
QStringList etiketler(const TMosXml &x)
{
    QStringList s;
    for (const TXmlOge &o : x.Ogeler)
        s << o.Etiket;
    return s;
}

}   // namespace

TEST(TMosXml, ReadsIdentifiersTypeAndChildren)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle("<mos><mosID>PV</mosID><ncsID>N</ncsID><messageID>7</messageID>"
                           "<roCreate><roID>R1</roID><roSlug>S</roSlug></roCreate></mos>"));
    EXPECT_EQ(etiketler(x), (QStringList{"mosID", "ncsID", "messageID", "roCreate"}));
    EXPECT_EQ(x.VeriTur, "roCreate");
    EXPECT_EQ(x.VeriRoID, "R1");
    EXPECT_EQ(x.VeriMsgID, "7");
    EXPECT_EQ(x.VeriMosID, "PV");
    EXPECT_EQ(x.VeriNcsID, "N");
    // This lookup reads inside the element that gave the type: roSlug is a child of roCreate and
    // is not in the top-level list checked above.
    EXPECT_EQ(x.TurAltOgeDeger("roSlug"), "S");
    // mosID occurs once, at index 0. With 1 as second argument the lookup misses it, which shows
    // as an empty value here and as -1 from OgeBul; a negative argument still finds index 0.
    EXPECT_EQ(x.OgeDeger("mosID", 1), "");
    EXPECT_EQ(x.OgeBul("mosID", 1), -1);
    EXPECT_EQ(x.OgeBul("mosID", -3), 0);
    EXPECT_TRUE(x.OgeVarmi("ncsID"));
    EXPECT_FALSE(x.OgeVarmi("roAck"));
    // Deger is the raw inner markup of the element, without its own opening and closing tag. The
    // child lookups depend on that markup being kept.
    EXPECT_EQ(x.TurOgeGetir().Deger, "<roID>R1</roID><roSlug>S</roSlug>");
}

TEST(TMosXml, MessageTypes)
{
    struct Durum {
        const char *metin;
        const char *tur;
        const char *roID;
    };
    // A self-closing element keeps its slash in the name, so the type reads "roReqAll/" and code
    // that compares types must expect it. The roID is taken from the deciding element alone: in
    // the roStorySwap row the type falls to the last element, which has no content, so the roID is
    // empty although an earlier element carries X.
    const Durum durumlar[] = {
        {"<mos><mosID>a</mosID><roReqAll/></mos>", "roReqAll/", ""},
        {"<mos><heartbeat><time>x</time></heartbeat></mos>", "heartbeat", ""},
        {"<mos><reqMachInfo/></mos>", "reqMachInfo/", ""},
        // the first element of the table in message order decides
        {"<mos><roDelete><roID>D</roID></roDelete><roCreate><roID>C</roID></roCreate></mos>", "roDelete", "D"},
        // an unknown type takes the last element's name
        {"<mos><mosID>a</mosID><roStorySwap><roID>X</roID></roStorySwap><x/></mos>", "x/", ""},
        // attributes on <mos> and on roID, single quotes
        {"<mos version='2.8.5'>\r\n<roCreate>\r\n<roID type=\"a>b\">R 2</roID></roCreate></mos>", "roCreate", "R 2"},
        {"<mos></mos>", "", ""},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        // A new record for each row, so no field left by the row before can make a check pass.
        TMosXml x;
        ASSERT_TRUE(x.XmlYukle(d.metin));
        EXPECT_EQ(x.VeriTur, d.tur);
        EXPECT_EQ(x.VeriRoID, d.roID);
        // Xml holds the text exactly as it was given, line breaks and attributes included.
        EXPECT_EQ(x.Xml, d.metin);
    }
}

TEST(TMosXml, WhiteSpaceAndTextOutsideTheMessage)
{
    TMosXml x;
    const QString metin = "junk <mos>\r\n  <mosID> P </mosID>\r\n\t<roAck>\r\n<roID>1</roID></roAck>\r\n</mos> tail";
    ASSERT_TRUE(x.XmlYukle(metin));
    // The white space between the elements yields no entries of its own; the list holds just the
    // two real elements.
    EXPECT_EQ(etiketler(x), (QStringList{"mosID", "roAck"}));
    EXPECT_EQ(x.VeriMosID, " P ");   // untrimmed
    EXPECT_EQ(x.OgeDeger("roAck"), "\r\n<roID>1</roID>");
    // The text before and after the message is ignored by the cutter but stays in Xml.
    EXPECT_EQ(x.Xml, metin);
}

TEST(TMosXml, NoMessageLeavesTheRecordUntouched)
{
    // Five ways to have no complete message: no opening mos tag, the closing one before the
    // opening one, no closing one, empty text, and a self-closed mos, which does not count as an
    // opening.
    for (const char *metin : {"<mosID>x</mosID>", "</mos><mos>", "<mos><roAck/>", "", "<mos/></mos>"}) {
        SCOPED_TRACE(metin);
        TMosXml x;
        ASSERT_TRUE(x.XmlYukle("<mos><mosID>keep</mosID><roDelete><roID>K</roID></roDelete></mos>"));
        // Temizle sets this field to skLower, so skUpper is a value that an unwanted reset during
        // the failed load would visibly change.
        x.SunucuKatman = TMosSunucuKatman::skUpper;
        EXPECT_FALSE(x.XmlYukle(metin));
        EXPECT_EQ(x.VeriMosID, "keep");
        EXPECT_EQ(x.VeriRoID, "K");
        EXPECT_EQ(x.SunucuKatman, TMosSunucuKatman::skUpper);
    }
    TMosXml x;
    x.XmlYukle("<mos><roAck/></mos>");
    x.SunucuKatman = TMosSunucuKatman::skUpper;
    // The counterpart of a failed load: Temizle does empty the record and puts the layer back to
    // skLower.
    x.Temizle();
    EXPECT_TRUE(x.Ogeler.isEmpty() && x.VeriTur.isEmpty() && x.Xml.isEmpty());
    EXPECT_EQ(x.SunucuKatman, TMosSunucuKatman::skLower);
}

TEST(TMosXml, MalformedMarkupGivesOddElementsNotErrors)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle("<mos><!-- a --><mosID>x<roCreate><roID>R</roID><p </mos>"));
    // A markup comment is not skipped. It is cut like an element, and its name runs up to the
    // first blank, giving "!--".
    EXPECT_EQ(x.Ogeler.first().Etiket, "!--");
    EXPECT_FALSE(x.Ogeler.isEmpty());
    // Tags with an empty or blank name must not make the load fail; what elements they give is
    // left open here.
    ASSERT_TRUE(x.XmlYukle("<mos>< ><></></mos>"));
}

TEST(TMosXml, ChildBlocks)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle("<mos><roCreate><roID>R</roID>"
                           "<story><storyID>1</storyID></story>"
                           "<story a=\"b\"><storyID>2</storyID></story>"
                           "<story><storyID>3</storyID><story>in</story>cut</story>"
                           "</roCreate></mos>"));
    // With true the blocks come without their own tags, with false the tags and attributes stay. A
    // block ends at the first closing tag of its name, without counting nesting: in the third
    // story the inner closing tag ends the outer block, so "cut" is lost and the inner story is
    // not listed separately.
    EXPECT_EQ(x.TurAltOgelerDizi("story", true),
              (QStringList{"<storyID>1</storyID>", "<storyID>2</storyID>", "<storyID>3</storyID><story>in"}));
    const QStringList butun = x.TurAltOgelerDizi("story", false);
    // Must stop the test on a wrong size, because the lines below index into the list.
    ASSERT_EQ(butun.size(), 3);
    EXPECT_EQ(butun[0], "<story><storyID>1</storyID></story>");
    EXPECT_EQ(butun[1], "<story a=\"b\"><storyID>2</storyID></story>");
    EXPECT_TRUE(x.TurAltOgelerDizi("none", true).isEmpty());
    EXPECT_EQ(x.TurAltOgeDeger("storyI"), "");   // a name is matched whole
}

TEST(TMosXml, ChildLookupsReadAttributesAndQuotes)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle("<mos><roStorySend><roID>R</roID><storyID>S</storyID>"
                           "<storyBody Read1stMEMasBody=\"true\"><p>Hi</p></storyBody>"
                           "<storySlug/></roStorySend>"
                           "<roElementAction operation='INSERT'><x/></roElementAction></mos>"));
    // The name alone finds the child even when its opening tag carries attributes.
    EXPECT_EQ(x.TurAltOgeDeger("storyBody"), "<p>Hi</p>");
    // A self-closed child gives an empty value, the same answer as for a name that does not occur,
    // so this lookup cannot tell the two apart.
    EXPECT_EQ(x.TurAltOgeDeger("storySlug"), "");
    EXPECT_EQ(x.OgelerBul("roElementAction").size(), 1);

    struct Durum {
        const char *parametre;
        const char *deger;
    };
    // The name must match whole, so "preoperation" does not answer for "operation". Blanks around
    // the equals sign are accepted, and so are both kinds of quote, but a value without quotes or
    // without its closing quote reads as empty.
    const Durum durumlar[] = {
        {"operation='INSERT'", "INSERT"},
        {"operation=\"MOVE\"", "MOVE"},
        {"a=\"1\" operation = \"DELETE\"", "DELETE"},
        {"preoperation=\"X\"", ""},
        {"operation=INSERT", ""},
        {"operation=\"open", ""},
        {"", ""},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(MosOznitelik(d.parametre, "operation"), d.deger) << d.parametre;
}

TEST(TMosXml, PlainTextOfRawValues)
{
    // Decoded brackets must survive: the C in angle brackets comes out as text and is not dropped
    // as a tag, unlike the real b tags in the next check. Named, hexadecimal and decimal
    // references are covered.
    EXPECT_EQ(MosMetin("A &amp; B &lt;C&gt; &#x15E;&#252;"), "A & B <C> Şü");
    EXPECT_EQ(MosMetin("a<b>bold</b>"), "abold");
    // The emoji takes two QString units, a surrogate pair, which must pass through unsplit.
    EXPECT_EQ(MosMetin("plain 🎉"), "plain 🎉");
}

// Holds the settings for the clean-up tests. GoogleTest builds a new fixture for each TEST_F, so
// changes do not reach another test; within one test they last until overwritten, so the order of
// the steps matters.
class TMosXmlDuzelt : public ::testing::Test {
protected:
    TAyar a;
};

TEST_F(TMosXmlDuzelt, CommentBrackets)
{
    a.Mos_YorumAyiraclar = true;
    struct Durum {
        const char *A;
        const char *B;
        const char *metin;
        const char *sonuc;
    };
    // References 0091 and 0093 are the codes of the square brackets and count as brackets. A
    // comment running over a paragraph end is closed there and opened again in the next paragraph,
    // so the pi tags never straddle a p tag. An opening bracket without its partner stays as text.
    // In the last row "p" becomes the opening pi tag and the next ">" the closing one, twice; the
    // p and ">" inside the inserted tags are not replaced again.
    const Durum durumlar[] = {
        {"[[", "]]", "a&#0091;&#0091;b&#0093;&#0093;c", "a<pi>b</pi>c"},
        {"[[", "]]", "<p>[[x</p><p>y]]</p>", "<p><pi>x</pi></p><p><pi>y</pi></p>"},
        {"[[", "]]", "[[a]] b [[c]]", "<pi>a</pi> b <pi>c</pi>"},
        {"[[", "]]", "[[open only", "[[open only"},
        {" ", "]]", "a b]]", "a b]]"},   // a bracket blank after trimming: off
        // brackets that match the inserted markup must not loop
        {"<", ">", "a<b>c", "a<pi>b</pi>c"},
        {"p", ">", "<p>hello</p>", "<<pi></pi>hello</<pi></pi>"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        a.Mos_YorumAyiracA = d.A;
        a.Mos_YorumAyiracB = d.B;
        EXPECT_EQ(TMosXml::VeriDuzelt(d.metin, a), d.sonuc);
    }
    // The brackets are valid again, so it is the switch alone that leaves the text unchanged.
    a.Mos_YorumAyiraclar = false;
    a.Mos_YorumAyiracA = "[[";
    a.Mos_YorumAyiracB = "]]";
    EXPECT_EQ(TMosXml::VeriDuzelt("[[x]]", a), "[[x]]");
}

TEST_F(TMosXmlDuzelt, HiddenText)
{
    // The markers vanish together with the text between them. The pair with an empty end marker is
    // passed over, so "X1" stays: the two A to B runs and the braces go, leaving "- X1 ".
    a.Mos_ParGizleMetinDizi = {{"A", "B"}, {"X", ""}, {"{", "}"}};
    a.Mos_ParGizleMetinAdet = 3;
    a.Mos_ParGizle = true;
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB-AyB X1 {z}", a), "- X1 ");
    a.Mos_ParGizleMetinAdet = 1;   // only the first pair counts
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB {z}", a), " {z}");
    // The pairs and the count are still set; the switch alone turns hiding off.
    a.Mos_ParGizle = false;
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB-AyB", a), "AxB-AyB");
}

TEST_F(TMosXmlDuzelt, StoryItemsAndRemovedBlocks)
{
    const QString oge = "<storyItem><mosAbstract>Clip 1</mosAbstract><itemID>1</itemID></storyItem>"
                        "<storyItem><itemID>2</itemID></storyItem>";
    a.Mos_EkMetinler = true;
    // An item shrinks to its abstract behind two character references, and its other children are
    // dropped. The second item has no abstract and disappears entirely.
    EXPECT_EQ(TMosXml::VeriDuzelt(oge, a), "<storyItem>&#x25B6;&#xFE0F;Clip 1</storyItem>");
    // An item that is never closed is left as it stands, so the rest of the body is not swallowed.
    EXPECT_EQ(TMosXml::VeriDuzelt("<p>a</p><storyItem><mosAbstract>x", a), "<p>a</p><storyItem><mosAbstract>x");
    a.Mos_EkMetinler = false;
    EXPECT_EQ(TMosXml::VeriDuzelt(oge, a), "");
    // These elements go with their content, attributes or not, which joins a, b and c. The colf at
    // the end has no closing tag, so it and the text after it remain.
    EXPECT_EQ(TMosXml::VeriDuzelt("<p>a<storyPresenterRR>Ann</storyPresenterRR>b<colf>1</colf>"
                                  "<colb>2</colb><colb x='1'>3</colb>c</p><colf>open",
                                  a),
              "<p>abc</p><colf>open");
}

// ---- the linear cutter and clean-up against the reference ----

namespace {

// Texts built from pieces that matter to the cutter and the clean-up:
// markers, half markers, quotes, brackets, white space. Fixed seeds, so a
// failure names a text that comes back.
class TKorpus {
public:
    // The same seed gives the same sequence of numbers, since the standard fixes the output of
    // mt19937.
    explicit TKorpus(unsigned tohum) : FUret(tohum) {}

    // Gives 0 to n - 1. n must be above zero, or the remainder divides by zero.
    int Sayi(int n) { return int(FUret() % unsigned(n)); }
    QString Metin(const QStringList &parcalar, int enCok)
    {
        QString s;
        // The number of pieces is drawn once, from 0 to enCok inclusive, so an empty text is
        // possible.
        for (int n = Sayi(enCok + 1); n > 0; --n)
            s += parcalar[Sayi(int(parcalar.size()))];
        return s;
    }

private:
    // Each draw moves this state on, so a text depends on the draws before it. Adding or
    // reordering a call changes the texts that follow.
    std::mt19937 FUret;
};

const QStringList &mosParcalar()
{
    // Pieces are picked by index, so adding, removing or moving one changes the random messages of
    // the existing seeds. Matching pairs let real elements form; the others give half tags, names
    // that hold "<" or a slash, and closing tags with blanks or attributes.
    static const QStringList p = {
        "<mos>",
        "</mos>",
        "<mos a='1'>",
        "<mos/>",
        "<mosID>",
        "</mosID>",
        "<ncsID>",
        "</ncsID>",
        "<messageID>",
        "</messageID>",
        "<roCreate>",
        "</roCreate>",
        "<roStorySend>",
        "</roStorySend>",
        "<roID>",
        "</roID>",
        "<roID a=\"x\">",
        "<roReqAll/>",
        "<heartbeat>",
        "</heartbeat>",
        "<a>",
        "</a>",
        "<a x='>'>",
        "<a/>",
        "</a >",
        "<b>",
        "</b>",
        "<a b>",
        "<a\tb='1'>",
        "<a</a>",
        "</a</b>",
        "<a x</a>",
        "</",
        "<",
        ">",
        "/",
        "'",
        "\"",
        " ",
        "\r\n",
        "\t",
        "x",
        "R1",
        "<!-- c -->",
        "< >",
        "<>",
        "</>",
        "<a<b>",
        "</a<b>",
        "<t1>",
        "</t1>",
        "<t2>",
        "</t2>",
        "<t3 x>",
        "</t3>",
        "</ t1>",
        "<roAck>",
        "</roAck>",
        "<x/>",
        "</x/>",
    };
    return p;
}

const QStringList &govdeParcalar()
{
    // Picked by index as well, so an edit here changes the bodies drawn. A, B, x and the square
    // brackets are listed because the comparison tests use them as markers. The pieces that open
    // or close an item and its abstract together make nested items likelier than single tags
    // would, and the cut-off reference tests a bracket code that is not complete.
    static const QStringList p = {
        "<storyPresenterRR>",
        "</storyPresenterRR>",
        "<storyPresenterRR a='>'>",
        "<colf>",
        "</colf>",
        "<colf/>",
        "<colf a='1'>",
        "</colf >",
        "<colfx>",
        "<colb>",
        "</colb>",
        "&#0091;",
        "&#0093;",
        "&#009",
        "[[",
        "]]",
        "[",
        "]",
        "<p>",
        "</p>",
        "<p/>",
        "<p class=\"x\">",
        "<p a='>'>",
        "<pi>",
        "</pi>",
        "<pre>",
        "<storyItem>",
        "</storyItem>",
        "<storyItem/>",
        "<storyItem a=\"",
        "<storyItem x='1'>",
        "<mosAbstract>",
        "</mosAbstract>",
        "<mosAbstract/>",
        "</mosAbstract >",
        "<itemID>1</itemID>",
        "A",
        "B",
        "x",
        "Clip",
        "\"",
        "'",
        "<",
        ">",
        "/",
        " ",
        "\r\n",
        "<storyItem><mosAbstract>",
        "</mosAbstract></storyItem>",
        "<mosAbstract><storyItem a='",
        "Şü 🎉",
    };
    return p;
}

// Inputs of the other tests and the edge cases of the clean-up.
const QStringList &sabitGovdeler()
{
    // Literals on neighbouring lines without a comma between them form one body, so a comma lost
    // or added here silently merges or splits cases.
    static const QStringList g = {
        "",
        "a&#0091;&#0091;b&#0093;&#0093;c",
        "<p>[[x</p><p>y]]</p>",
        "[[a]] b [[c]]",
        "[[open only",
        "a b]]",
        "a<b>c",
        "<p>hello</p>",
        "[[x]]",
        "AxB-AyB X1 {z}",
        "AxB {z}",
        "AxB-AyB",
        "AxB-AyB-C",
        "a[[b]]c[[d]]",
        "<storyItem><mosAbstract>Clip 1</mosAbstract><itemID>1</itemID></storyItem>"
        "<storyItem><itemID>2</itemID></storyItem>",
        "<p>a</p><storyItem><mosAbstract>x",
        "<p>a<storyPresenterRR>Ann</storyPresenterRR>b<colf>1</colf><colb>2</colb><colb x='1'>3</colb>c</p><colf>open",
        "<p>Şehir [[not]] &lt;b&gt; مرحبا 🎉</p><p onclick=\"x()\">two<script>alert(1)</script>"
        "<img src=\"file:///etc/passwd\"/><blink>blink</blink></p><h1>not a header</h1>",
        "plain",
        "<p>body of two</p>",
        // an abstract that holds items: the text after a new item is read again
        "<storyItem><mosAbstract><storyItem>in</mosAbstract></storyItem>tail</storyItem>",
        "<storyItem><mosAbstract><storyItem a=\"</mosAbstract></storyItem>\"><mosAbstract>y</mosAbstract>"
        "</storyItem>z",
        "<storyItem><mosAbstract><storyItem/></mosAbstract></storyItem>",
        "[[<p>a</p><p x='>'>b<p/>c</p]]",
        "<colf><colf></colf></colf>",
        "<co<colf></colf>lf>x</colf>",
    };
    return g;
}

const QStringList &sabitMesajlar()
{
    // Includes texts that hold no complete message, for which both cutters must return false and
    // keep the record filled beforehand.
    static const QStringList m = {
        "<mos><mosID>PV</mosID><ncsID>N</ncsID><messageID>7</messageID>"
        "<roCreate><roID>R1</roID><roSlug>S</roSlug></roCreate></mos>",
        "<mos><mosID>a</mosID><roReqAll/></mos>",
        "<mos><heartbeat><time>x</time></heartbeat></mos>",
        "<mos><reqMachInfo/></mos>",
        "<mos><roDelete><roID>D</roID></roDelete><roCreate><roID>C</roID></roCreate></mos>",
        "<mos><mosID>a</mosID><roStorySwap><roID>X</roID></roStorySwap><x/></mos>",
        "<mos version='2.8.5'>\r\n<roCreate>\r\n<roID type=\"a>b\">R 2</roID></roCreate></mos>",
        "<mos></mos>",
        "junk <mos>\r\n  <mosID> P </mosID>\r\n\t<roAck>\r\n<roID>1</roID></roAck>\r\n</mos> tail",
        "<mosID>x</mosID>",
        "</mos><mos>",
        "<mos><roAck/>",
        "",
        "<mos/></mos>",
        "<mos><!-- a --><mosID>x<roCreate><roID>R</roID><p </mos>",
        "<mos>< ><></></mos>",
        "<mos><roCreate><roID>R</roID><story><storyID>1</storyID></story><story a=\"b\"><storyID>2</storyID></story>"
        "<story><storyID>3</storyID><story>in</story>cut</story></roCreate></mos>",
        "<mos><roStorySend><roID>R</roID><storyID>S</storyID><storyBody Read1stMEMasBody=\"true\"><p>Hi</p>"
        "</storyBody><storySlug/></roStorySend><roElementAction operation='INSERT'><x/></roElementAction></mos>",
        // a closing tag inside the opening one, and one that runs past the end
        "<mos><a x</a>y</a></mos>",
        "<mos><a>y</mos></a></mos>",
        "<mos><a<b>c</a<b></mos>",
    };
    return m;
}

// Loads one text with both cutters into records of the same type and compares them field by field.
// The ASSERT lines return from this function only, not from the calling test, which is why the
// callers' random loops check HasFailure.
void ayniKesim(const QString &metin)
{
    // Some texts run to thousands of characters; the limit keeps the failure report readable.
    SCOPED_TRACE(metin.left(300).toStdString());
    TMosXml yeni, eski;
    // Filled first, so that a false result must leave both as they were.
    const QString dolu = "<mos><mosID>keep</mosID><roDelete><roID>K</roID></roDelete></mos>";
    ASSERT_TRUE(yeni.XmlYukle(dolu));
    ASSERT_TRUE(Onceki::XmlYukle(eski, dolu));
    ASSERT_EQ(yeni.XmlYukle(metin), Onceki::XmlYukle(eski, metin));
    EXPECT_EQ(yeni.Xml, eski.Xml);
    EXPECT_EQ(yeni.VeriTur, eski.VeriTur);
    EXPECT_EQ(yeni.VeriRoID, eski.VeriRoID);
    EXPECT_EQ(yeni.VeriMosID, eski.VeriMosID);
    EXPECT_EQ(yeni.VeriNcsID, eski.VeriNcsID);
    EXPECT_EQ(yeni.VeriMsgID, eski.VeriMsgID);
    // The loop below indexes both lists by the size of one, so unequal sizes must stop here.
    ASSERT_EQ(yeni.Ogeler.size(), eski.Ogeler.size());
    for (int i = 0; i < yeni.Ogeler.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(yeni.Ogeler[i].Etiket, eski.Ogeler[i].Etiket);
        EXPECT_EQ(yeni.Ogeler[i].Deger, eski.Ogeler[i].Deger);
        EXPECT_EQ(yeni.Ogeler[i].Parametre, eski.Ogeler[i].Parametre);
    }
}

}   // namespace

TEST(TMosXml, CutsEveryCorpusMessageLikeTheReference)
{
    for (const QString &m : sabitMesajlar())
        ayniKesim(m);
    TKorpus k(1);
    // Stops at the first text that differs, so its report is not buried under later ones.
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        const QString ic = k.Metin(mosParcalar(), 30);
        // Four shapes in equal shares: bare pieces, which often hold no message; one wrapped
        // message; a message with pieces around it; and one with a second closing mos tag, where
        // both cutters must choose the same end.
        switch (k.Sayi(4)) {
        case 0: ayniKesim(ic); break;
        case 1: ayniKesim("<mos>" + ic + "</mos>"); break;
        case 2: ayniKesim(k.Metin(mosParcalar(), 3) + "<mos>" + ic + "</mos>" + k.Metin(mosParcalar(), 3)); break;
        default: ayniKesim("<mos>" + ic + "</mos>" + ic + "</mos>"); break;
        }
    }
}

TEST(TMosXml, CutsMessagesFullOfUnclosedTagsLikeTheReference)
{
    // Tags that never close make the cutter index the closing tags; twenty
    // of them up front do so early, and the rest of the message is cut with
    // the index: closings inside opening tags, with white space, past the
    // end, of names that hold "<" or "/".
    TKorpus k(2);
    // The names z0 to z19 are all different and none has a closing tag, so finding one closing tag
    // does not settle the search for another name.
    QString onu;
    for (int i = 0; i < 20; ++i)
        onu += QStringLiteral("<z%1>").arg(i);
    onu += QString(" ").repeated(300);
    for (int i = 0; i < 2000 && !HasFailure(); ++i)
        ayniKesim("<mos>" + onu + k.Metin(mosParcalar(), 60) + "</mos>" + k.Metin(mosParcalar(), 4) + "</mos>");

    // Long messages mixing both, the index coming in part-way.
    const QStringList acik = {"<x>", "<y a='1'>", "<t1>", "<a b>", "<a</a>", "<q/>", "<a x</a>", "< >", "<!---->"};
    const QStringList kapanis = {"</x>", "</t1>", "</a>", "</y>", "</a</a>", "</a x</a>", "</q/>", "</x >", "</a b>"};
    for (int i = 0; i < 40 && !HasFailure(); ++i) {
        QString s = "<mos><mosID>M</mosID>";
        // Between 200 and 3199 steps, each adding a tag or up to three corpus pieces.
        const int n = 200 + k.Sayi(3000);
        for (int j = 0; j < n; ++j) {
            // Out of 100 draws about 30 take a fixed opening tag, 40 a numbered one, 8 a fixed
            // closing tag, 7 a numbered one and 15 corpus pieces. Openings thus far outnumber
            // closings, yet numbers below 400 on both sides still let some pairs meet.
            const int r = k.Sayi(100);
            if (r < 70)
                s += r < 30 ? acik[k.Sayi(int(acik.size()))] : QStringLiteral("<n%1>").arg(k.Sayi(400));
            else if (r < 85)
                s += r < 78 ? kapanis[k.Sayi(int(kapanis.size()))] : QStringLiteral("</n%1>").arg(k.Sayi(400));
            else
                s += k.Metin(mosParcalar(), 3);
        }
        // Half of the messages get closing tags after the first end and then a second end, so the
        // cutters must agree on whether those late tags may close anything.
        s += k.Sayi(2) ? "</mos>" : "</mos></x></n1></mos>";
        ayniKesim(s);
    }
    // The worst case for a plain search: 8000 openings of three characters make 24000, and
    // scanning from each to the end would read about 96 million. The next line adds one closing
    // tag shared by all of them; the last two overlap closing tags with each other and with
    // opening ones.
    ayniKesim("<mos>" + QString("<x>").repeated(8000) + "</mos>");
    ayniKesim("<mos>" + QString("<x>").repeated(8000) + "</x></mos>");
    ayniKesim("<mos>" + onu + QString("</</</</a").repeated(3000) + "<a></a></mos>");
    ayniKesim("<mos>" + onu + QString("<a</</a>").repeated(3000) + "</mos>");
}

TEST_F(TMosXmlDuzelt, CleansEveryCorpusBodyLikeTheReference)
{
    struct Ayiraclar {
        const char *A, *B;
    };
    // Beyond ordinary brackets, the rows have markers that are part of the markup, that equal the
    // inserted pi tags, that stand in reversed order, that are the same on both sides, or that are
    // blank.
    const Ayiraclar ayiraclar[] = {{"[[", "]]"}, {"<", ">"},  {"p", ">"}, {"[", "]"},        {"<p>", "</p>"},
                                   {"]]", "[["}, {" ", "]]"}, {"x", "x"}, {"<pi>", "</pi>"}, {"</p", "<p"}};
    // The lists cover no pairs, an empty end, an empty start, equal start and end, and markers
    // that are themselves tags.
    const QVector<QPair<QString, QString>> ciftler[] = {
        {},
        {{"A", "B"}},
        {{"A", "B"}, {"X", ""}, {"{", "}"}},
        {{"<colf>", "</colf>"}, {"[", "]"}},
        {{"x", "x"}, {"<p>", "</p>"}, {"", "A"}},
    };
    // Captures the settings by reference, so each call sees the values of the current round. Both
    // functions get the same raw body, and EXPECT lets the second comparison run even when the
    // first one fails.
    auto karsilastir = [&](const QString &metin) {
        SCOPED_TRACE(metin.left(300).toStdString());
        EXPECT_EQ(TMosXml::VeriDuzelt(metin, a), Onceki::VeriDuzelt(metin, a));
        EXPECT_EQ(TMosXml::GizliVeYorumDuzelt(metin, a), Onceki::GizliVeYorumDuzelt(metin, a));
    };
    // Created once, outside the loops, so each of the 100 setups gets different random bodies.
    TKorpus k(3);
    int sira = 0;
    for (const Ayiraclar &ay : ayiraclar) {
        for (const auto &cift : ciftler) {
            for (int ek = 0; ek < 2; ++ek) {
                // Off in every fifth setup, so the path without comment marking is compared too.
                a.Mos_YorumAyiraclar = sira % 5 != 0;
                a.Mos_YorumAyiracA = ay.A;
                a.Mos_YorumAyiracB = ay.B;
                a.Mos_ParGizle = !cift.isEmpty();
                a.Mos_ParGizleMetinDizi = cift;
                // In odd rounds the count is one below the list size, so the last pair must be
                // ignored. For the empty list that gives -1, while hiding is switched off. Odd
                // rounds are also those with ek at 1, so the lower count goes together with
                // Mos_EkMetinler.
                a.Mos_ParGizleMetinAdet = int(cift.size()) - sira % 2;
                a.Mos_EkMetinler = ek == 1;
                ++sira;
                for (const QString &g : sabitGovdeler())
                    karsilastir(g);
                for (int i = 0; i < 60 && !HasFailure(); ++i)
                    karsilastir(k.Metin(govdeParcalar(), 40));
                // Leaves all the loops at once; a break would end just the innermost one.
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST_F(TMosXmlDuzelt, CleansLongBodiesLikeTheReference)
{
    // No bracket texts are set in this test, so the ones a new TAyar holds apply.
    a.Mos_YorumAyiraclar = true;
    a.Mos_EkMetinler = true;
    a.Mos_ParGizle = true;
    a.Mos_ParGizleMetinDizi = {{"{", "}"}};
    a.Mos_ParGizleMetinAdet = 1;
    // Each body repeats one pattern often enough to make repeated rescanning costly: removed
    // blocks, many short comments, one comment over 1000 paragraphs, items inside abstracts, and
    // openings that share a single closing tag. The braces set above occur in the sixth body only.
    const QStringList uzunlar = {
        QString("<colf></colf>").repeated(3000),
        QString("[[x]] ").repeated(3000),
        QString("[[<p>a</p>").repeated(1000) + "]]",
        QString("<p>Lead</p><storyItem><mosAbstract>Clip</mosAbstract><itemID>1</itemID></storyItem>").repeated(500),
        QString("<storyItem><mosAbstract><storyItem a='</mosAbstract></storyItem>").repeated(300) + "'>",
        QString("{x}<colb>1</colb>&#0091;&#0091;y&#0093;&#0093;<storyPresenterRR>").repeated(800),
        QString("<colf>").repeated(2000) + "</colf>",
    };
    for (const QString &g : uzunlar) {
        SCOPED_TRACE(g.left(100).toStdString());
        EXPECT_EQ(TMosXml::VeriDuzelt(g, a), Onceki::VeriDuzelt(g, a));
    }
    TKorpus k(4);
    for (int i = 0; i < 20 && !HasFailure(); ++i) {
        // Up to 3000 pieces instead of 40, so that openings and closings can lie far apart with
        // much other markup between them.
        const QString g = k.Metin(govdeParcalar(), 3000);
        SCOPED_TRACE(g.left(300).toStdString());
        EXPECT_EQ(TMosXml::VeriDuzelt(g, a), Onceki::VeriDuzelt(g, a));
    }
}
