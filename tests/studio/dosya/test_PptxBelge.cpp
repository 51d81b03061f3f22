// PowerPoint decks read from their ZIP container, with decks built here.
#include "studio/dosya/PptxBelge.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

using TGirdi = std::pair<QString, QByteArray>;

// A ZIP file holding the entries in the given order.
QString ZipYaz(const QString &yol, const std::vector<TGirdi> &girdiler)
{
    // EXPECT is used throughout because ASSERT returns without a value and so cannot stand in a
    // function that returns one. A failed zip_open is recorded, but the code runs on.
    int hata = 0;
    // ZIP_TRUNCATE drops what an earlier archive at this path held, so a test may write the same
    // name again and again.
    zip_t *z = zip_open(QFile::encodeName(yol).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hata);
    EXPECT_NE(z, nullptr);
    // The buffers must live until zip_close writes them.
    std::vector<QByteArray> tut;
    tut.reserve(girdiler.size());
    for (const auto &[ad, bayt] : girdiler) {
        // The copy shares its bytes with the caller's array, as Qt's implicit sharing does, and
        // keeps them alive even if that array goes away first.
        tut.push_back(bayt);
        // The last argument 0 leaves the buffer ours, so libzip will not free memory that belongs
        // to the QByteArray.
        zip_source_t *k = zip_source_buffer(z, tut.back().constData(), zip_uint64_t(tut.back().size()), 0);
        // The result is the entry's index, or -1 on failure. Overwriting concerns equal names
        // alone: "slide1.xml" and "slide 1 .xml" stay two entries.
        EXPECT_GE(zip_file_add(z, ad.toUtf8().constData(), k, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written here, so the path can be given to a reader from this point on.
    // Returning it lets the call sit inside DosyaYukle.
    EXPECT_EQ(zip_close(z), 0);
    return yol;
}

// One slide of shapes (each the inner XML of a p:sp).
QByteArray Slayt(const QStringList &sekiller)
{
    // The root declares the prefixes a, r and p, so the shape fragments can use them without
    // declarations of their own.
    QString s =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                       "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
                       "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>");
    for (const QString &sp : sekiller)
        s += QStringLiteral("<p:sp>") + sp + QStringLiteral("</p:sp>");
    return (s + QStringLiteral("</p:spTree></p:cSld></p:sld>")).toUtf8();
}

// A shape with a placeholder type and one run. The text goes in as raw XML, so a caller must
// escape it. The run's empty lang is deliberate input: the expected HTML has a bare span with no
// lang attribute.
QString Baslik(const QString &tur, const QString &metin)
{
    return QStringLiteral("<p:nvSpPr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"%1\"/></p:nvPr>"
                          "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang=\"\"/><a:t>%2</a:t></a:r>"
                          "</a:p></p:txBody>")
        .arg(tur, metin);
}

// A shape with a position but no p:ph, so its placeholder type reads back as empty. The argument
// is whole a:p elements; an empty string gives a text body without paragraphs.
QString Govde(const QString &paragraflar)
{
    return QStringLiteral("<p:nvSpPr><p:cNvPr id=\"3\" name=\"B\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                          "<p:spPr><a:xfrm><a:off x=\"10\" y=\"20\"/><a:ext cx=\"300\" cy=\"400\"/></a:xfrm></p:spPr>"
                          "<p:txBody><a:bodyPr/>%1</p:txBody>")
        .arg(paragraflar);
}

// The deck page around the given slides' HTML.
QString Sayfa(const QString &govde)
{
    // With an empty argument this is also the exact page expected from a deck that yields no text.
    return QStringLiteral(
               "<html>\r\n<head>\r\n  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
               "\r\n</head>\r\n<body>\r\n\r\n")
           + govde + QStringLiteral("\r\n</body>\r\n</html>\r\n");
}

// GoogleTest builds a new fixture for each test, so each gets its own directory, removed with its
// files when the test ends.
class PptxBelgeTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString yol(const QString &ad) const { return dizin.filePath(ad); }
    QString tekSlaytHtml(const QString &sekil)
    {
        // A new document per call, so no slide of the previous case can show up in the next one's
        // HTML.
        TPptxBelge b;
        EXPECT_TRUE(b.DosyaYukle(ZipYaz(yol("d.pptx"), {{"ppt/slides/slide1.xml", Slayt({sekil})}})));
        return b.MetinGetir();
    }
};

}   // namespace

