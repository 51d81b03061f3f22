/*
 * Checks how a story's heading is split into title and page text and how both are written back
 * into the markup. A table of headings goes through HaberBaslikOku; then one h1 is rewritten three
 * times by HaberBaslikYaz, so a later write starts from what the one before it left.
 */
#include "studio/ayar/HaberDuzenleEkran.h"

#include "Yardimci/Corvane/HtmlDom.h"

#include <gtest/gtest.h>

namespace {

THtmlDugum *IlkH1(THtmlBelge &b)
{
    // Follows SonrakiSira from the root until it returns null, so a document without an h1 gives
    // nullptr.
    for (THtmlDugum *d = b.Kok(); d; d = d->SonrakiSira())
        if (d->OgeMi() && d->AdEsit(u"h1"))
            return d;
    return nullptr;
}

TEST(HaberBaslik, ReadsTitleWithoutThePageElement)
{
    struct Durum {
        const char *html, *baslik, *sayfa;
    };
    const Durum durumlar[] = {
        {"<h1 id=\"a\" name=\"12\"><pagenum>[12]</pagenum> Weather </h1>", "Weather", "12"},
        {"<h1 id=\"a\">  News <b>flash</b></h1>", "News flash", ""},
        {"<h1 id=\"a\" name=\"\">A &lt; B &amp; C</h1>", "A < B & C", ""},
    };
    for (const Durum &d : durumlar) {
        THtmlBelge b{QString::fromUtf8(d.html)};
        QString baslik, sayfa;
        HaberBaslikOku(IlkH1(b), baslik, sayfa);
        EXPECT_EQ(baslik, QString::fromUtf8(d.baslik)) << d.html;
        EXPECT_EQ(sayfa, QString::fromUtf8(d.sayfa)) << d.html;
    }
}

TEST(HaberBaslik, WritesPageElementAndNameAndKeepsTextAsText)
{
    THtmlBelge b{QStringLiteral("<h1 id=\"a\" name=\"3\"><pagenum>[3]</pagenum>Old</h1><p>x</p>")};
    THtmlDugum *h = IlkH1(b);
    HaberBaslikYaz(h, QStringLiteral("Title"), QStringLiteral("12"));
    EXPECT_EQ(THtmlBelge::Yaz(h), "<h1 id=\"a\" name=\"12\"><pagenum>[12]</pagenum>Title</h1>");
    EXPECT_TRUE(b.Degisti());

    // An empty page takes the pagenum element out but leaves the name attribute in place, empty.
    HaberBaslikYaz(h, QStringLiteral("Title"), QString());
    EXPECT_EQ(THtmlBelge::Yaz(h), "<h1 id=\"a\" name=\"\">Title</h1>");

    // Read back and written unchanged, markup characters stay text.
    HaberBaslikYaz(h, QStringLiteral("Q&A: A < B"), QStringLiteral("1\"2"));
    QString baslik, sayfa;
    HaberBaslikOku(h, baslik, sayfa);
    EXPECT_EQ(baslik, "Q&A: A < B");
    EXPECT_EQ(sayfa, "1\"2");
    // The quote is escaped in the attribute only; in element text it stays as it is, while & and <
    // are escaped there.
    EXPECT_EQ(THtmlBelge::Yaz(h), "<h1 id=\"a\" name=\"1&quot;2\"><pagenum>[1\"2]</pagenum>Q&amp;A: A &lt; B</h1>");
}

}   // namespace
