// The main window opening its dialogs: settings, layout, about and the story
// list's edit story, each driven as the operator would.
#include "studio/AnaEkran.h"
#include "studio/OnizleCerceve.h"

#include "studio/AyarEkran.h"
#include "studio/AyarYerlesim.h"
#include "studio/BetikEditor.h"
#include "studio/HaberDuzenleEkran.h"
#include "studio/HaberListeModel.h"
#include "studio/HakkindaEkran.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this helper, and the calling test runs on with the failure recorded.
// The file is closed, and so flushed, when f goes out of scope.
void Yaz(const QString &yol, const QByteArray &veri)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}

// A file that can't be opened reads as empty, so a caller can't tell it from an empty one.
QByteArray Oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks through all descendants for one with both this object name and type T. A miss is recorded
// as a failure but does not stop the test, and the caller gets null.
template <class T>
T *Bul(QWidget *e, const char *ad)
{
    T *w = e->findChild<T *>(QLatin1String(ad));
    EXPECT_TRUE(w) << ad;
    return w;
}

// A missing button is already reported by Bul, so the click is just skipped.
void Tikla(QWidget *e, const char *ad)
{
    if (auto *b = Bul<QAbstractButton>(e, ad))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Runs Ac, which opens a modal dialog of type T, and Isle on that dialog once
// it shows. False when no such dialog came up. Polled: the opener may run
// nested event loops of its own before the dialog shows.
template <class T>
bool DiyalogIsle(const std::function<void()> &Ac, const std::function<void(T *)> &Isle)
{
    // Shared by reference with the timer's lambda, which runs while Ac is still blocked in the
    // dialog's own event loop.
    bool geldi = false;
    QTimer saat;
    saat.setInterval(20);
    QObject::connect(&saat, &QTimer::timeout, [&] {
        // The cast gives null for no modal widget and for one of another type, so polling goes on
        // past either.
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (geldi || !d)
            return;
        // Marked and stopped before Isle runs: Isle may itself spin the event loop, and another
        // tick would then handle the same dialog twice.
        geldi = true;
        saat.stop();
        Isle(d);
    });
    // Must start before Ac, which returns only once a modal dialog has been closed.
    saat.start();
    Ac();
    return geldi;
}

// Two stories: the first has no page, the second has page 7 both in its name attribute and in its
// pagenum mark. The edit test relies on both places.
const QString Betik = "<h1 id=\"s0\">First</h1><p>One</p><h1 id=\"s1\" name=\"7\"><pagenum>[7]</pagenum>Second</h1><p>Two</p>";

class AnaEkranDiyalogXTest : public GeciciEvTest {
protected:
    std::unique_ptr<SahteMesaj> mesaj;
    std::unique_ptr<TAnaEkran> ekran;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        mesaj = std::make_unique<SahteMesaj>();
        // Written before ac() loads the settings. The remote address is the starting value that
        // the settings test expects to see in the window.
        Yaz(ev->calisma() + "PV Studio Settings.ini",
            "[Engine]\nLocal=0\nLocalPort=6710\nRemoteAddress=127.0.0.1\nRemotePort=1\n");
    }
    void ac()
    {
        // The settings are loaded before the window is built, because the window takes its
        // starting values from Ayar. On a second ac() this is what brings back what the earlier
        // window saved.
        AyarlarBaslat(Ayar);
        ekran = std::make_unique<TAnaEkran>();
        ekran->SurumDenetimGecikme = 3600000;
        ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ekran.get()));
        // Key presses and focus checks need an active window; QApplication::focusWidget() is null
        // while the application has none.
        ekran->activateWindow();
        QTest::qWaitForWindowActive(ekran.get());
    }
    void kapat()
    {
        // Clears the change mark first, so that closing does not meet unsaved changes. The reset
        // then destroys the window, and pointers to its widgets must be fetched again after the
        // next ac().
        ekran->Editor()->DegistiAyarla(false);
        ASSERT_TRUE(ekran->close());
        ekran.reset();
    }
    void TearDown() override
    {
        // The window may be missing here, when a test stopped before ac() or between kapat() and
        // ac(). It is destroyed before mesaj and before the base class cleans up.
        if (ekran)
            ekran->Editor()->DegistiAyarla(false);
        ekran.reset();
        mesaj.reset();
        GeciciEvTest::TearDown();
    }
    QWidget *parca(const char *ad) { return ekran->findChild<QWidget *>(QLatin1String(ad)); }
    // Asks the tab bar and not the page, since a page behind another tab is hidden even when its
    // tab can be chosen. An unknown name gives index -1 and so false.
    bool sekmeGorunur(QTabWidget *s, const char *ad)
    {
        const int i = s->indexOf(s->findChild<QWidget *>(QLatin1String(ad)));
        return i >= 0 && s->isTabVisible(i);
    }
    // Each name is clicked, which flips a box from its present state and does not set it. Callers
    // must therefore know what is ticked already: naming "YerHiz" once hides the speed bar, naming
    // it in a later call brings it back. Returns false when the layout dialog never came up.
    bool yerlesimDegistir(std::initializer_list<const char *> kutular, bool tamam = true)
    {
        return DiyalogIsle<TAyarYerlesim>([&] { Tikla(ekran.get(), "DurumYerlesim"); },
                                          [&](TAyarYerlesim *e) {
                                              for (const char *k : kutular)
                                                  Tikla(e, k);
                                              Tikla(e, tamam ? "KomutTamam" : "KomutVazgec");
                                          });
    }
};

} // namespace

