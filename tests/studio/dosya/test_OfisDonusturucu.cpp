// Imports of documents written by LibreOffice itself, through the real
// converter: Word (both formats), RTF and OpenDocument text, a PowerPoint
// deck, PDFs.
#include "studio/dosya/OfisDonusturucu.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"
#include "studio/dosya/BetikDosya.h"
#include "studio/dosya/IceAktarmaIsi.h"
#include "studio/dosya/OfisOrnekleri.h"
#include "support/Bekle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The documents are made once for the whole suite and shared by its tests through static members,
// so LibreOffice does not have to write them again for each test. Tests read them through yol(),
// and those needing damaged or renamed files add them to the same folder under new names.
class OfisDonusturucuTest : public ::testing::Test {
protected:
    // A pointer, so that the folder is created when the suite starts and deleted in
    // TearDownTestSuite, and not at some point of static construction and destruction.
    static inline std::unique_ptr<QTemporaryDir> dizin;
    static inline QString hata;

    static QString yol(const QString &ad) { return dizin->filePath(ad); }

    static void SetUpTestSuite()
    {
        dizin = std::make_unique<QTemporaryDir>();
        // The result is only kept here. SetUp checks it, so each test that needs the documents
        // fails with the converter's own output.
        hata = OfisOrnekleriYaz(dizin->path(), {"script.docx", "script.rtf", "script.odt", "script.pdf", "locked.pdf",
                                                "deck.pptx", "script.doc"});
    }
    static void TearDownTestSuite() { dizin.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. The program is checked first,
        // so a machine without LibreOffice gets the plain reason before any list of missing
        // documents.
        ASSERT_FALSE(TOfisDonusturucu::Program().isEmpty()) << "LibreOffice (libreoffice-writer-nogui) is needed";
        ASSERT_TRUE(hata.isEmpty()) << hata.toStdString();
    }

    // Opens every file at once, each in its own import job.
    static QList<TAcmaSonuc> HepsiniAc(const QStringList &adlar)
    {
        // Held by pointer because a QObject can be neither copied nor moved, which a growing
        // vector of plain jobs would need.
        std::vector<std::unique_ptr<TIceAktarmaIsi>> isler;
        // Sized before any job starts, so each result can go straight to the place of its file,
        // whatever order the jobs finish in.
        QList<TAcmaSonuc> sonuclar(adlar.size());
        int biten = 0;
        for (int i = 0; i < adlar.size(); ++i) {
            isler.push_back(std::make_unique<TIceAktarmaIsi>());
            // i is captured by value, since the loop has moved on by the time a job ends; by
            // reference each handler would write to the wrong place.
            QObject::connect(isler.back().get(), &TIceAktarmaIsi::Bitti, [&, i](const TAcmaSonuc &s) {
                sonuclar[i] = s;
                ++biten;
            });
            EXPECT_TRUE(isler.back()->Baslat(yol(adlar[i])));
        }
        // EXPECT and not ASSERT, because a fatal assertion can only return from a function without
        // a result. After a time-out the unfinished entries keep their default values and the
        // caller's checks decide.
        EXPECT_TRUE(bekle([&] { return biten == adlar.size(); }, 300000));
        return sonuclar;
    }

    // The story titles as the editor's own helper finds them. Runs of spaces and line breaks
    // inside a heading are reduced to one space, so the converter's line wrapping does not matter.
    static QStringList Basliklar(const THtmlBelge &b)
    {
        QStringList s;
        for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(b))
            s << h->MetinIcerik().simplified();
        return s;
    }
};

}   // namespace

