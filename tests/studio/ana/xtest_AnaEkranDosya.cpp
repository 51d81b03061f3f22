// The File menu of the main window: open and import through the worker with
// its progress dialog, failures that leave the document alone, new, save and
// save-as round trips.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "studio/editor/BetikEditor.h"
#include "studio/editor/EditorKopru.h"
#include "studio/dosya/OfisDonusturucu.h"
#include "studio/dosya/OfisOrnekleri.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/Nesneler.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteAcici.h"
#include "support/SahteMesaj.h"
#include "support/DiyalogIsle.h"
#include "support/DosyaYardim.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

const QString Betik = "<h1 id=\"first0story1\">First</h1><p>One</p>";

class AnaEkranDosyaXTest : public AnaEkranTest {
protected:
    void SetUp() override
    {
        AnaEkranTest::SetUp();
        ac();
    }
    void TearDown() override
    {
        TOfisDonusturucu::ProgramAyarla(QString());
        AnaEkranTest::TearDown();
    }
    void menu(const char *ad)
    {
        auto *a = ekran->findChild<QAction *>(ad);
        ASSERT_NE(a, nullptr) << ad;
        a->trigger();
    }
    // The operator's document, marked as saved.
    void belgeKoy(const QString &html)
    {
        ekran->Editor()->HtmlYukle(html);
        ekran->Editor()->DegistiAyarla(false);
    }
};

}   // namespace

TEST_F(AnaEkranDosyaXTest, OpenImportsTextAndFailuresKeepTheDocument)
{
    Yaz(ev->yol("notes.txt"), "a <b> & c\r\nsecond");
    Yaz(ev->yol("broken.pptx"), "not a deck at all");
    Yaz(ev->yol("empty.rtf"), "");
    Yaz(ev->yol("pic.png"), "\x89PNG");
    Yaz(ev->yol("locked.docx"), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 an encrypted document");
    Yaz(ev->yol("really-text.pdf"), "just some text");
    Yaz(ev->yol("news.docx"), "PK\x03\x04 a word document");
    QByteArray elliMb(50 * 1024 * 1024, 'a');
    for (qsizetype i = 80; i < elliMb.size(); i += 81)
        elliMb[i] = '\n';
    Yaz(ev->yol("fifty.txt"), elliMb);
    elliMb.clear();

    // Failures: each message is shown and the document stays as it was.
    struct Hata {
        const char *dosya;
        const char *mesaj;
        bool cevirici = true;
    };
    for (const Hata &h :
         {Hata{"broken.pptx", "The file could not be opened!"}, Hata{"empty.rtf", "The file holds no text to import."},
          Hata{"pic.png", "Unsupported file format!"},
          Hata{"locked.docx", "The file could not be opened!\r\n\r\nThe file is protected by a password."},
          Hata{"really-text.pdf", "The file could not be opened!\r\n\r\nIts content does not match"},
          Hata{"fifty.txt", "File too big!\r\n\r\nThe script holds 53.1 MB; the teleprompter takes at most 40.0 MB."},
          Hata{"news.docx", "The file could not be opened!\r\n\r\nLibreOffice is needed", false}}) {
        SCOPED_TRACE(h.dosya);
        TOfisDonusturucu::ProgramAyarla(h.cevirici ? QString() : ev->yol("no-such-office/soffice"));
        belgeKoy(Betik);
        mesaj->bilgiler.clear();
        mesaj->hatalar.clear();
        mesaj->acYolu = ev->yol(h.dosya);
        menu("BarDosya_Ac");
        ASSERT_EQ(mesaj->bilgiler.size(), 1);
        EXPECT_EQ(mesaj->hatalar, mesaj->bilgiler) << "shown as an error";
        EXPECT_TRUE(mesaj->bilgiler[0].startsWith(h.mesaj)) << mesaj->bilgiler[0].toStdString();
        EXPECT_TRUE(ekran->Editor()->Html().contains("First"));
        EXPECT_FALSE(ekran->Editor()->Degisti());
        EXPECT_TRUE(ekran->SonDosyalar()->Liste().isEmpty());
    }
    TOfisDonusturucu::ProgramAyarla(QString());
    // The open dialog cancelled, or a file that is gone: nothing at all.
    mesaj->bilgiler.clear();
    mesaj->acYolu.clear();
    menu("BarDosya_Ac");
    EXPECT_FALSE(ekran->EditorDosyaAc(ev->yol("gone.txt")));
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());
    EXPECT_TRUE(ekran->Editor()->Html().contains("First"));

    // Plain text: escaped, one line break per line, no file name, modified, recorded.
    mesaj->acYolu = ev->yol("notes.txt");
    menu("BarDosya_Ac");
    const QString html = ekran->Editor()->Html();
    EXPECT_TRUE(html.contains("a &lt;b&gt; &amp; c<br>")) << html.toStdString();
    EXPECT_TRUE(html.contains("second"));
    EXPECT_FALSE(html.contains("First"));
    EXPECT_TRUE(ekran->Editor()->Degisti());
    EXPECT_TRUE(ekran->EditorDosya().isEmpty());
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atDosya);
    EXPECT_EQ(ekran->SonDosyalar()->Liste().value(0), ev->yol("notes.txt"));
    EXPECT_EQ(ekran->findChild<QMenu *>("BarDosya_SonDosyalar")->actions().value(0)->text(), "notes.txt");
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());

    // An empty one opens as an empty document.
    Yaz(ev->yol("empty.txt"), "");
    belgeKoy(Betik);
    mesaj->acYolu = ev->yol("empty.txt");
    menu("BarDosya_Ac");
    EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join("; ").toStdString();
    EXPECT_FALSE(ekran->Editor()->Html().contains("First"));
    EXPECT_EQ(ekran->SonDosyalar()->Liste().value(0), ev->yol("empty.txt"));
}