TEST_F(AnaEkranDiyalogXTest, F1OpensSettingsAndOkWritesAndApplies)
{
    ac();
    ASSERT_EQ(ekran->EngineAdres->text(), "127.0.0.1");
    // Cancel first: nothing changes, nothing is written.
    const QByteArray once = Oku(ev->calisma() + "PV Studio Settings.ini");
    // The order matters: the file can be compared with its first content only until OK has
    // rewritten it.
    for (const bool tamam : {false, true}) {
        SCOPED_TRACE(tamam);
        ASSERT_TRUE(DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                            [&](TAyarEkran *e) {
                                                // Brings up the page that holds the address field
                                                // before typing. This is also the page the last part
                                                // of the test expects to find again.
                                                e->SayfaSec(TAyarEkranMantik::SayfaEngine);
                                                QLineEdit *adres = Bul<QLineEdit>(e, "EngineUzakAdres");
                                                // Typing then replaces the old address instead of
                                                // adding to it.
                                                adres->selectAll();
                                                QTest::keyClicks(adres, "10.0.0.9");
                                                Tikla(e, tamam ? "KomutTamam" : "KomutVazgec");
                                            }));
        if (!tamam) {
            EXPECT_EQ(ekran->EngineAdres->text(), "127.0.0.1");
            EXPECT_EQ(Oku(ev->calisma() + "PV Studio Settings.ini"), once);
        }
    }
    EXPECT_EQ(ekran->EngineAdres->text(), "10.0.0.9");
    EXPECT_TRUE(Oku(ev->calisma() + "PV Studio Settings.ini").contains("RemoteAddress=10.0.0.9"));
    // Applying the settings must not have raised an information message; any that came up are
    // printed.
    EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join('|').toStdString();

    // F1 comes back on the page it was left on.
    ASSERT_TRUE(DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); }, [&](TAyarEkran *e) {
        EXPECT_EQ(Bul<QTabWidget>(e, "Sayfalar")->currentIndex(), int(TAyarEkranMantik::SayfaEngine));
        Tikla(e, "KomutVazgec");
    }));
}

