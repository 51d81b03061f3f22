// The main window opening its dialogs: settings, layout, about and the story
// list's edit story, each driven as the operator would.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"
#include "studio/onizle/OnizleCerceve.h"

#include "studio/ayar/AyarEkran.h"
#include "studio/ayar/AyarYerlesim.h"
#include "studio/editor/BetikEditor.h"
#include "studio/ayar/HaberDuzenleEkran.h"
#include "studio/editor/HaberListeModel.h"
#include "studio/ayar/HakkindaEkran.h"
#include "newsroom/AyarAkisSec.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include "support/Bekle.h"
#include "support/DiyalogIsle.h"
#include "support/GeciciEv.h"
#include "support/SahteFtp.h"
#include "support/SahteMesaj.h"
#include "support/SahteNcs.h"
#include "newsroom/MosYonetim.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QDirIterator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds a child of any depth by object name and type. A miss is recorded but does not stop the
// test, because gtest's ASSERT macros cannot be used in a function that returns a value; the
// caller then gets a null pointer.
template <class T>
T *Bul(QWidget *e, const char *ad)
{
    T *w = e->findChild<T *>(QLatin1String(ad));
    EXPECT_TRUE(w) << ad;
    return w;
}

// Sends a real left click through Qt's event handling rather than calling click(), so a disabled
// button does not react. When the button is missing, Bul has already recorded the failure and
// nothing is clicked.
void Tikla(QWidget *e, const char *ad)
{
    if (auto *b = Bul<QAbstractButton>(e, ad))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Two stories for the tests to tell apart: row 0, "First", has no page, while row 1, "Second",
// carries page 7 both in the header's name attribute and in its pagenum mark.
const QString Betik =
    "<h1 id=\"s0\">First</h1><p>One</p><h1 id=\"s1\" name=\"7\"><pagenum>[7]</pagenum>Second</h1><p>Two</p>";

// Adds to the base fixture what the dialog tests share: closing the window, looking up its parts
// and working the layout dialog. The helpers use ekran, so they need a window that is already
// open.
class AnaEkranDiyalogXTest : public AnaEkranTest {
protected:
    // Clears the changed mark first, so the window closes with nothing unsaved. Afterwards ekran
    // is null and pointers taken from the old window dangle; open a new window and look its parts
    // up again before going on.
    void kapat()
    {
        ekran->Editor()->DegistiAyarla(false);
        ASSERT_TRUE(ekran->close());
        ekran.reset();
    }
    // Unlike Bul, a name that is not found gives null without recording a failure, so a caller
    // unsure of the name checks the result itself.
    QWidget *parca(const char *ad) { return ekran->findChild<QWidget *>(QLatin1String(ad)); }
    // A page that is not in the tab widget gives index -1 and reads as not visible, the same as a
    // page whose tab is hidden.
    bool sekmeGorunur(QTabWidget *s, const char *ad)
    {
        const int i = s->indexOf(s->findChild<QWidget *>(QLatin1String(ad)));
        return i >= 0 && s->isTabVisible(i);
    }
    // Clicks the named boxes in the given order, then OK or Cancel. A click flips a box from the
    // state the dialog opened with, so the result depends on the layout applied before: naming
    // "YerHiz" in two successive calls turns the speed bar off and on again.
    bool yerlesimDegistir(std::initializer_list<const char *> kutular, bool tamam = true)
    {
        // The first function opens the dialog and the second works it while it is open. The second
        // has to end with a button that closes the dialog, since the opening click waits for that.
        return DiyalogIsle<TAyarYerlesim>([&] { Tikla(ekran.get(), "DurumYerlesim"); },
                                          [&](TAyarYerlesim *e) {
                                              for (const char *k : kutular)
                                                  Tikla(e, k);
                                              Tikla(e, tamam ? "KomutTamam" : "KomutVazgec");
                                          });
    }
};

}   // namespace

TEST_F(AnaEkranDiyalogXTest, F1OpensSettingsAndOkWritesAndApplies)
{
    ac();
    ASSERT_EQ(ekran->EngineAdres->text(), "127.0.0.1");
    // Cancel first: nothing changes, nothing is written.
    const QByteArray once = Oku(ev->calisma() + "PV Studio Settings.ini");
    // Cancel has to run before OK: its checks compare with the address and file contents from
    // before the loop, and those no longer hold once OK has written the new address.
    for (const bool tamam : {false, true}) {
        SCOPED_TRACE(tamam);
        ASSERT_TRUE(DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                            [&](TAyarEkran *e) {
                                                // Brings the engine page to the front, so the field
                                                // typed into is one that is showing. It is also the
                                                // page the last part of the test expects to find
                                                // again.
                                                e->SayfaSec(TAyarEkranMantik::SayfaEngine);
                                                QLineEdit *adres = Bul<QLineEdit>(e, "EngineUzakAdres");
                                                // Selects the old address so that the typed one
                                                // replaces it; otherwise the new characters would be
                                                // inserted into the old text.
                                                adres->selectAll();
                                                QTest::keyClicks(adres, "10.0.0.9");
                                                Tikla(e, tamam ? "KomutTamam" : "KomutVazgec");
                                            }));
        if (!tamam) {
            EXPECT_EQ(ekran->EngineAdres->text(), "127.0.0.1");
            EXPECT_EQ(Oku(ev->calisma() + "PV Studio Settings.ini"), once);
        }
    }
    // The second pass pressed OK, so the address must now be in two places: the running window and
    // the settings file.
    EXPECT_EQ(ekran->EngineAdres->text(), "10.0.0.9");
    EXPECT_TRUE(Oku(ev->calisma() + "PV Studio Settings.ini").contains("RemoteAddress=10.0.0.9"));
    // Applying the settings must not raise an information box; if one came up, its text is printed
    // with the failure.
    EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join('|').toStdString();

    // F1 comes back on the page it was left on.
    ASSERT_TRUE(DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                        [&](TAyarEkran *e) {
                                            // The dialog from the loop is gone, so the page number
                                            // must have outlived it. No page is selected here
                                            // before the check.
                                            EXPECT_EQ(Bul<QTabWidget>(e, "Sayfalar")->currentIndex(),
                                                      int(TAyarEkranMantik::SayfaEngine));
                                            Tikla(e, "KomutVazgec");
                                        }));
}