TEST_F(AnaEkranDosyaXTest, SaveAsOpenAndNewRoundTrip)
{
    QDir().mkpath(ev->yol("Scripts"));
    belgeKoy(Betik);
    ekran->Editor()->DegistiAyarla(true);

    // Save-as refuses a document format it does not write.
    mesaj->kaydetYolu = ev->yol("Scripts/show.docx");
    menu("BarDosya_KaydetYeniadla");
    EXPECT_EQ(mesaj->bilgiler.value(0), "Invalid file extension!");
    EXPECT_FALSE(QFile::exists(ev->yol("Scripts/show.docx")));
    EXPECT_TRUE(ekran->EditorDosya().isEmpty());

    // No current file: Save asks for one and adds the default suffix.
    mesaj->kaydetYolu = ev->yol("Scripts/show");
    menu("BarDosya_Kaydet");
    const QString dosya = ev->yol("Scripts/show.pravio");
    EXPECT_EQ(ekran->EditorDosya(), dosya);
    EXPECT_FALSE(ekran->Editor()->Degisti());
    EXPECT_EQ(ekran->windowTitle(), "Pravio Studio - show.pravio");
    const QString kayitli = ekran->Editor()->Html();
    EXPECT_EQ(QString::fromUtf8(Oku(dosya)), kayitli);

    // New: the changes question first; Cancel keeps everything.
    ekran->Editor()->DegistiAyarla(true);
    mesaj->cevaplar = {TMesajCevap::Vazgec};
    menu("BarDosya_Yeni");
    EXPECT_EQ(ekran->EditorDosya(), dosya);
    mesaj->cevaplar = {TMesajCevap::Hayir};
    menu("BarDosya_Yeni");
    EXPECT_FALSE(ekran->Editor()->Html().contains("First"));
    EXPECT_TRUE(ekran->EditorDosya().isEmpty());
    EXPECT_FALSE(ekran->Editor()->Degisti());
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atYok);
    EXPECT_EQ(ekran->windowTitle(), "Pravio Studio");

    // Open it again: the same script, its own file, unmodified.
    mesaj->acYolu = dosya;
    menu("BarDosya_Ac");
    EXPECT_EQ(ekran->Editor()->Html(), kayitli);
    EXPECT_EQ(ekran->EditorDosya(), dosya);
    EXPECT_FALSE(ekran->Editor()->Degisti());
    EXPECT_EQ(ekran->windowTitle(), "Pravio Studio - show.pravio");

    // Save with a current file writes there without a dialog.
    mesaj->kaydetYolu.clear();
    ekran->Editor()->HtmlYukle(Betik + "<p>More</p>");
    ekran->Editor()->DegistiAyarla(true);
    menu("BarDosya_Kaydet");
    EXPECT_TRUE(Oku(dosya).contains("More"));
    EXPECT_FALSE(ekran->Editor()->Degisti());
}

