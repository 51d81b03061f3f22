#include "newsroom/MosXml.h"

#include "Yardimci/Ayar.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(x.TurAltOgeDeger("roSlug"), "S");
    EXPECT_EQ(x.OgeDeger("mosID", 1), "");
    EXPECT_EQ(x.OgeBul("mosID", 1), -1);
    EXPECT_EQ(x.OgeBul("mosID", -3), 0);
    EXPECT_TRUE(x.OgeVarmi("ncsID"));
    EXPECT_FALSE(x.OgeVarmi("roAck"));
    EXPECT_EQ(x.TurOgeGetir().Deger, "<roID>R1</roID><roSlug>S</roSlug>");
}

TEST(TMosXml, MessageTypes)
{
    struct Durum {
        const char *metin;
        const char *tur;
        const char *roID;
    };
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
        TMosXml x;
        ASSERT_TRUE(x.XmlYukle(d.metin));
        EXPECT_EQ(x.VeriTur, d.tur);
        EXPECT_EQ(x.VeriRoID, d.roID);
        EXPECT_EQ(x.Xml, d.metin);
    }
}

TEST(TMosXml, WhiteSpaceAndTextOutsideTheMessage)
{
    TMosXml x;
    const QString metin = "junk <mos>\r\n  <mosID> P </mosID>\r\n\t<roAck>\r\n<roID>1</roID></roAck>\r\n</mos> tail";
    ASSERT_TRUE(x.XmlYukle(metin));
    EXPECT_EQ(etiketler(x), (QStringList{"mosID", "roAck"}));
    EXPECT_EQ(x.VeriMosID, " P ");   // untrimmed
    EXPECT_EQ(x.OgeDeger("roAck"), "\r\n<roID>1</roID>");
    EXPECT_EQ(x.Xml, metin);
}

TEST(TMosXml, NoMessageLeavesTheRecordUntouched)
{
    for (const char *metin : {"<mosID>x</mosID>", "</mos><mos>", "<mos><roAck/>", "", "<mos/></mos>"}) {
        SCOPED_TRACE(metin);
        TMosXml x;
        ASSERT_TRUE(x.XmlYukle("<mos><mosID>keep</mosID><roDelete><roID>K</roID></roDelete></mos>"));
        x.SunucuKatman = TMosSunucuKatman::skUpper;
        EXPECT_FALSE(x.XmlYukle(metin));
        EXPECT_EQ(x.VeriMosID, "keep");
        EXPECT_EQ(x.VeriRoID, "K");
        EXPECT_EQ(x.SunucuKatman, TMosSunucuKatman::skUpper);
    }
    TMosXml x;
    x.XmlYukle("<mos><roAck/></mos>");
    x.SunucuKatman = TMosSunucuKatman::skUpper;
    x.Temizle();
    EXPECT_TRUE(x.Ogeler.isEmpty() && x.VeriTur.isEmpty() && x.Xml.isEmpty());
    EXPECT_EQ(x.SunucuKatman, TMosSunucuKatman::skLower);
}

TEST(TMosXml, MalformedMarkupGivesOddElementsNotErrors)
{
    TMosXml x;
    ASSERT_TRUE(x.XmlYukle("<mos><!-- a --><mosID>x<roCreate><roID>R</roID><p </mos>"));
    EXPECT_EQ(x.Ogeler.first().Etiket, "!--");
    EXPECT_FALSE(x.Ogeler.isEmpty());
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
    EXPECT_EQ(x.TurAltOgelerDizi("story", true),
              (QStringList{"<storyID>1</storyID>", "<storyID>2</storyID>", "<storyID>3</storyID><story>in"}));
    const QStringList butun = x.TurAltOgelerDizi("story", false);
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
    EXPECT_EQ(x.TurAltOgeDeger("storyBody"), "<p>Hi</p>");
    EXPECT_EQ(x.TurAltOgeDeger("storySlug"), "");
    EXPECT_EQ(x.OgelerBul("roElementAction").size(), 1);

    struct Durum {
        const char *parametre;
        const char *deger;
    };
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
    EXPECT_EQ(MosMetin("A &amp; B &lt;C&gt; &#x15E;&#252;"), "A & B <C> Şü");
    EXPECT_EQ(MosMetin("a<b>bold</b>"), "abold");
    EXPECT_EQ(MosMetin("plain 🎉"), "plain 🎉");
}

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
    a.Mos_YorumAyiraclar = false;
    a.Mos_YorumAyiracA = "[[";
    a.Mos_YorumAyiracB = "]]";
    EXPECT_EQ(TMosXml::VeriDuzelt("[[x]]", a), "[[x]]");
}

TEST_F(TMosXmlDuzelt, HiddenText)
{
    a.Mos_ParGizleMetinDizi = {{"A", "B"}, {"X", ""}, {"{", "}"}};
    a.Mos_ParGizleMetinAdet = 3;
    a.Mos_ParGizle = true;
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB-AyB X1 {z}", a), "- X1 ");
    a.Mos_ParGizleMetinAdet = 1;   // only the first pair counts
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB {z}", a), " {z}");
    a.Mos_ParGizle = false;
    EXPECT_EQ(TMosXml::VeriDuzelt("AxB-AyB", a), "AxB-AyB");
}

TEST_F(TMosXmlDuzelt, StoryItemsAndRemovedBlocks)
{
    const QString oge = "<storyItem><mosAbstract>Clip 1</mosAbstract><itemID>1</itemID></storyItem>"
                        "<storyItem><itemID>2</itemID></storyItem>";
    a.Mos_EkMetinler = true;
    EXPECT_EQ(TMosXml::VeriDuzelt(oge, a), "<storyItem>&#x25B6;&#xFE0F;Clip 1</storyItem>");
    EXPECT_EQ(TMosXml::VeriDuzelt("<p>a</p><storyItem><mosAbstract>x", a), "<p>a</p><storyItem><mosAbstract>x");
    a.Mos_EkMetinler = false;
    EXPECT_EQ(TMosXml::VeriDuzelt(oge, a), "");
    EXPECT_EQ(TMosXml::VeriDuzelt("<p>a<storyPresenterRR>Ann</storyPresenterRR>b<colf>1</colf>"
                                  "<colb>2</colb><colb x='1'>3</colb>c</p><colf>open",
                                  a),
              "<p>abc</p><colf>open");
}