TEST_F(AnaEkranDiyalogXTest, LayoutChangesPanelsAndSurvivesRestart)
{
    ac();
    QWidget *sag = parca("PanelSag");
    ASSERT_TRUE(sag);
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());
    // The panel's width with the full layout, kept as the measure for "narrower" both before and
    // after the restart.
    const int genis = sag->width();
    // Cancel keeps everything as it was.
    ASSERT_TRUE(yerlesimDegistir({"YerStory", "YerPrompter"}, false));
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());

    ASSERT_TRUE(yerlesimDegistir({"YerStory", "YerPrompter", "YerHiz"}));
    // Captures sag by reference, so the same checks serve the second window once sag points to its
    // panel. genis still holds the first window's width.
    auto denetle = [&] {
        EXPECT_FALSE(parca("PanelStory")->isVisible());
        EXPECT_TRUE(parca("PanelAkis")->isVisible());   // the rundowns keep the left column
        EXPECT_TRUE(parca("PanelSol")->isVisible());
        EXPECT_FALSE(ekran->OnizleCerceve->isVisible());
        EXPECT_FALSE(ekran->SagSayfalar->isVisible());   // no tab area without the teleprompter
        EXPECT_FALSE(ekran->HizBar->isVisible());
        // The on-air button stays although the teleprompter and the tab area beside it are gone.
        EXPECT_TRUE(ekran->PromptVer->isVisible());
        // The on-air buttons stack in the narrowed column, once the layouts ran.
        EXPECT_TRUE(bekle([&] {
            return ekran->PromptBaslat->x() == ekran->PromptVer->x()
                   && ekran->PromptBaslat->y() > ekran->PromptVer->y();
        }));
        // Polled, because hiding widgets only schedules a new layout and the width changes when
        // the event loop runs it.
        EXPECT_TRUE(bekle([&] { return sag->width() < genis; })) << sag->width() << " " << genis;
    };
    denetle();
    // A picture is saved only when the environment names a folder for it; the checks do not depend
    // on it.
    if (const QByteArray yol = qgetenv("PRAVIO_EKRAN_GORUNTU"); !yol.isEmpty())
        ekran->grab().save(QString::fromLocal8Bit(yol) + "/anaekran_yerlesim.png");

    // Closing and opening again shows that the layout comes from what was stored, not from the old
    // window's widgets. sag belongs to the destroyed window until it is looked up again below.
    kapat();
    ac();
    sag = parca("PanelSag");
    denetle();

    // Back to everything: the preview, the tabs and a row of buttons return.
    ASSERT_TRUE(yerlesimDegistir({"SecTam", "YerHiz"}));
    // "YerHiz" was clicked along with "SecTam", and the speed bar is expected back with the rest;
    // the full preset does not bring it back by itself.
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());
    EXPECT_TRUE(ekran->SagSayfalar->isVisible());
    EXPECT_TRUE(ekran->HizBar->isVisible());
    EXPECT_TRUE(bekle([&] {
        return ekran->PromptBaslat->y() == ekran->PromptVer->y() && ekran->PromptBaslat->x() > ekran->PromptVer->x();
    }));
    // The full layout does not mean a full set of tabs: the CC page stays hidden while the engine
    // page shows.
    EXPECT_FALSE(sekmeGorunur(ekran->SagSayfalar, "SayfaCC"));
    EXPECT_TRUE(sekmeGorunur(ekran->SagSayfalar, "SayfaEngine"));
    // Being wider than before is not enough here; the restored column must reach at least 320
    // pixels.
    EXPECT_TRUE(bekle([&] { return sag->width() >= 320; })) << sag->width();
}