TEST_F(AnaEkranDosyaXTest, ALongImportShowsProgressAndCanBeCancelled)
{
    const QString cevirici = ev->yol("fake-office");
    Yaz(cevirici, "#!/bin/sh\nsleep 300 &\nwait\n");
    QFile::setPermissions(cevirici, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TOfisDonusturucu::ProgramAyarla(cevirici);
    Yaz(ev->yol("news.docx"), "PK\x03\x04 a word document");
    belgeKoy(Betik);

    bool gorundu = false;
    QTimer iptal;
    iptal.setInterval(20);
    QObject::connect(&iptal, &QTimer::timeout, [&] {
        auto *d = ekran->findChild<QProgressDialog *>("IceAktarmaIlerleme");
        if (!d || !d->isVisible())
            return;
        gorundu = true;
        iptal.stop();
        d->findChild<QPushButton *>()->click();
    });
    iptal.start();
    EXPECT_FALSE(ekran->EditorDosyaAc(ev->yol("news.docx")));
    EXPECT_TRUE(gorundu);
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());
    EXPECT_TRUE(ekran->Editor()->Html().contains("First"));
    EXPECT_FALSE(ekran->Editor()->Degisti());
    EXPECT_TRUE(ekran->SonDosyalar()->Liste().isEmpty());
}

TEST_F(AnaEkranDosyaXTest, PdfExportWritesTheFileAndShowsItInTheFileManager)
{
    SahteAcici acici(ev->yol("acici"));
    belgeKoy(Betik);
    mesaj->kaydetYolu.clear();
    menu("BarDosya_PdfAktar");   // cancelled: nothing written
    EXPECT_TRUE(acici.acilanlar().isEmpty());

    mesaj->kaydetYolu = ev->yol("show");
    menu("BarDosya_PdfAktar");
    EXPECT_TRUE(Oku(ev->yol("show.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(acici.bekle(1));
    // Without a file manager on the bus, its folder is opened.
    EXPECT_EQ(acici.acilanlar().value(0),
              QUrl::fromLocalFile(QFileInfo(ev->yol("show.pdf")).absolutePath()).toString());
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());
}

// No file manager on the bus and no opener on PATH: the operator is told where
// the file went instead of being shown nothing.
TEST_F(AnaEkranDosyaXTest, WithoutAFileManagerTheExportSaysWhereTheFileWent)
{
    const QString bos = ev->yol("empty-bin");
    QDir().mkpath(bos);
    const QByteArray eskiPath = qgetenv("PATH");
    const bool busVardi = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray eskiBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("PATH", QFile::encodeName(bos));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(ev->yol("no-bus")));
    belgeKoy(Betik);
    mesaj->kaydetYolu = ev->yol("nowhere");
    menu("BarDosya_PdfAktar");
    qputenv("PATH", eskiPath);
    if (busVardi)
        qputenv("DBUS_SESSION_BUS_ADDRESS", eskiBus);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_TRUE(Oku(ev->yol("nowhere.pdf")).startsWith("%PDF"));
    ASSERT_EQ(mesaj->bilgiler.size(), 1);
    EXPECT_EQ(mesaj->bilgiler[0], "The PDF file was saved to:\n" + QDir::toNativeSeparators(ev->yol("nowhere.pdf")));
}

// The file dialogs start in the working folder, wherever the program was started
// from; once there is a current file, in its folder.
TEST_F(AnaEkranDosyaXTest, FileDialogsStartInTheWorkingFolder)
{
    const QString eski = QDir::currentPath();
    QDir().mkpath(ev->yol("started-here"));
    QDir::setCurrent(ev->yol("started-here"));
    belgeKoy(Betik);
    for (const char *ad : {"BarDosya_Ac", "BarDosya_KaydetYeniadla", "BarDosya_PdfAktar"}) {
        SCOPED_TRACE(ad);
        mesaj->oneriler.clear();
        menu(ad);   // cancelled
        ASSERT_EQ(mesaj->oneriler.size(), 1);
        EXPECT_EQ(mesaj->oneriler[0], ev->calisma());
    }
    QDir().mkpath(ev->yol("scripts"));
    mesaj->kaydetYolu = ev->yol("scripts/news.pravio");
    menu("BarDosya_KaydetYeniadla");
    mesaj->kaydetYolu.clear();
    mesaj->oneriler.clear();
    menu("BarDosya_Ac");
    menu("BarDosya_PdfAktar");
    EXPECT_EQ(mesaj->oneriler, QStringList({ev->yol("scripts"), ev->yol("scripts/news.pdf")}));
    QDir::setCurrent(eski);
}

TEST_F(AnaEkranDosyaXTest, PrintGoesThroughQtsPrintSupport)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "pdftotext (poppler-utils) is needed";
    belgeKoy(
        "<h1 id=\"first0story1\">First &amp; foremost</h1><p>One <span style=\"font-size:90px\">big</span> word</p>");
    const QString pdf = ev->yol("printed.pdf");

    // The dialog cancelled: nothing is printed.
    int soruldu = 0;
    ekran->YaziciSor = [&](QPrinter &) { return ++soruldu, false; };
    menu("BarDosya_Yazdir");
    EXPECT_EQ(soruldu, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    // A printer that writes a PDF file stands for the one the dialog chose.
    ekran->YaziciSor = [&](QPrinter &y) {
        y.setOutputFormat(QPrinter::PdfFormat);
        y.setOutputFileName(pdf);
        return true;
    };
    menu("BarDosya_Yazdir");
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).simplified(), "First & foremost One big word");
    // Without its font size, the big word is set like its neighbours.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString kutular = QString::fromUtf8(p.readAllStandardOutput());
    auto yukseklik = [&](const QString &sozcuk) {
        const QRegularExpression r("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">" + sozcuk + "<");
        const auto m = r.match(kutular);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    EXPECT_GT(yukseklik("word"), 0) << kutular.toStdString();
    EXPECT_NEAR(yukseklik("big"), yukseklik("word"), 0.5) << kutular.toStdString();
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());
    EXPECT_FALSE(ekran->Editor()->Degisti());   // printing is no change
}