TEST_F(OfisDonusturucuTest, WordDocumentsKeepTextFormattingListsTablesAndStories)
{
    // All four were written from the same script.html, so one set of expectations fits them all.
    const QStringList adlar = {"script.docx", "script.rtf", "script.odt", "script.doc"};
    const QList<TAcmaSonuc> sonuclar = HepsiniAc(adlar);
    for (int n = 0; n < adlar.size(); ++n) {
        const QString &ad = adlar[n];
        SCOPED_TRACE(ad.toStdString());
        const TAcmaSonuc &s = sonuclar[n];
        ASSERT_EQ(s.Durum, TAcmaDurum::Tamam) << s.Mesaj.toStdString();
        EXPECT_TRUE(s.GecerliDosya.isEmpty());
        EXPECT_TRUE(s.Degisti);
        EXPECT_EQ(s.SonDosya, yol(ad));
        EXPECT_EQ(s.Dosya, yol(ad));

        const THtmlBelge b(s.Html);
        // "Details" is in the text below but not in this list: it does not start a story.
        EXPECT_EQ(Basliklar(b), (QStringList{"Morning News", "Weather"}));   // the stories
        const QString metin = b.HikayeKabi()->MetinIcerik().simplified();
        const QStringList sira = {"Morning News",
                                  "First bold and italic and under and red text.",
                                  "Details",
                                  "one",
                                  "two",
                                  "first",
                                  "second",
                                  "c1",
                                  "c2",
                                  "Weather",
                                  "Sunny <really> & warm"};
        // Each search starts behind the piece found before it, so the pieces must come in the
        // order of the list. A piece that is missing leaves yer where it was, and the ones after
        // it are still checked. The search minds letter case, so "first" cannot match the earlier
        // "First bold".
        qsizetype yer = 0;
        for (const QString &parca : sira) {
            const qsizetype i = metin.indexOf(parca, yer);
            EXPECT_GE(i, 0) << "missing or out of order: " << parca.toStdString() << " in " << metin.toStdString();
            if (i >= 0)
                yer = i + parca.size();
        }
        // Tags are compared without regard to case. The last ones are left open, as in "<td", so
        // that attributes may follow.
        for (const char *oge : {"<b>bold</b>", "<i>italic</i>", "<u>under</u>", "<h2", "<ul", "<ol", "<li", "<td"})
            EXPECT_TRUE(s.Html.contains(oge, Qt::CaseInsensitive)) << oge;
        // The import clean-up drops what the script's own style sheet decides.
        EXPECT_FALSE(s.Html.contains("<style", Qt::CaseInsensitive));
        EXPECT_FALSE(s.Html.contains("<font", Qt::CaseInsensitive));
        EXPECT_FALSE(s.Html.contains("font-size"));
    }
}

TEST_F(OfisDonusturucuTest, TheConverterCarriesColours)
{
    // The converter is called directly, because the clean-up in DosyaAc drops colours and would
    // hide whether they came through.
    const QString html = TOfisDonusturucu::HtmlyeDonustur(yol("script.docx"));
    EXPECT_TRUE(html.contains(
        QRegularExpression("<span style=\"color:#ff0000\">red</span>", QRegularExpression::CaseInsensitiveOption)))
        << html.toStdString();
    // A colour holding ";" comes back untouched: put into a style attribute, "red;x:y" would start
    // a second declaration.
    EXPECT_EQ(TOfisDonusturucu::RenkleriKoru("<font color=\"red;x:y\">a</font>"), "<font color=\"red;x:y\">a</font>");
}

TEST_F(OfisDonusturucuTest, ADeckGivesOneStoryPerTitledSlide)
{
    const TAcmaSonuc s = TBetikDosya::DosyaAc(yol("deck.pptx"));
    ASSERT_EQ(s.Durum, TAcmaDurum::Tamam) << s.Mesaj.toStdString();
    const THtmlBelge b(s.Html);
    // The slide without a title gives no heading, so its text falls into the story before it,
    // "Agenda".
    EXPECT_EQ(Basliklar(b), (QStringList{"Agenda", "Weather"}));
    const QString metin = b.HikayeKabi()->MetinIcerik().simplified();
    // The whole text is compared, so anything extra taken from the deck would fail here too.
    EXPECT_EQ(metin, "Agenda First point R&D <Q3> A slide without a title Weather Sunny");
    // Bold arrives as a style on the element around "point" and survives the clean-up. The
    // semicolon at the end is optional.
    EXPECT_TRUE(s.Html.contains(QRegularExpression("font-weight:bold;?\">point<"))) << s.Html.toStdString();
    EXPECT_FALSE(s.Html.contains("color"));   // the import clean-up
}

TEST_F(OfisDonusturucuTest, APdfGivesItsTextPageByPage)
{
    const TAcmaSonuc s = TBetikDosya::DosyaAc(yol("script.pdf"));
    ASSERT_EQ(s.Durum, TAcmaDurum::Tamam) << s.Mesaj.toStdString();
    // Each line of the PDF ends in "<br>\r\n", and its characters are escaped as those of a text
    // file are.
    EXPECT_TRUE(s.Html.startsWith("Morning News<br>\r\n")) << s.Html.toStdString();
    EXPECT_TRUE(s.Html.contains("c2<br>\r\n<br>\r\nWeather<br>\r\nSunny &lt;really&gt; &amp; warm<br>\r\n<br>\r\n"))
        << s.Html.toStdString();
    // The lines come as plain text without heading tags, so even "Morning News", a story in the
    // Word versions, starts none here.
    EXPECT_TRUE(Basliklar(THtmlBelge(s.Html)).isEmpty());
}