TEST_F(AnaEkranDiyalogXTest, F6CyclesThroughTheVisibleLists)
{
    ac();
    ekran->Editor()->HtmlYukle(Betik);
    // The page loads asynchronously, so the editor is waited for before it is given the focus.
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }));
    QWidget *gorunum = ekran->Editor()->Gorunum();
    QWidget *liste = parca("HaberListe");
    // The MOS page is the rundown tab shown, so its list takes the turn and the
    // iNews list behind the other tab does not.
    QWidget *mos = ekran->AkisListeMos;
    // Accepts a descendant of the widget as well, because a web view passes the focus on to an
    // inner widget. It polls, since the focus may arrive only after some events have run.
    auto odakta = [](QWidget *w) {
        return bekle([w] {
            const QWidget *f = QApplication::focusWidget();
            return f && (f == w || w->isAncestorOf(f));
        });
    };
    // The starting point of the round. From the editor, three presses lead to the story list, the
    // MOS list and back to the editor, which closes the circle.
    gorunum->setFocus();
    ASSERT_TRUE(odakta(gorunum));
    for (QWidget *sonraki : {liste, mos, gorunum}) {
        // The key goes to the window itself here. The next test sends it to the focused widget,
        // from where it has to travel up.
        QTest::keyClick(ekran.get(), Qt::Key_F6);
        EXPECT_TRUE(odakta(sonraki)) << sonraki->objectName().toStdString();
    }
    // Without the rundowns only the editor and the story list take turns.
    ASSERT_TRUE(yerlesimDegistir({"YerRundown"}));
    // No window manager hands the focus back once the dialog is gone.
    ekran->activateWindow();
    // Starting from the story list, one press must land on the editor; with the rundowns shown,
    // the MOS list would have come next.
    liste->setFocus();
    ASSERT_TRUE(odakta(liste));
    QTest::keyClick(ekran.get(), Qt::Key_F6);
    EXPECT_TRUE(odakta(gorunum));
}

