// The small XML tree and its path selections.
#include "studio/dosya/XmlYardimci.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(XmlYardimci, PathsSelectByNamespaceNotByPrefix)
{
    auto b = XmlBelgeOlustur();
    // The document says x and y where the paths say a and b; the namespace URIs are what joins
    // them. All three c elements share a local name, so the URI alone tells them apart.
    b->Yukle(QStringLiteral("<x:k xmlns:x=\"urn:a\" xmlns:y=\"urn:b\"><x:c n=\"1\"/><y:c n=\"2\"/><x:c n=\"3\">"
                            "<x:d> t <x:e>u</x:e></x:d></x:c></x:k>"));
    // Prefixes have to be registered before a path uses them; an unregistered one selects nothing
    // and does not raise.
    b->SecimAdUzayiAyarla("a", "urn:a");
    b->SecimAdUzayiAyarla("b", "urn:b");
    const QList<const TXmlDugum *> c = b->Sec(nullptr, u"/a:k/a:c");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(XmlOzellikMetniGetir(c[0], "n"), "1");
    EXPECT_EQ(XmlOzellikMetniGetir(c[1], "n"), "3");
    EXPECT_EQ(XmlOzellikMetniGetir(b->TekSec(nullptr, u"/a:k/b:c"), "n"), "2");
    // A path starting with "./" is taken from the given node. The text includes that of nested
    // elements, " t " from d and "u" from e.
    EXPECT_EQ(b->TekSec(c[1], u"./a:d")->MetinIcerik(), " t u");   // white space kept
    EXPECT_TRUE(b->Sec(nullptr, u"/a:k/z:c").isEmpty());           // unknown prefix
    EXPECT_TRUE(b->Sec(nullptr, u"/b:k").isEmpty());               // wrong namespace
    EXPECT_TRUE(b->Sec(nullptr, u"a:k").isEmpty());                // neither absolute nor relative
    // A null node reads as empty text, so a selection that found nothing can be passed straight
    // in.
    EXPECT_EQ(XmlOzellikMetniGetir(nullptr, "n"), "");
    EXPECT_EQ(XmlOzellikMetniGetir(c[0], "missing"), "");
}

TEST(XmlYardimci, BadDocumentsRaise)
{
    QTemporaryDir dizin;
    const QString dtd = dizin.filePath("dtd.xml");
    QFile f(dtd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>");
    f.close();
    QString derin;
    for (int i = 0; i < 300; ++i)
        derin += "<a>";
    // Wrong nesting, no content, no root element, and 300 elements opened and never closed.
    for (const QString &metin : {QString("<a><b></a>"), QString(""), QString("just text"), derin}) {
        SCOPED_TRACE(metin.left(20).toStdString());
        auto b = XmlBelgeOlustur();
        EXPECT_THROW(b->Yukle(metin), TBelgeHata);
    }
    // Loading from a path raises the same type as parsing a string, also when the file does not
    // exist.
    EXPECT_THROW(XmlBelgeOlustur(dtd), TBelgeHata);
    EXPECT_THROW(XmlBelgeOlustur(dizin.filePath("missing.xml")), TBelgeHata);

    const QString iyi = dizin.filePath("latin1.xml");
    QFile g(iyi);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // The byte E9 is e acute in ISO-8859-1 but not valid UTF-8 here, so the text comes out right
    // only if the declared encoding is followed.
    g.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>");
    g.close();
    EXPECT_EQ(XmlBelgeOlustur(iyi)->Kok()->MetinIcerik(), QString::fromUtf8("caf\xC3\xA9"));
}