TEST_F(PptxBelgeTest, ShapesRunsAndBulletsBecomeTheGivenHtml)
{
    // slayt holds what the shape itself gives; the closing marks of the slide and the page around
    // it are added in the loop.
    struct Durum {
        const char *ad;
        QString sekil;
        QString slayt;
    };
    // Some values are converted on the way: sz is in hundredths of a point, and 2450 gives 24px,
    // the half dropped; lvl 2 gives a left margin of 10px. The bullet is followed by three
    // no-break spaces both with indent -3 and with no indent at all.
    const std::vector<Durum> durumlar = {
        {"title becomes a story header", Baslik("title", "Agenda"), "<h1><span>Agenda</span><br>\r\n</h1>\r\n\r\n<p/>"},
        {"centred title too", Baslik("ctrTitle", "Opening"), "<h1><span>Opening</span><br>\r\n</h1>\r\n\r\n<p/>"},
        {"subtitle is h2", Baslik("subTitle", "Sub"), "<h2><span>Sub</span><br>\r\n</h2>\r\n\r\n<p/>"},
        {"body placeholder is a paragraph", Baslik("body", "Text"), "<p><span>Text</span><br>\r\n</p>\r\n\r\n<p/>"},
        {"bullet in its font, three no-break spaces",
         Govde("<a:p><a:pPr indent=\"-3\"><a:buFont typeface=\"Wingdings\"/><a:buChar char=\"&#167;\"/></a:pPr>"
               "<a:r><a:t>Point</a:t></a:r></a:p>"),
         QString::fromUtf8("<p><span style=\"font-family:Wingdings\">\u00a7</span>&nbsp;&nbsp;&nbsp;<span>Point</span>"
                           "<br>\r\n</p>\r\n\r\n<p/>")},
        // A symbol font's private-use code (LibreOffice writes them, as do Wingdings
        // and Symbol) draws as an empty box in any other font.
        {"a private-use bullet becomes a bullet in the text's font",
         Govde("<a:p><a:pPr><a:buFont typeface=\"Symbol\"/><a:buChar char=\"&#xF0B7;\"/></a:pPr>"
               "<a:r><a:t>Point</a:t></a:r></a:p>"),
         QString::fromUtf8("<p><span>\u2022</span>&nbsp;&nbsp;&nbsp;<span>Point</span><br>\r\n</p>\r\n\r\n<p/>")},
        {"run properties in their order",
         Govde("<a:p><a:r><a:rPr lang=\"en-US\" sz=\"2450\" b=\"1\" i=\"1\" u=\"sng\" lvl=\"2\"><a:solidFill>"
               "<a:srgbClr val=\"FF0000\"/></a:solidFill><a:latin "
               "typeface=\"Calibri\"/></a:rPr><a:t>Big</a:t></a:r></a:p>"),
         "<p><span lang=\"en-US\" style=\" font-family:Calibri; font-size:24px; font-weight:bold; font-style:italic;"
         " text-decoration: underline; margin-left:10px; color:#FF0000;\">Big</span><br>\r\n</p>\r\n\r\n<p/>"},
        {"line break inside the paragraph, fields and end marks skipped",
         Govde("<a:p><a:r><a:t>one</a:t></a:r><a:br/><a:fld id=\"x\" type=\"slidenum\"><a:t>7</a:t></a:fld>"
               "<a:r><a:t>two</a:t></a:r><a:endParaRPr lang=\"en-US\"/></a:p>"),
         "<p><span>one</span><br><span>two</span><br>\r\n</p>\r\n\r\n<p/>"},
        {"text and values are escaped",
         Govde("<a:p><a:r><a:rPr lang=\"x&quot;&gt;\"><a:latin typeface=\"A&quot; onload=&quot;x\"/></a:rPr>"
               "<a:t>R&amp;D &lt;Q3&gt;</a:t></a:r></a:p>"),
         "<p><span lang=\"x&quot;&gt;\" style=\" font-family:A&quot; onload=&quot;x;\">R&amp;D &lt;Q3&gt;</span>"
         "<br>\r\n</p>\r\n\r\n<p/>"},
        {"a colour that is no colour is dropped",
         Govde(
             "<a:p><a:r><a:rPr><a:solidFill><a:srgbClr val=\"red;x\"/></a:solidFill></a:rPr><a:t>c</a:t></a:r></a:p>"),
         "<p><span>c</span><br>\r\n</p>\r\n\r\n<p/>"},
        {"white space of a run is kept",
         Govde("<a:p><a:r><a:t>a</a:t></a:r><a:r><a:t> </a:t></a:r><a:r><a:t>b</a:t></a:r></a:p>"),
         "<p><span>a</span><span> </span><span>b</span><br>\r\n</p>\r\n\r\n<p/>"},
        {"a shape without text gives nothing", Govde("<a:p><a:endParaRPr/></a:p>"), ""},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A slide with text closes with one more empty paragraph, so one shape's output ends in
        // two. A slide without text must not leave even that separator behind.
        const QString beklenen = d.slayt.isEmpty() ? Sayfa(QString()) : Sayfa(d.slayt + "\r\n<p/>\r\n");
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(tekSlaytHtml(d.sekil).toStdString(), beklenen.toStdString());
    }
}