// A key goes first to the widget with the focus and, when that widget leaves
// it, on to its parents up to the window: a hot key still acts once.
TEST_F(AnaEkranDiyalogXTest, EveryHotKeyActsOncePerPressWhereverTheFocusIs)
{
    ac();
    ekran->Editor()->HtmlYukle(Betik);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }));
    ekran->AkisListeInews->addItem("SHOW.RUNDOWN");
    QTabWidget *sekmeler = ekran->AkisSayfalar;
    // The tab is made visible and current before its list is given the focus, because a widget on
    // a page that is not showing cannot hold it.
    sekmeler->setTabVisible(sekmeler->indexOf(ekran->AkisSayfaInews), true);
    sekmeler->setCurrentWidget(ekran->AkisSayfaInews);
    QWidget *liste = parca("HaberListe");
    QWidget *inews = ekran->AkisListeInews;
    QWidget *gorunum = ekran->Editor()->Gorunum();
    // Activates the window before setting the focus, as a dialog closed in an earlier round may
    // have left it inactive. The result tells whether the widget or one of its children really got
    // the focus.
    auto odakla = [&](QWidget *w) {
        ekran->activateWindow();
        w->setFocus();
        return bekle([w] {
            const QWidget *f = QApplication::focusWidget();
            return f && (f == w || w->isAncestorOf(f));
        });
    };

    struct Durum {
        const char *ad;
        QWidget *odak;
    };
    // Two different lists hold the focus in turn, since each decides for itself whether a key is
    // used up or passed on to its parents.
    for (const Durum &d : {Durum{"inews", inews}, Durum{"story list", liste}}) {
        SCOPED_TRACE(d.ad);
        ASSERT_TRUE(odakla(d.odak));
        // Every Settings dialog that shows is counted and cancelled.
        int acilis = 0;
        // The timer keeps firing while the dialog runs its own event loop. If one press were
        // handled twice, the second dialog would be cancelled as well and acilis would end at 2
        // instead of 1.
        QTimer saat;
        saat.setInterval(20);
        QObject::connect(&saat, &QTimer::timeout, [&] {
            auto *e = qobject_cast<TAyarEkran *>(QApplication::activeModalWidget());
            // A dialog still on its way to the screen is left for a later tick, 20 ms on, so it is
            // neither counted nor clicked before it is really showing.
            if (!e || !e->windowHandle() || !e->windowHandle()->isExposed() || !e->isVisible())
                return;
            ++acilis;
            Tikla(e, "KomutVazgec");
        });
        saat.start();
        // Sent to the widget with the focus, not to the window, so the key takes the whole way up
        // through the parents.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // Leaves room for about fifteen more timer ticks after the first dialog has closed, so
        // that a late second one would still be counted.
        dinlen(300);
        saat.stop();
        EXPECT_EQ(acilis, 1);
    }

    // F6 moves the focus one step on, also when the list leaves the key.
    struct Adim {
        QWidget *once, *sonra;
    };
    // The MOS page is put in front again, because F6 visits the rundown list that is showing.
    sekmeler->setCurrentWidget(ekran->AkisSayfaMos);
    for (const Adim &a : {Adim{liste, ekran->AkisListeMos}, Adim{ekran->AkisListeMos, gorunum}}) {
        SCOPED_TRACE(a.once->objectName().toStdString());
        ASSERT_TRUE(odakla(a.once));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        // A fixed wait instead of polling for the target: polling would succeed as the focus
        // passed through and miss a second step. From the story list, a press handled twice would
        // run past the MOS list and end on the editor.
        dinlen(200);
        const QWidget *f = QApplication::focusWidget();
        EXPECT_TRUE(f && (f == a.sonra || a.sonra->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
    }
}

// The status bar's connection text is the link's own after the Settings' OK
// and after a change of language: the engine's address or "(Not Connected)".
TEST_F(AnaEkranDiyalogXTest, TheConnectionTextStaysTrueThroughTheSettingsAndALanguageChange)
{
    motorKur();
    ayarlariOku();
    // The window is built step by step here, without ac(), so that these two values can be set
    // after the settings are read and before the window is created from them.
    Ayar.DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
    Ayar.AktifDil = "EN";
    olustur();
    goster();
    // Opens the settings, picks the language with that name if one is given, and presses OK. A
    // name that is not in the list leaves the choice as it was.
    auto ayarTamam = [&](const QString &dil) {
        return DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                       [&](TAyarEkran *e) {
                                           if (!dil.isEmpty()) {
                                               auto *c = Bul<QComboBox>(e, "GenelDil");
                                               for (int i = 0; i < c->count(); ++i)
                                                   if (c->itemText(i) == dil)
                                                       c->setCurrentIndex(i);
                                           }
                                           Tikla(e, "KomutTamam");
                                       });
    };
    struct Durum {
        bool bagli;
        QString dil;   // empty: OK with no change
    };
    const QString turkce = QString::fromUtf8("Türkçe");
    // The rows share one window, so their order matters. The unconnected ones come first because
    // nothing here disconnects again, and in both halves the language goes from unchanged to
    // Turkish and back to English.
    for (const Durum &d : {Durum{false, ""}, Durum{false, turkce}, Durum{false, "English"}, Durum{true, ""},
                           Durum{true, turkce}, Durum{true, "English"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(d.bagli).arg(d.dil).toStdString());
        if (d.bagli)
            ASSERT_TRUE(baglan());
        ASSERT_TRUE(ayarTamam(d.dil));
        // Worked out after the dialog has closed, so the translation is taken in the language just
        // chosen. A connected link shows the bare address; an unconnected one shows the translated
        // words in brackets.
        const QString beklenen =
            d.bagli ? QString("127.0.0.1") : "(" + TDil::Dil("Main_NotConnected", "Not Connected") + ")";
        EXPECT_EQ(ekran->DurumBaglantiAdres->text(), beklenen);
    }
    // The last row chose English, so the language really was switched back and not left on
    // Turkish.
    EXPECT_EQ(TDil::Dil("Main_NotConnected", "Not Connected"), "Not Connected");
}

// The Settings' drop-down lists, opened inside the main window's look, show
// their entries on the screen: light text on the list's dark ground.
TEST_F(AnaEkranDiyalogXTest, TheSettingsListsDropDownReadable)
{
    ayarlariOku();
    Ayar.DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
    olustur();
    goster();
    // Folder for screenshots; when it is empty none are saved and the checks run just the same.
    const QString dizin = qEnvironmentVariable("PRAVIO_EKRAN_GORUNTU");
    struct Liste {
        const char *ad;
        int sayfa;
    };
    for (const Liste &l :
         {Liste{"GenelDil", TAyarEkranMantik::SayfaGenel}, Liste{"EditorDefaultFont", TAyarEkranMantik::SayfaEditor}}) {
        SCOPED_TRACE(l.ad);
        ASSERT_TRUE(DiyalogIsle<TAyarEkran>(
            [&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
            [&](TAyarEkran *e) {
                e->SayfaSec(TAyarEkranMantik::TSayfa(l.sayfa));
                auto *c = Bul<QComboBox>(e, l.ad);
                c->showPopup();
                // The drop-down is a top-level window of its own, outside the dialog. Its view
                // leads to that window, whose position is then used to cut it out of the screen.
                QWidget *acilan = c->view()->window();
                ASSERT_TRUE(bekle([&] {
                    return acilan->isVisible() && acilan->windowHandle() && acilan->windowHandle()->isExposed();
                }));
                // An exposed window need not have its contents on the screen yet, so the painting
                // is given time before the picture is taken.
                dinlen(300);
                // What the screen shows, not what the widget would draw.
                const QImage g = acilan->screen()
                                     ->grabWindow(0, acilan->x(), acilan->y(), acilan->width(), acilan->height())
                                     .toImage();
                if (!dizin.isEmpty())
                    acilan->screen()->grabWindow(0).save(dizin + "/ayar_" + l.ad + "_liste.png");
                // Counts the pixels with a grey value above 150 on the scale from 0 to 255. Light
                // lettering adds to the count and a dark ground does not, so an empty dark box
                // stays near 0 and fails the limit of 40.
                int acik = 0;
                for (int y = 0; y < g.height(); ++y)
                    for (int x = 0; x < g.width(); ++x)
                        acik += qGray(g.pixel(x, y)) > 150;
                EXPECT_GT(acik, 40) << "a dark box without its entries";
                // The list is closed before Cancel is clicked, because an open popup takes the
                // mouse input ahead of the dialog beneath it.
                c->hidePopup();
                Tikla(e, "KomutVazgec");
            }));
    }
}

TEST_F(AnaEkranDiyalogXTest, HelpAboutOpensTheAboutBox)
{
    ac();
    // The menu entry's action is found by name and triggered directly; the menu itself is not
    // opened.
    QAction *a = ekran->findChild<QAction *>("BarYardim_Hakkinda");
    ASSERT_TRUE(a);
    EXPECT_TRUE(DiyalogIsle<THakkindaEkran>([&] { a->trigger(); },
                                            [&](THakkindaEkran *e) {
                                                // The main window must be the parent, which ties the
                                                // box to it instead of leaving it a window on its
                                                // own.
                                                EXPECT_EQ(e->parentWidget(), ekran.get());
                                                Tikla(e, "KapatBtn");
                                            }));
    // The box must be gone once its button was clicked; a modal window left behind would block the
    // main window.
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(AnaEkranDiyalogXTest, EditStoryRewritesTheHeader)
{
    struct Durum {
        const char *ad;
        int satir;
        const char *baslik, *sayfa;
        bool gizle, tamam;
        QString beklenen;   // the header as written afterwards, its id left out
    };
    // The first row shows the escaping: the typed "Q&A: A < B" is stored as "Q&amp;A: A &lt; B",
    // with page 12 in both the name attribute and the mark. Clearing the page drops the mark but
    // keeps an empty name. The cancelled row changes every field, so anything that leaked through
    // would show.
    const QList<Durum> durumlar = {
        {"title and page", 0, "Q&A: A < B", "12", false, true,
         "<h1 name=\"12\"><pagenum>[12]</pagenum>Q&amp;A: A &lt; B</h1>"},
        {"page cleared", 1, "Renamed", "", false, true, "<h1 name=\"\">Renamed</h1>"},
        {"cancelled", 1, "Ignored", "9", true, false, "<h1 name=\"7\"><pagenum>[7]</pagenum>Second</h1>"},
    };
    ac();
    TBetikEditor *ed = ekran->Editor();
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The document is loaded afresh for each row, so an edit made by one row cannot carry over
        // into the next.
        ed->HtmlYukle(Betik);
        ed->DegistiAyarla(false);
        ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
        ed->HaberListeGuncelle(-1);   // gives the headers their ids
        // Cleared again after the list update, so that the changed mark checked at the end can
        // only come from the dialog.
        ed->DegistiAyarla(false);
        // Taken after the headers got their ids; a cancelled dialog must leave exactly this text.
        const QString once = ed->Html();
        auto *grid = qobject_cast<QTableView *>(parca("HaberListe"));
        ASSERT_TRUE(grid);
        // The edit button works on the selected row, so the selection has to be made before it is
        // clicked.
        grid->selectRow(d.satir);
        ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                    [&](THaberDuzenleEkran *e) {
                                                        EXPECT_EQ(e->HaberBaslik->text(), d.satir ? "Second" : "First");
                                                        e->HaberBaslik->setText(d.baslik);
                                                        e->HaberSayfa->setText(d.sayfa);
                                                        if (d.gizle)
                                                            e->HaberGizli->click();
                                                        Tikla(e, d.tamam ? "KomutTamam" : "KomutVazgec");
                                                    }));
        const QString html = ed->Html();
        // The ids are cut out together with the space before them, because the expected headers
        // are written without them.
        EXPECT_TRUE(QString(html).remove(QRegularExpression(" id=\"[^\"]*\"")).contains(d.beklenen))
            << html.toStdString();
        if (!d.tamam)
            EXPECT_EQ(html, once);
        // The document counts as changed after OK and stays unchanged after Cancel.
        EXPECT_EQ(ed->Degisti(), d.tamam);
        // Haber returns a pointer; a missing row stops the test here instead of being dereferenced
        // in the next line.
        ASSERT_TRUE(ed->HaberModel().Haber(d.satir));
        // False in all three rows: the only one that ticks the box is cancelled.
        EXPECT_EQ(ed->HaberModel().Haber(d.satir)->Gizli, false);
        if (d.tamam) {
            // The rebuilt list shows the new title (after its page mark).
            EXPECT_TRUE(ed->HaberModel().Haber(d.satir)->Baslik.endsWith(THaberListeModel::BaslikNormal(d.baslik)));
        }
    }

    // "Disabled" hides the story as the list's own hide command does.
    ed->HtmlYukle(Betik);
    ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
    ed->HaberListeGuncelle(-1);
    qobject_cast<QTableView *>(parca("HaberListe"))->selectRow(0);
    ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                [&](THaberDuzenleEkran *e) {
                                                    e->HaberGizli->click();
                                                    Tikla(e, "KomutTamam");
                                                }));
    // Only the selected story is hidden; its neighbour must stay as it was.
    EXPECT_TRUE(ed->HaberModel().Haber(0)->Gizli);
    EXPECT_FALSE(ed->HaberModel().Haber(1)->Gizli);
}

