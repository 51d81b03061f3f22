/*
 * Exercises the HTML helpers as text functions: colours to #RRGGBB, escaping and its reversal,
 * splitting at tags, dropping font sizes and reducing markup to plain text. Larger input sets sit
 * in tables of input and expected output, so a new case is a new row. The last test works
 * differently: it converts on a second thread with a time limit, because the failure it looks for
 * is a hang and not a wrong string.
 */
#include "Yardimci/Corvane/HtmlYardimci.h"

#include "support/GeciciEv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvane;

TEST(HtmlYardimci, Colours)
{
    // The single-number form drops the top byte, so 0xFF12AB05 and 0x0012AB05 give the same text.
    // Each channel is padded to two digits: 10 becomes 0A.
    EXPECT_EQ(RenkHtml(0xFF12AB05u), "#12AB05");
    EXPECT_EQ(RenkHtml(0x0012AB05u), "#12AB05");
    EXPECT_EQ(RenkHtml(18, 171, 5), "#12AB05");
    EXPECT_EQ(RenkHtml(255, 0, 10), "#FF000A");
    // In this form red is the lowest byte: 0x05AB12 gives 12, AB, 05, and 0xFF alone is full red.
    EXPECT_EQ(BgrRenkHtml(0x05AB12), "#12AB05");
    EXPECT_EQ(BgrRenkHtml(0), "#000000");
    EXPECT_EQ(BgrRenkHtml(0xFF), "#FF0000");
}

TEST(HtmlYardimci, EscapeAndPieces)
{
    EXPECT_EQ(HtmlKodla("&lt;"), "&amp;lt;");
    EXPECT_EQ(HtmlKodla("a<b>&c\""), "a&lt;b&gt;&amp;c\"");
    // Text escaped for HTML comes back unchanged, whether un-escaped or shown.
    for (const QString &metin : {QString("A < B & C"), QString("&lt;b&gt;"), QString("x&amp;y <b>z</b>")}) {
        EXPECT_EQ(XmlKodCoz(HtmlKodla(metin)), metin) << qPrintable(metin);
        EXPECT_EQ(HtmlDuzMetin(HtmlKodla(metin)), metin) << qPrintable(metin);
    }

    struct Durum {
        QString html;
        QStringList parcalar;
    };
    // A tag at the end leaves an empty last piece, but adjacent tags get none between them. An
    // unclosed "<" stays text, and a run of white space inside a tag shrinks to one space.
    const std::vector<Durum> durumlar = {
        {"abc", {"abc"}},
        {"a<b>", {"a", "<b>", ""}},
        {"a<b>c<d", {"a", "<b>", "c<d"}},
        {"<p\n  class=\"x\"\t>t</p>", {"<p class=\"x\" >", "t", "</p>", ""}},
        {"<i><b>x", {"<i>", "<b>", "x"}},
        {"", {""}},
    };
    for (const auto &d : durumlar) {
        // The old entry must be gone afterwards: the pieces replace the list and are not appended
        // to it.
        TMetinDizi p{"eski"};
        HtmlParcala(d.html, p);
        EXPECT_EQ(p, d.parcalar) << qPrintable(d.html);
    }
}

TEST(HtmlYardimci, FontSizesRemoved)
{
    struct Durum {
        QString girdi, beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"<font color=\"red\">a</font>", "<font color=\"red\">a</font>"},
        {"<font size=\"5\" color=\"red\">a</font>", "<font color=\"red\">a</font>"},
        {"<font color=\"red\" size=\"5\">a</font>", "<font color=\"red\">a</font>"},
        {"<span style=\"font-size:12px;color:red\">a</span>", "<span style=\";color:red\">a</span>"},
        {"<p style=\"color:red; font-size:12px; margin:0\">a</p>", "<p style=\"color:red; ; margin:0\">a</p>"},
        // Not in px: only that declaration goes, the next one stays.
        {"<p style=\"font-size:1.2em; margin:4px\">a</p>", "<p style=\"; margin:4px\">a</p>"},
        {"<p style=\"font-size:large\">a</p>", "<p style=\"\">a</p>"},
        {"<FONT size=\"5\">a</FONT>", "<FONT size=\"5\">a</FONT>"},   // exact "<font "
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(HtmlYaziBoyutSil(d.girdi), d.beklenen) << qPrintable(d.girdi);
}

TEST(HtmlYardimci, PlainText)
{
    EXPECT_EQ(HtmlDuzMetin(""), "");
    EXPECT_EQ(HtmlDuzMetin("<p>a</p><p>b &amp; c</p>"), "a\r\nb & c");
    EXPECT_EQ(HtmlDuzMetin("a<br>b&nbsp;c"), "a\r\nb c");
    EXPECT_EQ(HtmlDuzMetin("<html><head><style>p{color:red}</style><script>var x=1;</script></head>"
                           "<body><p>t</p></body></html>"),
              "t");
}

class HtmlKaynakTest : public GeciciEvTest {};

// Reading a FIFO blocks until someone writes to it: if the HTML made the
// document load the "image", the conversion would hang.
TEST_F(HtmlKaynakTest, ReferencedFilesAreNeverOpened)
{
    const QString fifo = ev->yol("resim.png");
    const QString css = ev->yol("stil.css");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(css).constData(), 0600), 0);
    const QString html = QString("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://%1\"></head>"
                                 "<body><p>x<img src=\"file://%2\">y<img src=\"%2\"></p></body></html>")
                             .arg(css, fifo);
    auto sonuc = std::async(std::launch::async, [html] { return HtmlDuzMetin(html); });
    const bool bitti = sonuc.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!bitti) {
        // Release the blocked reader so the test program can end.
        for (const QString &f : {fifo, css}) {
            // A non-blocking open for writing fails at once if nobody reads the FIFO, so this
            // cannot hang in turn. Without the release, the future's destructor would wait for its
            // thread forever.
            const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    ASSERT_TRUE(bitti);
    EXPECT_TRUE(sonuc.get().startsWith("x"));
}