TEST_F(PptxBelgeTest, ShapeGeometryAndPlaceholderAreRead)
{
    TPptxBelge b;
    // The deck holds slide 3 alone, to show that the number comes from the entry name and not from
    // a count of the slides found.
    ASSERT_TRUE(
        b.DosyaYukle(ZipYaz(yol("g.pptx"), {{"ppt/slides/slide3.xml", Slayt({Govde(""), Baslik("title", "T")})}})));
    // The list is indexed by slide number: slide 3 needs the places 0 to 3, which makes four, with
    // 0 to 2 holding no slide of this deck.
    ASSERT_EQ(b.Slaytlar.size(), 4);
    const TPptxBelge::TSlayt &s = b.Slaytlar[3];
    EXPECT_EQ(s.Sayfa, 3);
    ASSERT_EQ(s.SlaytBolumler.size(), 2);
    // These are the numbers in Govde's a:off and a:ext, taken over without conversion.
    EXPECT_EQ(s.SlaytBolumler[0].PrOffX, 10);
    EXPECT_EQ(s.SlaytBolumler[0].PrOffY, 20);
    EXPECT_EQ(s.SlaytBolumler[0].PrExtX, 300);
    EXPECT_EQ(s.SlaytBolumler[0].PrExtY, 400);
    EXPECT_EQ(s.SlaytBolumler[0].PrBaslikTuru, "");
    EXPECT_EQ(s.SlaytBolumler[1].PrBaslikTuru, "title");
}

TEST_F(PptxBelgeTest, SlidesComeInNumberOrderWhateverTheEntryOrder)
{
    TPptxBelge b;
    // Slide 10 is stored first and would also sort before 2 as text, so neither the entry order
    // nor a plain name sort passes.
    ASSERT_TRUE(b.DosyaYukle(
        ZipYaz(yol("o.pptx"), {
                                  {"ppt/slides/slide10.xml", Slayt({Baslik("title", "Ten")})},
                                  {"ppt/slides/slide1.xml", Slayt({Baslik("title", "One")})},
                                  {"ppt/slides/_rels/slide1.xml.rels", "<Relationships/>"},
                                  {"ppt/slideLayouts/slideLayout1.xml", Slayt({Baslik("title", "Layout")})},
                                  {"ppt/slides/slide2.xml", Slayt({Baslik("title", "Two")})},
                              })));
    // The highest number plus one, since place 0 exists too; the gaps 3 to 9 count but add no
    // text.
    EXPECT_EQ(b.Slaytlar.size(), 11);
    const QString html = b.MetinGetir();
    const qsizetype bir = html.indexOf("One"), iki = html.indexOf("Two"), on = html.indexOf("Ten");
    // indexOf gives -1 for text not found, and the first comparison together with the chain rules
    // that out for all three.
    EXPECT_TRUE(bir > 0 && bir < iki && iki < on) << html.toStdString();
    EXPECT_FALSE(html.contains("Layout"));
    // One header per real slide: the relationships entry and the layout, which has a title of its
    // own, add none.
    EXPECT_EQ(html.count("<h1>"), 3);
}