// Whatever the Studio saves opens again as the same document: a new empty
// one, an import, a long rundown.
TEST_F(AnaEkranDosyaXTest, EverySavedScriptOpensAsTheSameDocument)
{
    Yaz(ev->yol("page.html"), "<h1>Imported</h1><p>Some <b>text</b></p><table><tr><td>a</td></tr></table>");
    QString uzun;
    for (int i = 0; i < 2000; ++i)
        uzun += QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1</p>").arg(i, 6, 10, QChar('0'));
    const struct {
        const char *ad;
        std::function<void()> hazirla;
    } durumlar[] = {
        {"new", [&] { ekran->EditorDosyaYeni(); }},
        {"import", [&] { ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("page.html"))); }},
        {"2,000 stories", [&] { ekran->Editor()->HtmlYukle(uzun); }},
    };
    int n = 0;
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.hazirla();
        const QString once = ekran->Editor()->Html();
        const QString dosya = ev->yol(QString("saved%1.pravio").arg(++n));
        mesaj->kaydetYolu = dosya;
        ASSERT_TRUE(ekran->MenuDosyaYeniAdlaKaydetClick());
        ekran->EditorDosyaYeni();
        mesaj->bilgiler.clear();
        ASSERT_TRUE(ekran->EditorDosyaAc(dosya)) << qPrintable(mesaj->bilgiler.join("; "));
        EXPECT_TRUE(mesaj->bilgiler.isEmpty());
        EXPECT_EQ(ekran->Editor()->Html(), once);
        EXPECT_EQ(THtmlBelge(ekran->Editor()->Html()).Yaz(), THtmlBelge(once).Yaz());
        EXPECT_FALSE(ekran->Editor()->Degisti());
        EXPECT_EQ(ekran->EditorDosya(), dosya);
    }
}

// A recent file and a file handed over by a second start open whatever the
// Open dialog opens, not only what may be dropped.
TEST_F(AnaEkranDosyaXTest, RecentFilesAndHandOversOpenEveryTypeTheOpenDialogOpens)
{
    Yaz(ev->yol("notes.md"), "# Notes <b>bold</b>");
    Yaz(ev->yol("list.csv"), "name;value");
    Yaz(ev->yol("pic.png"), "\x89PNG");
    belgeKoy(Betik);
    ekran->EditorDosyaAc_Harici(ev->yol("notes.md"));
    EXPECT_TRUE(ekran->Editor()->Html().contains("<b>bold</b>")) << qPrintable(ekran->Editor()->Html());
    EXPECT_EQ(ekran->SonDosyalar()->Liste().value(0), ev->yol("notes.md"));

    belgeKoy(Betik);
    ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("list.csv")));
    belgeKoy(Betik);
    QMenu *son = ekran->findChild<QMenu *>("BarDosya_SonDosyalar");
    ASSERT_TRUE(son);
    ASSERT_GE(son->actions().size(), 2);
    EXPECT_EQ(son->actions().value(1)->text(), "notes.md");
    son->actions().value(1)->trigger();
    EXPECT_TRUE(ekran->Editor()->Html().contains("<b>bold</b>"));
    son->actions().value(1)->trigger();   // now list.csv is second
    EXPECT_TRUE(ekran->Editor()->Html().contains("name;value"));

    // A refused type is not opened, and nothing is asked.
    ekran->Editor()->HtmlYukle(Betik);
    ekran->Editor()->DegistiAyarla(true);
    mesaj->sorular.clear();
    ekran->EditorDosyaAc_Harici(ev->yol("pic.png"));
    EXPECT_TRUE(ekran->Editor()->Html().contains("First"));
    EXPECT_TRUE(mesaj->sorular.isEmpty());
}