TEST_F(AnaEkranDiyalogXTest, LayoutChangesPanelsAndSurvivesRestart)
{
    ac();
    QWidget *sag = parca("PanelPrompter");
    ASSERT_TRUE(sag);
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());
    // Width of the right column with everything shown, kept as the measure for the narrowed
    // column, also after the restart.
    const int genis = sag->width();
    // Cancel keeps everything as it was.
    ASSERT_TRUE(yerlesimDegistir({"YerStory", "YerPrompter"}, false));
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());

    ASSERT_TRUE(yerlesimDegistir({"YerStory", "YerPrompter", "YerHiz"}));
    // Run on the window just changed and again on the reopened one. It captures sag by reference,
    // so it follows the pointer when that is set to the new window's panel.
    auto denetle = [&] {
        EXPECT_FALSE(parca("PanelStory")->isVisible());
        EXPECT_TRUE(parca("PanelAkis")->isVisible());   // the rundowns keep the left column
        EXPECT_TRUE(parca("PanelSol")->isVisible());
        EXPECT_FALSE(ekran->OnizleCerceve->isVisible());
        EXPECT_FALSE(ekran->SagSayfalar->isVisible());   // no tab area without the teleprompter
        EXPECT_FALSE(ekran->HizBar->isVisible());
        EXPECT_TRUE(ekran->PromptVer->isVisible());
        // The on-air buttons stack in the narrowed column, once the layouts ran.
        EXPECT_TRUE(bekle([&] {
            // Stacked means the same x with the start button lower; the check after restoring the
            // panels asks for the same y with the start button further right.
            return ekran->PromptBaslat->x() == ekran->PromptVer->x() && ekran->PromptBaslat->y() > ekran->PromptVer->y();
        }));
        EXPECT_TRUE(bekle([&] { return sag->width() < genis; })) << sag->width() << " " << genis;
    };
    denetle();
    // With this variable set to a folder, a picture of the narrowed window is saved there;
    // otherwise nothing is written.
    if (const QByteArray yol = qgetenv("PRAVIO_EKRAN_GORUNTU"); !yol.isEmpty())
        ekran->grab().save(QString::fromLocal8Bit(yol) + "/anaekran_yerlesim.png");

    // The second window is built from the loaded settings, so the layout holds only if OK had
    // saved it.
    kapat();
    ac();
    // The old panel was destroyed with its window.
    sag = parca("PanelPrompter");
    denetle();

    // Back to everything: the preview, the tabs and a row of buttons return.
    ASSERT_TRUE(yerlesimDegistir({"SecTam", "YerHiz"}));
    EXPECT_TRUE(parca("PanelStory")->isVisible());
    EXPECT_TRUE(ekran->OnizleCerceve->isVisible());
    EXPECT_TRUE(ekran->SagSayfalar->isVisible());
    EXPECT_TRUE(ekran->HizBar->isVisible());
    EXPECT_TRUE(bekle([&] {
        return ekran->PromptBaslat->y() == ekran->PromptVer->y() && ekran->PromptBaslat->x() > ekran->PromptVer->x();
    }));
    // A full layout does not show every tab: this one stays hidden while the Engine tab is there.
    EXPECT_FALSE(sekmeGorunur(ekran->SagSayfalar, "SayfaCC"));
    EXPECT_TRUE(sekmeGorunur(ekran->SagSayfalar, "SayfaEngine"));
    EXPECT_TRUE(bekle([&] { return sag->width() >= 320; })) << sag->width();
}

TEST_F(AnaEkranDiyalogXTest, F6CyclesThroughTheVisibleLists)
{
    ac();
    ekran->Editor()->HtmlYukle(Betik);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }));
    QWidget *gorunum = ekran->Editor()->Gorunum();
    QWidget *liste = parca("HaberListe");
    // The MOS page is the rundown tab shown, so its list takes the turn and the
    // iNews list behind the other tab does not.
    QWidget *mos = ekran->AkisListeMos;
    // Focus may sit on a child inside the widget, as with a web view, so a descendant counts too.
    // It is polled because focus can arrive later than the key press.
    auto odakta = [](QWidget *w) {
        return bekle([w] { const QWidget *f = QApplication::focusWidget(); return f && (f == w || w->isAncestorOf(f)); });
    };
    gorunum->setFocus();
    ASSERT_TRUE(odakta(gorunum));
    // Starting from the editor, three presses visit the story list and the MOS list and then wrap
    // round to the editor.
    for (QWidget *sonraki : {liste, mos, gorunum}) {
        QTest::keyClick(ekran.get(), Qt::Key_F6);
        EXPECT_TRUE(odakta(sonraki)) << sonraki->objectName().toStdString();
    }
    // Without the rundowns only the editor and the story list take turns.
    ASSERT_TRUE(yerlesimDegistir({"YerRundown"}));
    liste->setFocus();
    ASSERT_TRUE(odakta(liste));
    // With the rundowns hidden, one press goes from the story list straight to the editor, past
    // the MOS list.
    QTest::keyClick(ekran.get(), Qt::Key_F6);
    EXPECT_TRUE(odakta(gorunum));
}