TEST_F(AnaEkranDiyalogXTest, EditStoryEditsTheStoryItOpenedWhateverChangesWhileItIsOpen)
{
    // While the dialog waits, a newsroom update may insert a story before it
    // or take it away; the list is rebuilt under the dialog.
    struct Durum {
        const char *ad;
        bool kalir;   // the story is still there, one row further down
    };
    ac();
    TBetikEditor *ed = ekran->Editor();
    for (const Durum &d : {Durum{"moved", true}, Durum{"gone", false}}) {
        SCOPED_TRACE(d.ad);
        ed->HtmlYukle(Betik);
        ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
        ed->HaberListeGuncelle(-1);
        ed->DegistiAyarla(false);
        // The ids are read after the list update has assigned them. Repeated in the new document,
        // they mark the same stories even though their rows have moved.
        const QString ilk = ed->HaberModel().Haber(0)->Kod, kod = ed->HaberModel().Haber(1)->Kod;
        // In the "moved" case the new order is Inserted, First, Second, so the edited story goes
        // from row 1 to row 2. In the "gone" case the document ends after First, which then stands
        // in row 1, where the edited story was.
        QString yeni = "<h1 id=\"insert0story1\">Inserted</h1><p>x</p><h1 id=\"" + ilk + "\">First</h1><p>One</p>";
        if (d.kalir)
            yeni += "<h1 id=\"" + kod + "\" name=\"7\"><pagenum>[7]</pagenum>Second</h1><p>Two</p>";
        qobject_cast<QTableView *>(parca("HaberListe"))->selectRow(1);
        ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                    [&](THaberDuzenleEkran *e) {
                                                        EXPECT_EQ(e->HaberBaslik->text(), "Second");
                                                        // The document and the list are replaced while the
                                                        // dialog is open, and only then are its fields
                                                        // changed and OK pressed.
                                                        ed->HtmlYukle(yeni);
                                                        ed->HaberListeGuncelle(-1);
                                                        e->HaberBaslik->setText("Renamed");
                                                        e->HaberGizli->click();
                                                        Tikla(e, "KomutTamam");
                                                    }));
        const auto &h = ed->HaberModel().Haberler();
        // The size is asserted first, because the checks below index into the list directly.
        ASSERT_EQ(h.size(), d.kalir ? 3 : 2);
        EXPECT_TRUE(h[0].Baslik.endsWith("Inserted"));
        EXPECT_FALSE(h[0].Gizli);
        // An edit that went by the old row number would hit First, now in row 1. This check and
        // the title check after it would catch that in both cases.
        EXPECT_FALSE(h[1].Gizli) << "another story hidden";
        EXPECT_TRUE(h[1].Baslik.endsWith("First"));
        if (d.kalir) {
            EXPECT_EQ(h[2].Kod, kod);
            EXPECT_TRUE(h[2].Gizli);
            EXPECT_TRUE(h[2].Baslik.endsWith("Renamed"));
        }
        // With its story gone, the edit is dropped; the new title must not turn up anywhere in the
        // document.
        if (!d.kalir)
            EXPECT_FALSE(ed->Html().contains("Renamed"));
    }
}