// A table of any import is the same table in the Studio's copy and in the
// page: find selects in it, ids repaired in its cells reach the page, typing
// in it reaches the copy; converted tables keep no fixed widths.
TEST_F(AnaEkranDosyaXTest, TablesOfEveryImportAreFoundRepairedAndTypedIn)
{
    ASSERT_FALSE(TOfisDonusturucu::Program().isEmpty()) << "LibreOffice (libreoffice-writer-nogui) is needed";
    const QString dizin = ev->yol("office");
    Yaz(dizin + "/script.html",
        "<html><body><h1>Rundown</h1><table width=\"576\" border=\"1\">\n<col width=\"274\"><col width=\"274\">\n"
        "<tr><td width=\"274\"><p>Cam 1</p></td><td width=\"274\"><p>Anchor</p></td></tr>\n"
        "<tr><td><p>Cam 2</p></td><td><p>Weather</p></td></tr>\n</table><p>After the table</p></body></html>");
    ASSERT_EQ(OfisOrnekleriYaz(dizin, {"script.docx", "script.rtf"}), QString());
    TBetikEditor *ed = ekran->Editor();
    auto sayfada = [&](const QString &js) {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        ed->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }));
        return sonuc->second;
    };
    // The body of the page (its story containers taken away) and of our copy, as our DOM writes them.
    auto govde = [](const QString &html) {
        const THtmlBelge b(html);
        QString s;
        for (const THtmlDugum *d = b.HikayeKabi()->IlkCocuk(); d; d = d->Sonraki())
            THtmlBelge::Yaz(d, s);
        // The two write a bare attribute and a void element each its own way.
        return s.replace("=\"\"", "").replace("/>", ">").toStdString();
    };
    auto sayfaBelge = [&] {
        return govde("<html><head></head><body>"
                     + sayfada("document.body.innerHTML.replace(/<\\/?pravio-kap>/g, '')").toString()
                     + "</body></html>");
    };
    auto bizim = [&] { return govde(ed->Html()); };
    // Table parts that fix a width in pixels or points, by attribute or in their style.
    auto sabitGenislikler = [](const QString &html) {
        static const QRegularExpression parca("<(?:table|colgroup|col|tr|td|th)\\b[^>]*>");
        static const QRegularExpression oznitelik("\\swidth=\"(?![^\"]*%)[^\"]*\"");
        static const QRegularExpression stil(
            "\\sstyle=\"(?:[^\"]*[;\\s])?(?:min-|max-)?width\\s*:(?![^;\"]*%)[^\"]*\"");
        std::string l;
        for (auto it = parca.globalMatch(html); it.hasNext();) {
            const QString p = it.next().captured();
            if (p.contains(oznitelik) || p.contains(stil))
                l += p.toStdString() + "\n";
        }
        return l;
    };
    for (const char *ad : {"script.html", "script.docx", "script.rtf"}) {
        SCOPED_TRACE(ad);
        mesaj->bilgiler.clear();
        ASSERT_TRUE(ekran->EditorDosyaAc(dizin + "/" + ad)) << qPrintable(mesaj->bilgiler.join("; "));
        ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }, 20000));
        EXPECT_EQ(sayfaBelge(), bizim());
        if (QByteArray(ad) != "script.html")
            EXPECT_EQ(sabitGenislikler(ed->Html()), "") << qPrintable(ed->Html());

        ekran->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ekran.get()));
        ed->Gorunum()->setFocus();
        ASSERT_TRUE(bekle([&] { return ed->Gorunum()->focusProxy()->hasFocus(); }));
        ASSERT_TRUE(ed->MetinBul("Anchor"));
        EXPECT_TRUE(bekle([&] { return sayfada("document.getSelection().toString()").toString() == "Anchor"; }));
        QTest::keyClicks(ed->Gorunum()->focusProxy(), "Host");
        EXPECT_TRUE(bekle([&] { return ed->Html().contains(QRegularExpression("<td[^>]*>\\s*<p[^>]*>\\s*Host</p>")); }))
            << bizim();
        EXPECT_EQ(sayfaBelge(), bizim());

        // Hiding the story repairs every paragraph's id, those in the cells too.
        ed->HaberListeHaberGizle(0, true);
        EXPECT_EQ(sayfaBelge(), bizim());
        EXPECT_EQ(sayfada("Array.from(document.querySelectorAll('td p')).filter(p => !p.id).length").toInt(), 0);
        ed->DegistiAyarla(false);
    }
}

