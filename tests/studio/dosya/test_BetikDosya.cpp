// The script file service: file types, opening and importing into script
// HTML, saving, printing and PDF export.
#include "studio/dosya/BetikDosya.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/HtmlEditorYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// GoogleTest makes a new fixture for each test, so each one starts with an empty temporary folder
// that is deleted with it. That lets tests reuse names such as a.pravio, and lets some of them
// check the folder's whole file list after a save or an export.
class BetikDosyaTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString yol(const QString &ad) const { return dizin.filePath(ad); }
    // Writes the bytes exactly as given, with no line end translation, which the line end cases
    // depend on. The file is closed when f goes out of scope on return, so the caller gets the
    // path of a file already complete on disk.
    QString yaz(const QString &ad, const QByteArray &bayt) const
    {
        QFile f(yol(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bayt);
        return yol(ad);
    }
};

// What pdftotext reads from a PDF, or an empty text when it cannot run.
QString PdfMetni(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A program that did not start also makes waitForFinished return false, so a missing
    // pdftotext, a time-out and a failing exit code all give the empty text. Callers compare the
    // result with text that is not empty, so such a failure cannot pass as a match.
    if (!p.waitForFinished(30000 * beklemeCarpan()) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Words only: line wrapping, page breaks and ligatures are layout, not text.
QString Sozcukler(const QString &metin) { return metin.normalized(QString::NormalizationForm_KC).simplified(); }

}   // namespace

TEST(BetikDosyaTurleri, ExtensionClasses)
{
    struct Durum {
        const char *uzanti;
        int sinif;
    };
    // Class 1 holds the types that are opened, 0 those that are refused, and 2 whatever is in
    // neither list. Letter case does not count, but the leading dot does: ".TXT" is 1 while "txt"
    // is 2.
    for (const Durum &d : std::initializer_list<Durum>{{".pravio", 1},
                                                       {".PRAVIO", 1},
                                                       {".TXT", 1},
                                                       {".docx", 1},
                                                       {".vtt", 1},
                                                       {".xhtml", 1},
                                                       {".js", 0},
                                                       {".zip", 0},
                                                       {".PNG", 0},
                                                       {".mdb", 0},
                                                       {".doc", 2},
                                                       {".odt", 2},
                                                       {"", 2},
                                                       {"txt", 2}}) {
        SCOPED_TRACE(d.uzanti);
        EXPECT_EQ(TBetikDosya::UzantiDurumuGetir(d.uzanti), d.sinif);
    }
    // Only the file name is searched for a dot: the one in the folder "b.c" must not turn README
    // into a file with an extension. The case is kept as written, since the class lookup copes
    // with it.
    EXPECT_EQ(TBetikDosya::Uzanti("/a/b.c/Haber.TXT"), ".TXT");
    EXPECT_EQ(TBetikDosya::Uzanti("/a/b.c/README"), "");
}

TEST(BetikDosyaTurleri, SaveAsRefusesDocumentFormats)
{
    // These formats can be opened but not written, so a script must not be saved under their
    // names. A name with no extension is accepted.
    for (const char *ad : {"x.docx", "x.DOC", "x.pptx", "x.ppt", "x.rtf", "x.pdf"})
        EXPECT_FALSE(TBetikDosya::KaydetUzantiGecerli(ad)) << ad;
    for (const char *ad : {"x.pravio", "x.prompt", "x.txt", "x"})
        EXPECT_TRUE(TBetikDosya::KaydetUzantiGecerli(ad)) << ad;
}

TEST(BetikDosyaTurleri, DialogFiltersInQtSyntax)
{
    EXPECT_EQ(TBetikDosya::DosyaAcFiltre(),
              "Pravio Script (*.pravio);;Prompter Script (*.prompt);;Text (*.txt);;HTML (*.htm *.html);;"
              "MS Word (*.docx);;MS Powerpoint (*.pptx);;Rich Text (*.rtf);;PDF (*.pdf);;All files (*)");
    EXPECT_EQ(TBetikDosya::DosyaKaydetFiltre(), "Pravio script (*.pravio);;All files (*)");
    EXPECT_EQ(TBetikDosya::DosyaKaydetPdfFiltre(), "PDF (*.pdf);;All files (*)");
}

TEST(BetikDosyaTurleri, SizeLimitIsOneGibiIncluded)
{
    // The limit is 1024 * 1024 * 1024 = 1073741824 bytes, and a file of exactly that size still
    // passes; one more byte does not.
    EXPECT_TRUE(TBetikDosya::BoyutUygun(1073741824));
    EXPECT_FALSE(TBetikDosya::BoyutUygun(1073741825));
}

TEST_F(BetikDosyaTest, TextFilesBecomeScriptHtml)
{
    struct Durum {
        const char *ad;
        QByteArray bayt;
        QString html;
    };
    // Both .txt and .text have "\r\n", "\n" and "\r" turned into "<br>\r\n" and their markup
    // escaped, while .csv and .md keep their line ends without a "<br>". The UTF-16 bytes need
    // their length given, 2 for the mark and 4 for "a" and "b", because a plain literal would end
    // at the first zero byte. The cp1252 bytes are not valid UTF-8, so they are read as
    // Windows-1252, where 0x80 is the euro sign.
    const std::vector<Durum> durumlar = {
        {"windows.txt", "a\r\nb", "a<br>\r\nb"},
        {"linux.txt", "a\nb\n", "a<br>\r\nb<br>\r\n"},
        {"mac.text", "a\rb", "a<br>\r\nb"},
        {"CAPITALS.TXT", "x\r\ny", "x<br>\r\ny"},
        {"markup.txt", "if a<b & c>d <img src=x>", "if a&lt;b &amp; c&gt;d &lt;img src=x&gt;"},
        {"bom.txt", "\xEF\xBB\xBF\xC3\xBC", QString::fromUtf8("\xC3\xBC")},
        {"utf16.txt",
         QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         "ab"},
        {"cp1252.txt", "caf\xE9 \x80", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")},
        {"table.csv", "a;b\r\n1;2", "a;b\r\n1;2"},
        {"notes.md", "# Title\r\n\r\ntext", "# Title\r\n\r\ntext"},
        {"page.html", "<p><font color=red>Hi</font> <a href=\"x\">there</a></p>", "<p>Hi there</p>"},
        // Plain text is read as it is: an empty file is an empty document, as a new one is.
        {"empty.txt", "", ""},
        {"lines.text", "\n\n", "<br>\r\n<br>\r\n"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        const TAcmaSonuc s = TBetikDosya::DosyaAc(yaz(d.ad, d.bayt));
        ASSERT_EQ(s.Durum, TAcmaDurum::Tamam) << s.Mesaj.toStdString();
        EXPECT_EQ(s.Html.toStdString(), d.html.toStdString());
        EXPECT_FALSE(s.Yerel);
        EXPECT_TRUE(s.GecerliDosya.isEmpty());   // an import asks for a name on save
        // The imported text exists in no script file yet, so it counts as unsaved from the start.
        EXPECT_TRUE(s.Degisti);
        EXPECT_EQ(s.SonDosya, yol(d.ad));
    }
}

TEST_F(BetikDosyaTest, ImportedStylesAreCleanedOwnScriptsKeepTheirs)
{
    // The same bytes are opened under two names, so the extension alone decides which clean-up
    // they get.
    const QByteArray html = "<h1 id=\"abcd1234\" style=\"font-size:30px;color:red\">T</h1>"
                            "<p style=\"color:red;font-size:9px;line-height:2\">x</p>";
    const TAcmaSonuc ithal = TBetikDosya::DosyaAc(yaz("a.html", html));
    ASSERT_EQ(ithal.Durum, TAcmaDurum::Tamam);
    // An import loses its colours and font sizes but keeps line-height. The heading's style is
    // left with nothing in it, so the whole attribute goes, while the id stays.
    EXPECT_EQ(ithal.Html.toStdString(), "<h1 id=\"abcd1234\">T</h1><p style=\"line-height:2\">x</p>");

    const TAcmaSonuc yerel = TBetikDosya::DosyaAc(yaz("a.pravio", html));
    ASSERT_EQ(yerel.Durum, TAcmaDurum::Tamam);
    // An own script keeps its colours and the paragraph's font size. The heading still loses its
    // font-size, so even a .pravio file does not come back unchanged when its headings carry one.
    EXPECT_EQ(yerel.Html.toStdString(),
              "<h1 id=\"abcd1234\" style=\"color:red\">T</h1><p style=\"color:red;font-size:9px;line-height:2\">x</p>");
    EXPECT_TRUE(yerel.Yerel);
    EXPECT_EQ(yerel.GecerliDosya, yol("a.pravio"));
    EXPECT_FALSE(yerel.Degisti);
}

TEST_F(BetikDosyaTest, ImportsEndEveryElementAsTheEditorPageReadsIt)
{
    // The page reads "<p/>" as an open paragraph holding what follows it.
    const QByteArray html = "<p>a</p><p/>\r\n<p/>b<br/>c";
    const TAcmaSonuc ithal = TBetikDosya::DosyaAc(yaz("slides.html", html));
    ASSERT_EQ(ithal.Durum, TAcmaDurum::Tamam);
    // Each "<p/>" becomes an empty "<p></p>", so "b" stays outside the paragraph. "<br/>" is left
    // alone, because br is a void element and has nothing to close.
    EXPECT_EQ(ithal.Html.toStdString(), "<p>a</p><p></p>\r\n<p></p>b<br/>c");
    // An own script is read as it was saved.
    const TAcmaSonuc yerel = TBetikDosya::DosyaAc(yaz("own.pravio", html));
    ASSERT_EQ(yerel.Durum, TAcmaDurum::Tamam);
    EXPECT_EQ(yerel.Html.toStdString(), html.toStdString());
}

TEST_F(BetikDosyaTest, BadFilesGiveAMessageNeverAnEmptyScript)
{
    // A sparse file one byte over the limit: nothing of it is read.
    QFile buyuk(yol("huge.txt"));
    ASSERT_TRUE(buyuk.open(QIODevice::WriteOnly));
    // The file is grown without writing any data, so on a file system with sparse files the test
    // needs no gigabyte of disk.
    ASSERT_TRUE(buyuk.resize(TBetikDosya::EnBuyukDosya + 1));
    buyuk.close();
    // More text than a script can take to air.
    QByteArray elliMb(50 * 1024 * 1024, 'a');
    for (qsizetype i = 80; i < elliMb.size(); i += 81)
        elliMb[i] = '\n';
    // An own script too: opened, it could never be sent.
    const QByteArray kendi = "<p>" + QByteArray(41 * 1024 * 1024, 'a') + "</p>";

    struct Durum {
        const char *ad;
        QByteArray bayt;
        const char *mesajBasi;
    };
    // The cases run from refusal by extension, through size and empty content, to content that
    // does not fit the name or is damaged. The binary ones give their length, since without it the
    // bytes from the first zero on would be lost and the text would look ordinary.
    const std::vector<Durum> durumlar = {
        {"photo.png", "\x89PNG", "Unsupported file format!"},
        {"tool.JS", "alert(1)", "Unsupported file format!"},
        {"huge.txt", QByteArray(), "File too big!\r\n\r\nFile size must be less than 1024 MB."},
        {"fifty.txt", elliMb, "File too big!\r\n\r\nThe script holds 53.1 MB; the teleprompter takes at most 40.0 MB."},
        {"big.pravio", kendi, "File too big!\r\n\r\nThe script holds 41.0 MB; the teleprompter takes at most 40.0 MB."},
        {"blank.html", "<html><body> <p></p> </body></html>", "The file holds no text to import."},
        {"binary.txt", QByteArray("ab\0cd", 5), "The file could not be opened!\r\n\r\nIts content does not"},
        {"binary.log",
         QByteArray("\x7F"
                    "ELF\0\0",
                    6),
         "The file could not be opened!\r\n\r\nIts content does not"},
        {"text.pdf", "just some text", "The file could not be opened!\r\n\r\nIts content does not"},
        {"text.pptx", "just some text", "The file could not be opened!\r\n\r\nIts content does not"},
        {"text.docx", "just some text", "The file could not be opened!\r\n\r\nIts content does not"},
        {"text.rtf", "just some text", "The file could not be opened!\r\n\r\nIts content does not"},
        {"locked.docx", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest",
         "The file could not be opened!\r\n\r\nThe file is protected"},
        {"broken.pdf", "%PDF-1.4\n1 0 obj garbage", "The file could not be opened!"},
        {"broken.pptx", "PK\x03\x04 but no zip", "The file could not be opened!"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // huge.txt is already there and must be used as it is. Writing it from the table would cut
        // it to zero bytes, and an empty .txt opens without an error.
        const QString dosya = QFile::exists(yol(d.ad)) ? yol(d.ad) : yaz(d.ad, d.bayt);
        const TAcmaSonuc s = TBetikDosya::DosyaAc(dosya);
        EXPECT_EQ(s.Durum, TAcmaDurum::Hata);
        // Only the start is compared, so a case fixes as much of the message as it spells out. For
        // broken.pdf and broken.pptx the reason after the first line is left open.
        EXPECT_TRUE(s.Mesaj.startsWith(d.mesajBasi)) << s.Mesaj.toStdString();
        EXPECT_TRUE(s.Html.isEmpty());
        EXPECT_TRUE(s.SonDosya.isEmpty());   // nothing goes to the recent files
    }
}

TEST_F(BetikDosyaTest, AMissingFileSaysNothing)
{
    // A missing file has its own state apart from Hata and carries no text, so the caller can tell
    // it from a file that exists but cannot be read.
    const TAcmaSonuc s = TBetikDosya::DosyaAc(yol("gone.pravio"));
    EXPECT_EQ(s.Durum, TAcmaDurum::DosyaYok);
    EXPECT_TRUE(s.Mesaj.isEmpty());
}

TEST_F(BetikDosyaTest, ProgressEndsAtAHundredAndCancelStops)
{
    // 12 MB is enough text for progress to be reported between the start and the end; the check
    // below wants at least three steps.
    const QString dosya = yaz("long.txt", QByteArray(12 * 1024 * 1024, 'x'));
    QList<int> adimlar;
    TIlerleme ilerleme;
    ilerleme.Bildir = [&](int y) { adimlar << y; };
    ASSERT_EQ(TBetikDosya::DosyaAc(dosya, ilerleme).Durum, TAcmaDurum::Tamam);
    ASSERT_GE(adimlar.size(), 3);
    EXPECT_EQ(adimlar.first(), 0);
    EXPECT_EQ(adimlar.last(), 100);
    EXPECT_TRUE(std::is_sorted(adimlar.begin(), adimlar.end()));

    // The flag is set before the open begins, so DosyaAc has to look at it by itself and give
    // Iptal instead of the text. It is held by pointer and must live until the call returns. The
    // steps this second run may add to adimlar are not checked.
    std::atomic<bool> iptal{true};
    ilerleme.IptalBayrak = &iptal;
    EXPECT_EQ(TBetikDosya::DosyaAc(dosya, ilerleme).Durum, TAcmaDurum::Iptal);
}

TEST_F(BetikDosyaTest, SaveCloseOpenGivesTheSameDocument)
{
    // The document as the editor holds it: written by the DOM.
    THtmlBelge belge(QString::fromUtf8(
        "<html><head><meta charset=\"utf-8\"></head><body>"
        "<h1 id=\"k1a2b3c4d5e6\" name=\"12\"><pagenum>[12]</pagenum> Haber &amp; hava</h1>"
        "<p disabled>Gizli <span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>metin</p>"
        "<storyPresenter>Ay\xC5\x9F"
        "e</storyPresenter><promptercursor/><p style=\"color:#FF0000;font-size:40px\">"
        "&lt;b&gt; \xE2\x82\xAC</p></body></html>"));
    // Saving starts from the DOM's own output and not from the literal above, so the comparisons
    // below can be exact: differences the parser and writer make are already in html.
    const QString html = belge.Yaz();
    const QString dosya = yol("round.pravio");
    ASSERT_TRUE(TBetikDosya::BetikKaydet(dosya, html).Tamam);
    const TAcmaSonuc s = TBetikDosya::DosyaAc(dosya);
    ASSERT_EQ(s.Durum, TAcmaDurum::Tamam);
    EXPECT_EQ(s.Html.toStdString(), html.toStdString());
    // Parsing the opened text and writing it again changes nothing, so repeated opening and saving
    // does not drift.
    EXPECT_EQ(THtmlBelge(s.Html).Yaz().toStdString(), html.toStdString());

    // Saved again over the first: the new text replaces the old whole.
    ASSERT_TRUE(TBetikDosya::BetikKaydet(dosya, QStringLiteral("<p>short</p>")).Tamam);
    // The second text is shorter than the first, so a save that did not cut the old file would
    // leave its tail here.
    EXPECT_EQ(TBetikDosya::DosyaAc(dosya).Html, "<p>short</p>");
    // The save leaves no temporary or backup file beside the script.
    EXPECT_EQ(QDir(dizin.path()).entryList(QDir::Files), QStringList{"round.pravio"});

    // A new, empty document saves as an empty file, which opens as that document.
    ASSERT_TRUE(TBetikDosya::BetikKaydet(dosya, THtmlBelge(QString()).Yaz()).Tamam);
    const TAcmaSonuc bos = TBetikDosya::DosyaAc(dosya);
    ASSERT_EQ(bos.Durum, TAcmaDurum::Tamam) << bos.Mesaj.toStdString();
    // The empty document has markup of its own when written by the DOM, and opening the empty file
    // gives back that markup and not an empty string. It also counts as unchanged and keeps its
    // file name, unlike an import.
    EXPECT_EQ(bos.Html, THtmlBelge(QString()).Yaz());
    EXPECT_FALSE(bos.Degisti);
    EXPECT_EQ(bos.GecerliDosya, dosya);
}

TEST_F(BetikDosyaTest, SaveIntoAMissingFolderFailsAndSaysSo)
{
    // The file itself need not exist, only its folder. An empty path has no place to save to and
    // gives false.
    EXPECT_TRUE(TBetikDosya::KaydetmeYeriVar(yol("a.pravio")));
    EXPECT_FALSE(TBetikDosya::KaydetmeYeriVar(yol("gone/a.pravio")));
    EXPECT_FALSE(TBetikDosya::KaydetmeYeriVar(QString()));
    // A save does not create missing folders. It reports the failure in its result, and nothing
    // appears at the path.
    const TKayitSonuc s = TBetikDosya::BetikKaydet(yol("gone/a.pravio"), QStringLiteral("<p>x</p>"));
    EXPECT_FALSE(s.Tamam);
    EXPECT_TRUE(s.Mesaj.startsWith("The file could not be saved!")) << s.Mesaj.toStdString();
    EXPECT_FALSE(QFile::exists(yol("gone/a.pravio")));
}

// Large enough that writing one script takes a while, so the kill can land inside a save. The text
// is plain ASCII, one byte a character in UTF-8, so this is also the exact size of the file in
// bytes.
constexpr qsizetype CocukBoyut = 96 * 1024 * 1024;

// Run as a child by the test below: saves large scripts over the file, one
// after the other, until it is killed.
TEST(BetikKayitCocuk, DISABLED_SavesOverTheFile)
{
    // The parent test passes the target in the environment. The DISABLED_ prefix keeps this
    // endless writer out of ordinary runs, and started by hand without the variable it stops here.
    const QString dosya = qEnvironmentVariable("PRAVIO_KAYIT_HEDEF");
    ASSERT_FALSE(dosya.isEmpty());
    // Two different letters, so a file that mixes two saves matches neither of them.
    const QString y(CocukBoyut, u'y'), z(CocukBoyut, u'z');
    for (int i = 0; i < 1000; ++i)
        TBetikDosya::BetikKaydet(dosya, i % 2 ? z : y);
}

TEST_F(BetikDosyaTest, AKillDuringSaveLeavesThePreviousFile)
{
    const QString dosya = yol("script.pravio");
    const QString eski = QStringLiteral("<h1 id=\"abcdefgh\">Old</h1><p>kept</p>");
    ASSERT_TRUE(TBetikDosya::BetikKaydet(dosya, eski).Tamam);

    QProcess cocuk;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert("PRAVIO_KAYIT_HEDEF", dosya);
    cocuk.setProcessEnvironment(ortam);
    // The child is this same test program, filtered down to the one disabled test. It has to be a
    // process of its own, since the kill would otherwise end the test run.
    cocuk.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=BetikKayitCocuk.DISABLED_SavesOverTheFile"});
    ASSERT_TRUE(cocuk.waitForStarted());
    // Killed during its third save: the bytes it wrote (the save may write
    // into an unnamed file) pass two and a half scripts. Killed at once when
    // the file is seen torn, as a save in place would leave it.
    QFile io(QStringLiteral("/proc/%1/io").arg(cocuk.processId()));
    const qint64 eskiBoyut = QFileInfo(dosya).size();
    QDeadlineTimer son(qint64(60000) * beklemeCarpan());
    bool yaziyor = false;
    // The loop also ends when the child exits by itself or the time runs out. yaziyor is then
    // still false and the assertion below fails.
    while (!son.hasExpired() && cocuk.state() == QProcess::Running && !yaziyor) {
        const qint64 boyut = QFileInfo(dosya).size();
        // A size that is neither the old script's nor a full new one's can only be a half-written
        // file.
        yaziyor = boyut != eskiBoyut && boyut != CocukBoyut;
        if (!yaziyor && io.open(QIODevice::ReadOnly)) {
            const QByteArray satirlar = io.readAll();
            io.close();
            const qsizetype w = satirlar.indexOf("wchar: ");
            // The 7 skips "wchar: ", and the digits run to the end of that line. The bound is
            // 100663296 * 5 / 2 = 251658240 bytes: two whole scripts and half of the third.
            yaziyor =
                w >= 0 && satirlar.mid(w + 7, satirlar.indexOf('\n', w) - w - 7).toLongLong() > CocukBoyut * 5 / 2;
        }
        QThread::msleep(1);
    }
    ASSERT_TRUE(yaziyor) << "the save never started writing";
    ::kill(pid_t(cocuk.processId()), SIGKILL);
    // The file is read only after the child is really gone, so nothing can still change it.
    cocuk.waitForFinished();

    // Whichever save was last complete, never a part of one.
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bayt = f.readAll();
    const bool butun =
        bayt == eski.toUtf8() || bayt == QByteArray(CocukBoyut, 'y') || bayt == QByteArray(CocukBoyut, 'z');
    EXPECT_TRUE(butun) << "a torn file of " << bayt.size() << " bytes";
}

TEST_F(BetikDosyaTest, PdfOfAHundredStoriesHoldsTheScriptText)
{
    // Without this check a missing tool would show up below as a PDF with no text.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) is needed";
    QString html = QStringLiteral("<html><body>");
    // arg puts the number in all four places of the template, so each story's text is its own and
    // a lost, repeated or swapped story shows in the comparison. The entity and the 60px span
    // check that escapes are decoded and that large type loses no words.
    for (int i = 1; i <= 100; ++i)
        html +=
            QStringLiteral("<h1 id=\"story%1xyz\">Story %1: news &amp; weather</h1>"
                           "<p>Paragraph %1 tells <b>what</b> happened <span style=\"font-size:60px\">today</span>, "
                           "in a sentence long enough to run over more than one printed line of the page.</p>"
                           "<p>Second paragraph of story %1.</p>")
                .arg(i);
    html += QStringLiteral("</body></html>");
    const QString pdf = yol("script.pdf");
    const TKayitSonuc s = TBetikDosya::PdfAktar(html, pdf);
    ASSERT_TRUE(s.Tamam) << s.Mesaj.toStdString();
    const QString metin = PdfMetni(pdf);
    const QString beklenen = Sozcukler(Corvane::HtmlDuzMetin(html));
    const QString okunan = Sozcukler(metin);
    // Counts the leading characters that agree. Equal sizes together with a count that reaches the
    // end mean the texts are the same, and on a mismatch the count marks the place to print.
    qsizetype fark = 0;
    while (fark < std::min(okunan.size(), beklenen.size()) && okunan[fark] == beklenen[fark])
        ++fark;
    EXPECT_EQ(okunan.size(), beklenen.size());
    // The excerpt starts 40 characters before the difference, or at the beginning when there are
    // fewer than that.
    EXPECT_EQ(fark, beklenen.size()) << "differs at: "
                                     << okunan.mid(std::max<qsizetype>(0, fark - 40), 120).toStdString();
    // Looks at the raw text, because Sozcukler joins the lines and a number alone on a line could
    // no longer be found.
    EXPECT_FALSE(metin.contains(QRegularExpression("^\\s*\\d+\\s*$", QRegularExpression::MultilineOption)))
        << "no page numbers are added";
    EXPECT_EQ(QDir(dizin.path()).entryList(QDir::Files), QStringList{"script.pdf"});
}

TEST_F(BetikDosyaTest, PrintLaysTheScriptOutWithoutFontSizes)
{
    // Font sizes belong to the prompter screen and are taken out for paper, while the colour in
    // the same style attribute stays.
    const QString baski = TBetikDosya::BaskiHtml("<p style=\"font-size:40px;color:red\">a</p>");
    EXPECT_FALSE(baski.contains("font-size")) << baski.toStdString();
    EXPECT_TRUE(baski.contains("color:red")) << baski.toStdString();
    // The print path on a printer that writes a file.
    QPrinter yazici(QPrinter::HighResolution);
    // With PDF as the output format QPrinter writes a file, so the test needs no printer.
    yazici.setOutputFormat(QPrinter::PdfFormat);
    yazici.setOutputFileName(yol("printed.pdf"));
    TBetikDosya::BelgeYazdir("<h1>Printed title</h1><p>Body <b>text</b></p>", yazici);
    EXPECT_EQ(Sozcukler(PdfMetni(yol("printed.pdf"))), "Printed title Body text");
}

TEST_F(BetikDosyaTest, PdfExportToAnUnwritablePlaceFails)
{
    // The export reports a missing folder the way a script save does, with a failed result and the
    // same opening words.
    const TKayitSonuc s = TBetikDosya::PdfAktar("<p>x</p>", yol("gone/x.pdf"));
    EXPECT_FALSE(s.Tamam);
    EXPECT_TRUE(s.Mesaj.startsWith("The file could not be saved!"));
}

TEST_F(BetikDosyaTest, AFailedOpenIsLogged)
{
    std::atomic<bool> acik{true};
    // The slash at the end is needed, because the folder name "Studio" is joined straight onto
    // this path.
    const QString kayitlar = yol("logs/");
    TProYardimci::GunlukBagla(&acik, kayitlar, "Studio");
    const TAcmaSonuc s = TBetikDosya::DosyaAc(yaz("fake.pdf", "no pdf"));
    // Unbound before the first ASSERT, since one that fails leaves the test at once and the log
    // would stay bound to the address of a local flag.
    TProYardimci::GunlukBagla(nullptr, QString(), QString());
    ASSERT_EQ(s.Durum, TAcmaDurum::Hata);
    const QStringList dosyalar = QDir(kayitlar + "Studio").entryList(QDir::Files);
    ASSERT_EQ(dosyalar.size(), 1);
    QFile f(kayitlar + "Studio/" + dosyalar[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString satir = QString::fromUtf8(f.readAll());
    // The log line names the file and the exact reason, "no PDF header", which is more than the
    // message shown to the user tells.
    EXPECT_TRUE(satir.contains("Open failed: " + yol("fake.pdf") + ": no PDF header")) << satir.toStdString();
}