TEST_F(AnaEkranDiyalogXTest, EditStoryIsOneUndoStepAndKeepsTheHistory)
{
    ac();
    TBetikEditor *ed = ekran->Editor();
    ed->HtmlYukle(Betik);
    ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
    ed->HaberListeGuncelle(-1);
    // The oldest state, taken once the ids are set; the second undo has to come back to exactly
    // this text.
    const QString ilk = ed->Html();
    // An earlier step: the second story moved to the top.
    ASSERT_TRUE(ed->HaberTasi(1, 0));
    const QString tasinmis = ed->Html();
    // Makes sure the move really changed the text, or the undo checks could not tell the two
    // states apart.
    ASSERT_NE(tasinmis, ilk);

    qobject_cast<QTableView *>(parca("HaberListe"))->selectRow(1);   // "First", now second
    ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                [&](THaberDuzenleEkran *e) {
                                                    EXPECT_EQ(e->HaberBaslik->text(), "First");
                                                    e->HaberBaslik->setText("Renamed");
                                                    e->HaberSayfa->setText("3");
                                                    Tikla(e, "KomutTamam");
                                                }));
    const QString duzenli = ed->Html();
    // Only that header changed.
    QString beklenen = tasinmis;
    // The header has no attribute but its id, so the end of its tag is a fixed place to insert the
    // name: <h1 id="...">First</h1> becomes <h1 id="..."
    // name="3"><pagenum>[3]</pagenum>Renamed</h1>.
    beklenen.replace(">First</h1>", " name=\"3\"><pagenum>[3]</pagenum>Renamed</h1>");
    EXPECT_EQ(duzenli, beklenen);
    // The page shows what the document holds, after each step.
    auto sayfadakiBaslik = [&] {
        QString metin;
        bool geldi = false;
        // The script runs in the page's own process and answers later, so the answer is waited
        // for. It reads the second header, whose textContent joins mark and title without a space:
        // "[3]Renamed".
        ed->Gorunum()->page()->runJavaScript("document.querySelectorAll('h1')[1].textContent", [&](const QVariant &v) {
            metin = v.toString();
            geldi = true;
        });
        bekle([&] { return geldi; });
        return metin;
    };
    EXPECT_EQ(sayfadakiBaslik(), "[3]Renamed");

    // One undo must take back title and page together; if they were two steps, the text here would
    // be half edited.
    ed->GeriAl();
    EXPECT_EQ(ed->Html(), tasinmis);   // the edit undone, byte for byte
    EXPECT_EQ(sayfadakiBaslik(), "First");
    ed->GeriAl();
    EXPECT_EQ(ed->Html(), ilk);   // the move before it is still in the history
    // Two redos replay the move and then the edit, which brings back the edited text exactly.
    ed->Yinele();
    ed->Yinele();
    EXPECT_EQ(ed->Html(), duzenli);
    EXPECT_EQ(sayfadakiBaslik(), "[3]Renamed");
    // Nothing is left to redo, so the history held exactly the two steps that were undone.
    EXPECT_FALSE(ed->YineleVar());
}