// The editor's context menu also holds the window's jump to cursor, print and
// PDF export, and each does what its File menu or prompter button does.
TEST_F(AnaEkranDosyaXTest, TheEditorsContextMenuJumpsPrintsAndExports)
{
    belgeKoy(Betik);
    QMenu *menu = ekran->Editor()->BaglamMenu();
    ASSERT_TRUE(menu);
    auto oge = [&](const char *ad) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(ad))
                return a;
        ADD_FAILURE() << "no " << ad;
        return nullptr;
    };
    int yazdirildi = 0;
    ekran->YaziciSor = [&](QPrinter &) { return ++yazdirildi, false; };
    if (QAction *a = oge("PopMenuPrint"))
        a->trigger();
    EXPECT_EQ(yazdirildi, 1);

    SahteAcici acici(ev->yol("acici"));
    mesaj->kaydetYolu = ev->yol("context");
    if (QAction *a = oge("PopMenuPrintPdf"))
        a->trigger();
    EXPECT_TRUE(Oku(ev->yol("context.pdf")).startsWith("%PDF"));

    if (QAction *a = oge("PopMenuImleceGit"))
        a->trigger();
    EXPECT_EQ(ekran->Editor()->Html().count("<promptercursor/>"), 1) << qPrintable(ekran->Editor()->Html());
    EXPECT_FALSE(ekran->Editor()->Degisti());
}