TEST_F(OfisDonusturucuTest, ProtectedOrMisnamedDocumentsAreRefusedWithTheReason)
{
    // A .pptx and a .docx are both zip packages, so the first bytes do not give this one away. It
    // fails later and gets the message without a reason, while the PDF named .odt is recognised by
    // its content.
    QFile::copy(yol("deck.pptx"), yol("deck-really.docx"));
    QFile::copy(yol("script.pdf"), yol("pdf-really.odt"));
    QFile bozuk(yol("cut.docx"));
    ASSERT_TRUE(bozuk.open(QIODevice::WriteOnly));
    QFile tam(yol("script.docx"));
    ASSERT_TRUE(tam.open(QIODevice::ReadOnly));
    // The first half still begins like a proper .docx, but a zip keeps its directory at the end,
    // so the package cannot be read.
    bozuk.write(tam.read(tam.size() / 2));
    // Closed here so that the half is on disk before the import opens it.
    bozuk.close();

    struct Durum {
        QString ad;
        const char *mesaj;
    };
    const std::vector<Durum> durumlar = {
        {"locked.pdf", "The file could not be opened!\r\n\r\nThe file is protected by a password."},
        {"deck-really.docx", "The file could not be opened!"},
        {"pdf-really.odt", "The file could not be opened!\r\n\r\nIts content does not match its file name extension."},
        {"cut.docx", "The file could not be opened!"},
    };
    QStringList adlar;
    for (const Durum &d : durumlar)
        adlar << d.ad;
    const QList<TAcmaSonuc> sonuclar = HepsiniAc(adlar);
    for (size_t n = 0; n < durumlar.size(); ++n) {
        const Durum &d = durumlar[n];
        SCOPED_TRACE(d.ad.toStdString());
        const TAcmaSonuc &s = sonuclar[int(n)];
        EXPECT_EQ(s.Durum, TAcmaDurum::Hata);
        // Compared whole, so the two cases without a reason also prove that none is added.
        EXPECT_EQ(s.Mesaj.toStdString(), d.mesaj);
        EXPECT_TRUE(s.Html.isEmpty());
    }
}

TEST_F(OfisDonusturucuTest, AMissingConverterIsNamed)
{
    TOfisDonusturucu::ProgramAyarla(yol("no-such-office/soffice"));
    const TAcmaSonuc s = TBetikDosya::DosyaAc(yol("script.docx"));
    // The program is set for the whole process, so it is put back at once; SetUp of a later test
    // would otherwise see the wrong path.
    TOfisDonusturucu::ProgramAyarla(QString());
    EXPECT_EQ(s.Durum, TAcmaDurum::Hata);
    EXPECT_EQ(s.Mesaj.toStdString(), "The file could not be opened!\r\n\r\n"
                                     "LibreOffice is needed to import this file, but it is not installed.");
}

// The converter's tables are laid out by the text: fixed widths go, a share of
// the row stays, nothing else is touched.
TEST(OfisDonusturucuTablo, FixedWidthsGoSharesStay)
{
    // A table that changes is parsed and written anew, which is why colgroup and tbody appear in
    // the results. With nothing to remove the text comes back as it was, so the "100%" table gains
    // no tbody. Taking "width: 2.5in;" out of a style leaves the space that followed it, and a
    // style left empty goes as a whole attribute.
    const struct {
        const char *ad, *girdi, *beklenen;
    } vakalar[] = {
        {"pixel widths of table, columns and cells",
         "<table width=\"576\" cellpadding=\"4\"><col width=\"274\"><tr><td width=\"274\">Cam 1</td></tr></table>",
         "<table cellpadding=\"4\"><colgroup><col></colgroup><tbody><tr><td>Cam 1</td></tr></tbody></table>"},
        {"a share stays (the text as it came)", "<table width=\"100%\"><tr><td width=\"50%\">a</td></tr></table>",
         "<table width=\"100%\"><tr><td width=\"50%\">a</td></tr></table>"},
        {"width in a style goes, the rest stays",
         "<table><tr><td style=\"width: 2.5in; border: 1px solid #000000\">a</td></tr></table>",
         "<table><tbody><tr><td style=\" border: 1px solid #000000\">a</td></tr></tbody></table>"},
        {"a style of widths only goes", "<table style=\"width:6in;min-width:1in\"><tr><td>a</td></tr></table>",
         "<table><tbody><tr><td>a</td></tr></tbody></table>"},
        {"other elements keep theirs", "<p><img src=\"x.png\" width=\"40\"></p>",
         "<p><img src=\"x.png\" width=\"40\"></p>"},
    };
    for (const auto &v : vakalar)
        EXPECT_EQ(TOfisDonusturucu::GenislikleriBirak(QString::fromUtf8(v.girdi)).toStdString(), v.beklenen) << v.ad;
}