TEST_F(AnaEkranDiyalogXTest, HelpAboutOpensTheAboutBox)
{
    ac();
    QAction *a = ekran->findChild<QAction *>("BarYardim_Hakkinda");
    ASSERT_TRUE(a);
    // trigger() returns only after the box has closed, so the check below it finds no modal widget
    // left over.
    EXPECT_TRUE(DiyalogIsle<THakkindaEkran>([&] { a->trigger(); }, [&](THakkindaEkran *e) {
        EXPECT_EQ(e->parentWidget(), ekran.get());
        Tikla(e, "KapatBtn");
    }));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(AnaEkranDiyalogXTest, EditStoryRewritesTheHeader)
{
    // satir is both the row selected in the table and the index asked of the model.
    struct Durum {
        const char *ad;
        int satir;
        const char *baslik, *sayfa;
        bool gizle, tamam;
        QString beklenen;   // the header as written afterwards, its id left out
    };
    // The first case checks that & and < are written as entities. In the second an empty page
    // drops the pagenum mark but keeps an empty name attribute. The third fills in everything and
    // cancels, so the story must keep page 7 and its title.
    const QList<Durum> durumlar = {
        {"title and page", 0, "Q&A: A < B", "12", false, true,
         "<h1 name=\"12\"><pagenum>[12]</pagenum>Q&amp;A: A &lt; B</h1>"},
        {"page cleared", 1, "Renamed", "", false, true, "<h1 name=\"\">Renamed</h1>"},
        {"cancelled", 1, "Ignored", "9", true, false,
         "<h1 name=\"7\"><pagenum>[7]</pagenum>Second</h1>"},
    };
    ac();
    TBetikEditor *ed = ekran->Editor();
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Every case starts from a fresh page, so one edit can't show up in the next.
        ed->HtmlYukle(Betik);
        ed->DegistiAyarla(false);
        ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
        ed->HaberListeGuncelle(-1);   // gives the headers their ids
        // Cleared again after the ids were given, so that Degisti() below tells only what the
        // dialog did. The HTML is copied after that step too, or the cancelled case would differ
        // by the ids alone.
        ed->DegistiAyarla(false);
        const QString once = ed->Html();
        auto *grid = qobject_cast<QTableView *>(parca("HaberListe"));
        ASSERT_TRUE(grid);
        // The edit button works on the selected story.
        grid->selectRow(d.satir);
        ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                    [&](THaberDuzenleEkran *e) {
                                                        // The title field shows the bare title, without the
                                                        // "[7]" page mark in the second story's header.
                                                        EXPECT_EQ(e->HaberBaslik->text(), d.satir ? "Second" : "First");
                                                        e->HaberBaslik->setText(d.baslik);
                                                        e->HaberSayfa->setText(d.sayfa);
                                                        if (d.gizle)
                                                            e->HaberGizli->click();
                                                        Tikla(e, d.tamam ? "KomutTamam" : "KomutVazgec");
                                                    }));
        const QString html = ed->Html();
        // The ids are cut out of a copy, since their values are not part of what is expected.
        EXPECT_TRUE(QString(html).remove(QRegularExpression(" id=\"[^\"]*\"")).contains(d.beklenen)) << html.toStdString();
        if (!d.tamam)
            EXPECT_EQ(html, once);
        EXPECT_EQ(ed->Degisti(), d.tamam);
        // Stops the test before the lines below use a null story.
        ASSERT_TRUE(ed->HaberModel().Haber(d.satir));
        // Holds for all three cases: the only one that ticks the hide box is the cancelled one.
        EXPECT_EQ(ed->HaberModel().Haber(d.satir)->Gizli, false);
        if (d.tamam) {
            // The rebuilt list shows the new title (after its page mark).
            EXPECT_TRUE(ed->HaberModel().Haber(d.satir)->Baslik.endsWith(THaberListeModel::BaslikNormal(d.baslik)));
        }
    }

    // "Disabled" hides the story as the list's own hide command does.
    ed->HtmlYukle(Betik);
    ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }));
    // Rebuilds the list from the newly loaded page before a row is selected in it.
    ed->HaberListeGuncelle(-1);
    qobject_cast<QTableView *>(parca("HaberListe"))->selectRow(0);
    ASSERT_TRUE(DiyalogIsle<THaberDuzenleEkran>([&] { Tikla(ekran.get(), "HaberListeDuzenle"); },
                                                [&](THaberDuzenleEkran *e) {
                                                    // The story starts out visible, so one click ticks
                                                    // the box.
                                                    e->HaberGizli->click();
                                                    Tikla(e, "KomutTamam");
                                                }));
    // Only the selected story may be hidden; its neighbour stays as it was.
    EXPECT_TRUE(ed->HaberModel().Haber(0)->Gizli);
    EXPECT_FALSE(ed->HaberModel().Haber(1)->Gizli);
}