TEST_F(AnaEkranDiyalogXTest, FtpPageBrowsesAndSearchesTheServer)
{
    // iNews folder names start with "."; a queue path is the names joined.
    SahteFtp ftp;
    ftp.dizin("SHOW");
    ftp.altDizin("SHOW", ".EVENING", "SHOW.EVENING");
    ftp.altDizin("SHOW", ".MORNING", "SHOW.MORNING");
    ftp.altDizin("SHOW.EVENING", ".RUNDOWN", "SHOW.EVENING.RUNDOWN");
    ftp.altDizin("SHOW.EVENING", ".LATE", "SHOW.EVENING.LATE");
    ftp.altDizin("SHOW.MORNING", ".RUNDOWN", "SHOW.MORNING.RUNDOWN");
    ac();

    QStringList liste;
    ASSERT_TRUE(DiyalogIsle<TAyarEkran>(
        [&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
        [&](TAyarEkran *e) {
            e->SayfaSec(TAyarEkranMantik::SayfaFtp);
            // Typed, not saved: both searches use the fields as they stand.
            Bul<QLineEdit>(e, "INewsAdres")->setText("127.0.0.1");
            // The fake server listens on a port of its own, which has to be entered before either
            // search can reach it.
            Bul<QSpinBox>(e, "INewsPort")->setValue(ftp.port());
            Bul<QLineEdit>(e, "INewsKullanici")->setText("news");
            Bul<QLineEdit>(e, "INewsParola")->setText("gizli");
            Bul<QLineEdit>(e, "INewsDizin")->setText("SHOW");
            auto *memo = Bul<QPlainTextEdit>(e, "INewsRundownListe");
            memo->clear();

            // "+": the picker lists the server's folders; each queue added lands in the list.
            const bool secici = DiyalogIsle<TAyarAkisSec>(
                [&] { Tikla(e, "INewsRundownEkle"); },
                [&](TAyarAkisSec *s) {
                    QTreeWidgetItem *kok = s->AgacKokOge;
                    // Looks only at the direct children and gives null when none has that name.
                    auto cocuk = [](QTreeWidgetItem *o, const QString &ad) -> QTreeWidgetItem * {
                        for (int i = 0; i < o->childCount(); ++i)
                            if (o->child(i)->text(0) == ad)
                                return o->child(i);
                        return nullptr;
                    };
                    // Always closed at the end, whatever failed: the settings dialog waits for it.
                    const bool listelendi = bekle([&] { return kok->childCount() == 2 && !s->Dolduruluyor(); });
                    EXPECT_TRUE(listelendi);
                    if (listelendi) {
                        EXPECT_EQ(kok->text(0), "SHOW");
                        QTreeWidgetItem *aksam = cocuk(kok, ".EVENING");
                        // The item's position is needed for the clicks, so the picker has to be on
                        // the screen first and the item scrolled into view.
                        EXPECT_TRUE(QTest::qWaitForWindowExposed(s));
                        s->Agac->scrollToItem(aksam);
                        // The rectangle is in the viewport's coordinates, which is why the clicks
                        // go to the viewport and not to the tree itself.
                        const QPoint p = s->Agac->visualItemRect(aksam).center();
                        QTest::mouseClick(s->Agac->viewport(), Qt::LeftButton, {}, p);
                        QTest::mouseDClick(s->Agac->viewport(), Qt::LeftButton, {}, p);
                        // Opening the folder fetches its contents from the server, so both
                        // children, .RUNDOWN and .LATE, are waited for before one is selected.
                        const bool acildi = bekle([&] { return aksam->childCount() == 2 && !s->Dolduruluyor(); });
                        EXPECT_TRUE(acildi);
                        if (acildi) {
                            s->Agac->setCurrentItem(cocuk(aksam, ".RUNDOWN"));
                            QTest::mouseClick(s->EkleBtn, Qt::LeftButton);
                        }
                        // A folder that has children of its own can be added too; it goes in as
                        // SHOW.MORNING.
                        s->Agac->setCurrentItem(cocuk(kok, ".MORNING"));
                        QTest::mouseClick(s->EkleBtn, Qt::LeftButton);
                    }
                    Tikla(s, "KapatBtn");
                });
            EXPECT_TRUE(secici);
            // The added names are full paths, one to a line, in the order they were added.
            EXPECT_EQ(memo->toPlainText(), "SHOW.EVENING.RUNDOWN\nSHOW.MORNING");

            // "Find All Rundowns": every matching queue one level down, after asking.
            mesaj->cevaplar = {TMesajCevap::Evet};
            // Counted just before the search, so that one more QUIT afterwards belongs to the
            // client of this search.
            const int cikis = ftp.sayi("QUIT");
            Tikla(e, "INewsTumRundownBul");
            // The .RUNDOWN queues under EVENING and MORNING match and .LATE does not, hence 2. The
            // question names the queues it would put in, and nothing is replaced without a yes.
            EXPECT_EQ(mesaj->sorular, QStringList{"2 rundowns found. Replace the Rundown List?\r\n\r\n"
                                                  "SHOW.EVENING.RUNDOWN\r\nSHOW.MORNING.RUNDOWN"});
            EXPECT_EQ(memo->toPlainText(), "SHOW.EVENING.RUNDOWN\nSHOW.MORNING.RUNDOWN");
            EXPECT_TRUE(bekle([&] { return ftp.sayi("QUIT") == cikis + 1; }));   // its client left the server

            // A refused login: the server's words, and the list stays.
            mesaj->sorular.clear();
            // The earlier question was cleared just before, so the empty list checked below shows
            // that a refused login asks nothing.
            Bul<QLineEdit>(e, "INewsParola")->setText("wrong");
            Tikla(e, "INewsTumRundownBul");
            EXPECT_EQ(mesaj->bilgiler, QStringList{"530 Login incorrect."});
            EXPECT_TRUE(mesaj->sorular.isEmpty());
            // The busy cursor must be gone after a failed search as well as after a good one.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            // The right password goes back in before OK, because OK applies the fields as they
            // stand.
            Bul<QLineEdit>(e, "INewsParola")->setText("gizli");
            Tikla(e, "KomutTamam");
        }));
    // OK hands the list to the main window's iNews rundowns.
    for (int i = 0; i < ekran->AkisListeInews->count(); ++i)
        liste << ekran->AkisListeInews->item(i)->text();
    // The main window gets the replaced list, not the two names picked by hand before it:
    // SHOW.MORNING is gone.
    EXPECT_EQ(liste, (QStringList{"SHOW.EVENING.RUNDOWN", "SHOW.MORNING.RUNDOWN"}));
}

TEST_F(AnaEkranDiyalogXTest, TheMosSwitchesTakeEffectWhenTheSettingsAreApplied)
{
    // Listening on port 0 lets the system choose a free port. The socket closes on return, which
    // frees the number for the program's own server.
    const auto bosPort = [] {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    };
    const quint16 alt = bosPort();
    quint16 ust;
    // The first port is already released, so the system may hand out the same number again; it is
    // asked until the two differ.
    do
        ust = bosPort();
    while (ust == alt);
    // Set before ac(), so the window starts with these settings. Logging and the automatic loading
    // begin switched off, so their later effects can only come from the dialog.
    ayar = QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=1\n"
                   "[Mos]\nPortLower=%1\nPortUpper=%2\nLogging=0\nAutoLoadRundowns=0\n")
               .arg(alt)
               .arg(ust)
               .toLatin1();
    ac();
    ASSERT_TRUE(ekran->MosYonetim()->SunucuAktif());
    // Sets both switches to the same state and presses OK. setChecked names the state wanted, so
    // the result does not depend on how the boxes stood before.
    const auto ayarla = [&](bool acik) {
        return DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                       [&](TAyarEkran *e) {
                                           e->SayfaSec(TAyarEkranMantik::SayfaMos);
                                           Bul<QCheckBox>(e, "MosLog")->setChecked(acik);
                                           Bul<QCheckBox>(e, "MosAkislariBastaYukle")->setChecked(acik);
                                           Tikla(e, "KomutTamam");
                                       });
    };
    // Counts the XML files in the Mos log folder and its subfolders; a folder that does not exist
    // yet counts as 0.
    const auto kayitlar = [&] {
        QDirIterator i(Ayar.DizinLog + "Mos", {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
        int n = 0;
        for (; i.hasNext(); i.next())
            ++n;
        return n;
    };
    // Sends a message and waits for its acknowledgement (the device's own messages count from 1).
    const auto sor = [&](SahteNcs &n, const QString &kimlik) {
        n.gonder("<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>" + kimlik
                 + "</messageID><roDelete><roID>R</roID></roDelete></mos>");
        // Searches everything received so far, so each message needs an id not used before;
        // otherwise an older answer would pass for the new one.
        return bekle([&] { return n.mesajlar().join("").contains("<messageID>" + kimlik + "</messageID>"); });
    };

    // Both switches go on before the client connects, because the request for the rundowns is
    // expected right after the connection.
    ASSERT_TRUE(ayarla(true));
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    EXPECT_TRUE(bekle([&] { return ncs.mesajlar().join("").contains("<roReqAll/>"); })) << "rundowns asked for";
    ASSERT_TRUE(sor(ncs, "ncs-1"));
    EXPECT_EQ(kayitlar(), 1) << "the message is logged";

    ASSERT_TRUE(ayarla(false));
    // Sent over the connection that was already open, so the switch must take effect without a
    // reconnect. Waiting for the answer makes sure the message was handled before the files are
    // counted.
    ASSERT_TRUE(sor(ncs, "ncs-2"));
    EXPECT_EQ(kayitlar(), 1) << "logging is off again";
}