// The operator's right mouse button on the page opens the editor's context
// menu on screen, the way a user's click reaches it (through X and the page's
// own widget), and the menu speaks of the caret the click put there: the
// caret stood at a bookmark before, so a stale caret would show the toggle
// checked. An item clicked in the menu runs at the clicked place.
TEST_F(AnaEkranDosyaXTest, ARightClickIntoThePageOpensTheContextMenuAtTheClickedCaret)
{
    belgeKoy("<h1 id=\"first0story1\">First</h1>"
             "<p>One two <span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>three</p>");
    TBetikEditor *ed = ekran->Editor();
    ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }, 20000));
    ekran->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ekran.get()));
    auto sayfada = [&](const QString &js) {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        ed->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }));
        return sonuc->second;
    };
    sayfada("(() => { const p = document.querySelector('p');"
            " document.getSelection().collapse(p, 1); return 0; })()");
    ASSERT_TRUE(bekle([&] { return ed->ImlectekiBookmark() != nullptr; }));

    // The middle of "two" in the view's pixels (the page's zoom scales its boxes).
    const QVariantList kutu =
        sayfada("(() => { const t = document.querySelector('p').firstChild; const r = document.createRange();"
                " r.setStart(t, 4); r.setEnd(t, 7); const b = r.getBoundingClientRect();"
                " return [b.left + b.width / 2, b.top + b.height / 2,"
                " parseFloat(document.documentElement.style.zoom || '1')]; })()")
            .toList();
    ASSERT_EQ(kutu.size(), 3);
    const double olcek = kutu[2].toDouble();
    const QPoint tik =
        ed->Gorunum()->mapToGlobal(QPointF(kutu[0].toDouble() * olcek, kutu[1].toDouble() * olcek).toPoint());
    // xdotool runs beside the event loop, so the press and the release reach
    // the window as they come, as a hand's do.
    auto xdotool = [](const QStringList &arg) {
        QProcess p;
        p.start("xdotool", arg);
        return bekle([&] { return p.state() == QProcess::NotRunning; }, 10000) && p.error() == QProcess::UnknownError
               && p.exitCode() == 0;
    };
    QMenu *menu = ed->BaglamMenu();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->isVisible());
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(tik.x()), QString::number(tik.y())}));
    ASSERT_TRUE(xdotool({"click", "3"}));
    ASSERT_TRUE(bekle([&] { return menu->isVisible(); }, 10000)) << "no menu after a right-click";
    EXPECT_LT((menu->geometry().topLeft() - tik).manhattanLength(), 4);
    QStringList ogeler;
    QAction *bookmark = nullptr, *git = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->isVisible() && !a->isSeparator())
            ogeler << a->objectName();
        if (a->objectName() == QLatin1String("PopMenuBookmark"))
            bookmark = a;
        if (a->objectName() == QLatin1String("PopMenuImleceGit"))
            git = a;
    }
    for (const char *ad : {"PopMenuBookmark", "PopMenuImleceGit", "PopMenuYapistirTemiz", "PopMenuPrint",
                           "PopMenuPrintPdf", "PopMenuTumunuSec", "PopMenuKes", "PopMenuKopyala", "PopMenuYapistir"})
        EXPECT_TRUE(ogeler.contains(QLatin1String(ad))) << ad << " not in " << ogeler.join(' ').toStdString();
    ASSERT_TRUE(bookmark && git);
    EXPECT_TRUE(bekle([&] { return !bookmark->isChecked(); })) << "the toggle speaks of the caret before the click";

    // What X shows there is the menu itself, once the server has drawn it.
    const QImage kendi = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int ayni = 0;
    EXPECT_TRUE(bekle([&] {
        const QImage ekranda = ekran->screen()
                                   ->grabWindow(0, menu->x(), menu->y(), menu->width(), menu->height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        ayni = 0;
        if (ekranda.size() == kendi.size())
            for (int y = 0; y < kendi.height(); ++y)
                for (int x = 0; x < kendi.width(); ++x)
                    ayni += ekranda.pixel(x, y) == kendi.pixel(x, y);
        return ayni > kendi.width() * kendi.height() * 9 / 10;
    })) << ayni
        << " of " << kendi.width() * kendi.height() << " pixels as the menu draws them";

    // Jump to Cursor, clicked in the menu: the marker goes where the right-click put the caret.
    const QPoint oge = menu->mapToGlobal(menu->actionGeometry(git).center());
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(oge.x()), QString::number(oge.y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(bekle([&] { return !menu->isVisible(); }));
    const QRegularExpression icinde("<p>One (\\w*)<promptercursor/>(\\w*) <span");
    EXPECT_TRUE(bekle([&] {
        const auto m = icinde.match(ed->Html());
        return m.hasMatch() && m.captured(1) + m.captured(2) == "two";
    })) << qPrintable(ed->Html());
    EXPECT_TRUE(ed->Html().contains("type-bookmark")) << qPrintable(ed->Html());
}

// The box of a failed Open carries the error icon, not the information one.
TEST_F(AnaEkranDosyaXTest, AFailedOpenShowsAnErrorBox)
{
    Yaz(ev->yol("pic.png"), "\x89PNG");
    mesaj.reset();   // the real boxes
    QMessageBox::Icon simge = QMessageBox::NoIcon;
    QString metin;
    const bool geldi = DiyalogIsle<QMessageBox>([&] { ekran->EditorDosyaAc(ev->yol("pic.png")); },
                                                [&](QMessageBox *m) {
                                                    simge = m->icon();
                                                    metin = m->text();
                                                    m->accept();
                                                });
    ASSERT_TRUE(geldi);
    EXPECT_EQ(simge, QMessageBox::Critical);
    EXPECT_EQ(metin, "Unsupported file format!");
}

// The whole prompter line is in view at every width: the zoom the window shows
// and the one an Open gives are the same fit, until the operator zooms.
TEST_F(AnaEkranDosyaXTest, OpeningAFileFitsThePrompterLineUnlessTheOperatorZoomed)
{
    // Tall enough for the page's vertical scroll bar.
    QString uzun = Betik;
    for (int i = 0; i < 60; ++i)
        uzun += "<p>Line " + QString::number(i) + "</p>";
    Yaz(ev->yol("a.pravio"), uzun.toUtf8());
    TBetikEditor *ed = ekran->Editor();
    QWebEngineView *v = ed->Gorunum();
    auto sayfada = [&](const QString &js) {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        v->page()->runJavaScript(js, [sonuc](const QVariant &d) { *sonuc = {true, d}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }));
        return sonuc->second;
    };
    ekran->resize(1900, 900);
    for (const int genislik : {452, 467, 532, 640, 1002, 1230}) {
        SCOPED_TRACE(genislik);
        v->setFixedWidth(genislik);
        ASSERT_TRUE(bekle([&] { return v->width() == genislik; }));
        // The window's own fit, before any file.
        ASSERT_TRUE(bekle([&] { return ed->Olcek() * 1900 <= genislik * 100; })) << ed->Olcek();
        const int basta = ed->Olcek();
        ed->OlcekAyarla(30);
        ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("a.pravio")));
        EXPECT_EQ(ed->Olcek(), basta);
        EXPECT_LE(ed->Olcek() * 1900, genislik * 100);
        // The largest step that fits, not any small zoom.
        EXPECT_GT((ed->Olcek() + 5) * 1900, (genislik - 20) * 100) << ed->Olcek();
        // And the page agrees: no line runs past its right edge.
        ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }, 20000));
        EXPECT_TRUE(bekle([&] {
            return sayfada("document.scrollingElement.scrollWidth <= document.scrollingElement.clientWidth").toBool();
        })) << qPrintable(sayfada("[document.scrollingElement.scrollWidth, document.scrollingElement.clientWidth]"
                                  ".join(' ')")
                              .toString());
    }
    v->setMinimumWidth(0);
    v->setMaximumWidth(QWIDGETSIZE_MAX);

    // The operator's zoom stays through an Open and a resize.
    ed->OlcekIsaretAyarla(true);
    ed->OlcekAyarla(30);
    ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("a.pravio")));
    EXPECT_EQ(ed->Olcek(), 30);
    ekran->resize(1200, 900);
    QTest::qWait(100);
    EXPECT_EQ(ed->Olcek(), 30);
}