TEST_F(PptxBelgeTest, ALaterEntryWithTheSameNumberReplacesTheEarlier)
{
    TPptxBelge b;
    // Spaces around the number are ignored, so both names mean slide 1. They are still different
    // names to the ZIP, which keeps both, and the one stored later wins.
    ASSERT_TRUE(b.DosyaYukle(ZipYaz(yol("r.pptx"), {
                                                       {"ppt/slides/slide1.xml", Slayt({Baslik("title", "Old")})},
                                                       {"ppt/slides/slide 1 .xml", Slayt({Baslik("title", "New")})},
                                                   })));
    const QString html = b.MetinGetir();
    EXPECT_TRUE(html.contains("New"));
    EXPECT_FALSE(html.contains("Old"));
}

TEST_F(PptxBelgeTest, UnreadableInputFailsOrIsSkipped)
{
    TPptxBelge b;
    // Failure is reported by the return value, and the same object can be asked to load again
    // afterwards.
    EXPECT_FALSE(b.DosyaYukle(yol("missing.pptx")));
    QFile metin(yol("text.pptx"));
    ASSERT_TRUE(metin.open(QIODevice::WriteOnly));
    metin.write("this is no zip file");
    metin.close();
    EXPECT_FALSE(b.DosyaYukle(yol("text.pptx")));

    TPptxBelge k;
    // Broken XML in slide 1 and a document type with an entity in slide 2 do not fail the load;
    // the text of slide 3 still comes through.
    ASSERT_TRUE(k.DosyaYukle(
        ZipYaz(yol("k.pptx"),
               {
                   {"ppt/slides/slide1.xml", "<p:sld xmlns:p=\"x\"><unclosed>"},
                   {"ppt/slides/slide2.xml", "<!DOCTYPE p [<!ENTITY e \"x\">]><p:sld xmlns:p=\"x\">&e;</p:sld>"},
                   {"ppt/slides/slide3.xml", Slayt({Baslik("title", "Kept")})},
               })));
    EXPECT_TRUE(k.MetinGetir().contains("Kept"));

    TPptxBelge bos;
    // A readable ZIP without any slide counts as loaded and gives the empty page.
    ASSERT_TRUE(bos.DosyaYukle(ZipYaz(yol("e.pptx"), {{"ppt/presentation.xml", "<x/>"}})));
    EXPECT_EQ(bos.MetinGetir(), Sayfa(QString()));
}

TEST_F(PptxBelgeTest, ASlideThatUnpacksTooLargeIsSkipped)
{
    // A few hundred kilobytes in the file, more than the cap once unpacked.
    QByteArray buyuk = Slayt({Baslik("title", "Huge")});
    // White space between two tags keeps the XML well formed, so size is the one reason to drop
    // this slide. The padding alone is as long as the cap, and the markup around it takes the
    // total over.
    buyuk.insert(buyuk.indexOf("<p:cSld>"), QByteArray(TPptxBelge::EnBuyukSlayt, ' '));
    TPptxBelge b;
    // The load succeeds although a slide was dropped, and the slide after it is read.
    ASSERT_TRUE(b.DosyaYukle(ZipYaz(yol("z.pptx"), {
                                                       {"ppt/slides/slide1.xml", buyuk},
                                                       {"ppt/slides/slide2.xml", Slayt({Baslik("title", "Small")})},
                                                   })));
    const QString html = b.MetinGetir();
    EXPECT_FALSE(html.contains("Huge"));
    EXPECT_TRUE(html.contains("Small"));
}

TEST_F(PptxBelgeTest, CancelStopsTheLoad)
{
    // The flag is up before the load begins, and is handed over as a pointer, so it has to outlive
    // the call.
    std::atomic<bool> iptal{true};
    TIlerleme ilerleme;
    ilerleme.IptalBayrak = &iptal;
    TPptxBelge b;
    EXPECT_FALSE(
        b.DosyaYukle(ZipYaz(yol("c.pptx"), {{"ppt/slides/slide1.xml", Slayt({Baslik("title", "A")})}}), ilerleme));
    // Cancelling leaves no slides behind, not even the one the file holds.
    EXPECT_TRUE(b.Slaytlar.isEmpty());
}
