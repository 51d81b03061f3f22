// Text of PDF documents, with PDFs written here by Qt.
#include "studio/dosya/Studio.h"

#include "studio/dosya/BelgeHata.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// One PDF page per HTML text.
QString PdfYaz(const QString &yol, const QStringList &sayfalar)
{
    QPdfWriter pdf(yol);
    pdf.setPageSize(QPageSize(QPageSize::A5));
    QTextDocument belge;
    QString html;
    // The page break goes before every page except the first; a break there too could put an empty
    // page in front.
    for (int i = 0; i < sayfalar.size(); ++i)
        html += QStringLiteral("<div%1>%2</div>").arg(i ? " style=\"page-break-before:always\"" : "", sayfalar[i]);
    belge.setHtml(html);
    // With a page size set, Qt prints the document's own pages. Without one it lays out a copy
    // with margins and prints a page number at the foot, which would turn up in the extracted
    // text.
    belge.setPageSize(QSizeF(pdf.width(), pdf.height()));
    belge.print(&pdf);
    return yol;
}

class StudioPdfTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString yol(const QString &ad) const { return dizin.filePath(ad); }
};

}   // namespace

TEST_F(StudioPdfTest, PagesComeInOrderEachFollowedByAnEmptyLine)
{
    const QString pdf = PdfYaz(yol("iki.pdf"), {"one page<br>second line", "if a&lt;b then &amp;"});
    // A line ends in CR LF, and one more CR LF closes the page, the last page included.
    EXPECT_EQ(TStudio::DosyaPdfMetinGetir(pdf).toStdString(), "one page\r\nsecond line\r\n\r\nif a<b then &\r\n\r\n");
}

TEST_F(StudioPdfTest, AnEmptyPageAddsNothing)
{
    const QString pdf = PdfYaz(yol("bos.pdf"), {"one", "", "three"});
    // The empty middle page leaves no blank line of its own: the result is the same as for two
    // pages.
    EXPECT_EQ(TStudio::DosyaPdfMetinGetir(pdf).toStdString(), "one\r\n\r\nthree\r\n\r\n");
}

TEST_F(StudioPdfTest, MissingDamagedAndCancelled)
{
    // A file that does not exist gives empty text, while a damaged one raises.
    EXPECT_EQ(TStudio::DosyaPdfMetinGetir(yol("yok.pdf")), QString());

    QFile f(yol("bozuk.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage");
    f.close();
    try {
        TStudio::DosyaPdfMetinGetir(yol("bozuk.pdf"));
        // Reached if the call returns normally; without it the test would pass when nothing is
        // thrown.
        FAIL() << "a damaged file must raise";
    } catch (const TBelgeHata &h) {
        EXPECT_EQ(h.Tur(), TBelgeHataTur::Bozuk);
    }

    const QString pdf = PdfYaz(yol("uc.pdf"), {"a", "b", "c"});
    // Set before reading starts. Cancelling raises with a kind of its own, so callers can tell it
    // from damage.
    std::atomic<bool> iptal{true};
    TIlerleme ilerleme;
    ilerleme.IptalBayrak = &iptal;
    try {
        TStudio::DosyaPdfMetinGetir(pdf, ilerleme);
        FAIL() << "a cancelled read must raise";
    } catch (const TBelgeHata &h) {
        EXPECT_EQ(h.Tur(), TBelgeHataTur::Iptal);
    }
}

TEST_F(StudioPdfTest, ProgressRunsPageByPageToTheEnd)
{
    const QString pdf = PdfYaz(yol("dort.pdf"), {"a", "b", "c", "d"});
    QList<int> adimlar;
    TIlerleme ilerleme;
    ilerleme.Bildir = [&](int y) { adimlar << y; };
    TStudio::DosyaPdfMetinGetir(pdf, ilerleme);
    // Four pages give steps of 100 / 4 = 25, from 0 before the first page to 100 after the last.
    // The whole list is compared, so a repeated or skipped report fails too.
    EXPECT_EQ(adimlar, (QList<int>{0, 25, 50, 75, 100}));
}