// The page's answer held back: a save waits for it past a second with progress
// and Cancel and never writes the copy the Studio has; cancelled, it writes
// nothing and says so, the script stays unsaved; the answer come, it writes
// what the page held.
TEST_F(AnaEkranDosyaXTest, ASaveWaitsForThePageAndNeverWritesAnOlderCopy)
{
    TBetikEditor *e = ekran->Editor();
    belgeKoy(Betik);
    ASSERT_TRUE(bekle([&] { return e->SayfaHazir(); }, 20000));
    const QString dosya = ev->yol("held.pravio");
    mesaj->kaydetYolu = dosya;
    menu("BarDosya_KaydetYeniadla");
    ASSERT_EQ(ekran->EditorDosya(), dosya);
    const QByteArray ilk = Oku(dosya);
    struct {
        const char *ad;
        bool vazgec;
        const char *metin;
    } vakalar[] = {{"cancelled", true, "Two"}, {"answered", false, "Three"}};
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        mesaj->hatalar.clear();
        e->Kopru()->Tut(true);
        auto *gorunum = e->Gorunum();
        gorunum->page()->runJavaScript(QStringLiteral("document.querySelector('p').textContent = '%1'").arg(v.metin));
        bool goruldu = false;
        QTimer saat;
        QObject::connect(&saat, &QTimer::timeout, [&] {
            QProgressDialog *kutu = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "EditorBekleDlg")
                    kutu = qobject_cast<QProgressDialog *>(w);
            if (!kutu || !kutu->isVisible() || goruldu)
                return;
            goruldu = true;
            if (v.vazgec)
                kutu->findChild<QPushButton *>()->click();
            else
                e->Kopru()->Tut(false);
        });
        saat.start(50);
        menu("BarDosya_Kaydet");
        saat.stop();
        e->Kopru()->Tut(false);
        EXPECT_TRUE(goruldu);
        if (v.vazgec) {
            EXPECT_EQ(Oku(dosya), ilk);
            EXPECT_EQ(mesaj->hatalar.size(), 1);
            EXPECT_TRUE(e->Degisti());
        } else {
            EXPECT_TRUE(mesaj->hatalar.isEmpty());
            EXPECT_TRUE(Oku(dosya).contains(QByteArray("<p>") + v.metin + "</p>")) << Oku(dosya).constData();
            EXPECT_FALSE(e->Degisti());
        }
    }
    // Released later, a save writes the page's text.
    menu("BarDosya_Kaydet");
    EXPECT_TRUE(Oku(dosya).contains("<p>Three</p>"));
}
