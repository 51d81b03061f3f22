// The layout, about and edit-story dialogs on a real X server.
#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/HaberDuzenleEkran.h"
#include "studio/ayar/HakkindaEkran.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "studio/ayar/AyarluTest.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/Program.h"
#include "support/SahteAcici.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

// findChild walks the whole widget tree and also checks the class, so a control of the right name
// but another type counts as missing. The failure is noted with EXPECT and the name: ASSERT can't
// be used in a function that returns a value.
template <class T>
T *Bul(QWidget *e, const char *ad)
{
    T *w = e->findChild<T *>(QString::fromLatin1(ad));
    EXPECT_NE(w, nullptr) << ad;
    return w;
}

// The press and release land at the middle of the button as mouse events, so the dialog reacts as
// it would to a user. Check boxes, preset buttons and OK or Cancel all pass as QAbstractButton.
void Tikla(QWidget *e, const char *ad) { QTest::mouseClick(Bul<QAbstractButton>(e, ad), Qt::LeftButton); }

// Every named control lies inside the window and is not squeezed below its
// minimum; the window fits 1280x720. A picture goes to PRAVIO_EKRAN_GORUNTU.
void SigarMi(QWidget *e, const QString &ad)
{
    // frameGeometry counts the window manager's border and title bar too, which also have to fit
    // on the screen.
    EXPECT_LE(e->frameGeometry().width(), 1280);
    EXPECT_LE(e->frameGeometry().height(), 720);
    for (QWidget *w : e->findChildren<QWidget *>()) {
        // Left out are hidden controls, unnamed helpers and the children Qt makes for itself,
        // whose names begin with "qt_".
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        // A nested control's position is relative to its own parent, so it is mapped to the window
        // before the comparison.
        EXPECT_TRUE(e->rect().contains(QRect(w->mapTo(e, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    // An unset variable reads as an empty string, and then no picture is taken.
    const QString dizin = qEnvironmentVariable("PRAVIO_EKRAN_GORUNTU");
    if (!dizin.isEmpty())
        e->grab().save(dizin + "/" + ad + ".png");
}

class YerlesimX : public AyarluTest {
protected:
    // Counts the calls of the callback handed to the dialog: OK must raise it to 1, Cancel must
    // leave it at 0.
    int uygulandi = 0;
    // Waits until the window is exposed, because visibility, laid-out sizes and mouse clicks mean
    // little before that. The callback holds this fixture's address, so the dialog must not
    // outlive it; the tests keep it in a local variable.
    std::unique_ptr<TAyarYerlesim> Ac()
    {
        auto e = std::make_unique<TAyarYerlesim>(*a, [this] { ++uygulandi; });
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(e.get()));
        return e;
    }
    // Reads the mark alone. A disabled box can still be checked, which the prompter test relies
    // on.
    static bool Acik(QWidget *e, const char *ad) { return Bul<QCheckBox>(e, ad)->isChecked(); }
};

TEST_F(YerlesimX, BoxesFollowTheRules)
{
    auto e = Ac();
    EXPECT_FALSE(Bul<QCheckBox>(e.get(), "YerCC")->isVisible());
    SigarMi(e.get(), "yerlesim");

    // Both source boxes start checked, so these two clicks clear them, and the list box follows
    // once the second one is off.
    Tikla(e.get(), "YerRunMos");
    Tikla(e.get(), "YerRunFtp");
    EXPECT_FALSE(Acik(e.get(), "YerRundown"));   // both sources off
    Tikla(e.get(), "YerRunFtp");
    EXPECT_TRUE(Acik(e.get(), "YerRundown"));   // FTP alone brings the list back
    EXPECT_FALSE(Acik(e.get(), "YerRunMos"));
    // Clearing the list clears the source that was still on. Checking it again turns MOS on
    // although MOS was off just before, so the earlier choice of sources is not what comes back.
    Tikla(e.get(), "YerRundown");
    EXPECT_FALSE(Acik(e.get(), "YerRunFtp"));
    Tikla(e.get(), "YerRundown");
    EXPECT_TRUE(Acik(e.get(), "YerRunMos"));

    // With the prompter off its dependent boxes are disabled but keep their marks, so turning it
    // on again needs no second choice.
    Tikla(e.get(), "YerPrompter");
    for (const char *ad : {"YerKumanda", "YerEngine", "YerMesaj"}) {
        EXPECT_FALSE(Bul<QCheckBox>(e.get(), ad)->isEnabled()) << ad;
        EXPECT_TRUE(Acik(e.get(), ad)) << ad;   // their states stay
    }
    Tikla(e.get(), "YerPrompter");
    EXPECT_TRUE(Bul<QCheckBox>(e.get(), "YerMesaj")->isEnabled());
}

TEST_F(YerlesimX, ModerateThenOkIsAppliedAndSurvivesARestart)
{
    auto e = Ac();
    // Speed is cleared before the preset is chosen; if the preset set it as well, the check after
    // SecOrta would find it on again.
    Tikla(e.get(), "YerHiz");   // Speed off; no preset touches it
    Tikla(e.get(), "SecOrta");
    EXPECT_FALSE(Acik(e.get(), "YerRundown"));
    EXPECT_FALSE(Acik(e.get(), "YerMesaj"));
    EXPECT_TRUE(Acik(e.get(), "YerEngine"));
    EXPECT_FALSE(Acik(e.get(), "YerHiz"));
    // Up to here just the boxes on the form have changed. OK writes them to the Yer_ members and
    // calls the callback once.
    Tikla(e.get(), "KomutTamam");
    EXPECT_EQ(uygulandi, 1);
    EXPECT_FALSE(a->Yer_Rundown);
    EXPECT_FALSE(a->Yer_Mesaj);
    EXPECT_FALSE(a->Yer_Hiz);
    EXPECT_TRUE(a->Yer_Kumanda);
    // The choice is held in a variable of its own, so it can be compared with what comes back
    // after the settings are saved and loaded.
    const TYerlesimSecim secilen = TYerlesimSecim::Al(*a);

    ASSERT_TRUE(a->AyarlariKaydet());   // the Studio's close
    Yukle();
    EXPECT_EQ(TYerlesimSecim::Al(*a), secilen);
    // The second dialog is built and shown before the first is destroyed by the assignment. Its
    // boxes must come from the loaded settings.
    e = Ac();
    EXPECT_FALSE(Acik(e.get(), "YerRundown"));
    EXPECT_TRUE(Acik(e.get(), "YerStory"));
}

TEST_F(YerlesimX, CancelChangesNothing)
{
    auto e = Ac();
    Tikla(e.get(), "SecAz");
    // The preset has changed the boxes by now, but a cancelled dialog must neither call back nor
    // write. A default TYerlesimSecim equals the untouched settings.
    Tikla(e.get(), "KomutVazgec");
    EXPECT_EQ(uygulandi, 0);
    EXPECT_EQ(TYerlesimSecim::Al(*a), TYerlesimSecim{});
}

// A control renamed on the form would lose its translation silently.
void TabloDenetle(QWidget *e, const QVector<TDilGirdi> &tablo)
{
    // Entries with a null or empty control name are skipped, since there is nothing to look up.
    // The search is for QObject, so a named object that is not a widget is found too.
    for (const TDilGirdi &g : tablo)
        if (g.Kontrol && *g.Kontrol)
            EXPECT_NE(e->findChild<QObject *>(QString::fromLatin1(g.Kontrol)), nullptr) << g.Kontrol;
}

TEST_F(YerlesimX, EveryControlOfTheLanguageTableIsOnTheForm)
{
    // The temporary dialog lives until the end of this whole statement, so the pointer stays valid
    // during the call.
    TabloDenetle(Ac().get(), TDil::Tablo_StudioLayout());
    // An empty callback will do, and the dialog need not be shown: the named children are there
    // once it is constructed.
    THakkindaEkran h({});
    TabloDenetle(&h, TDil::Tablo_StudioHakkinda());
}

TEST(PanelYerlesimX, ReallyVisibleLooksAtEveryParent)
{
    QWidget pencere;
    // Both children are made before show(), so they appear with the window; a child added to a
    // visible parent stays hidden until it is shown itself.
    auto *panel = new QWidget(&pencere);
    auto *liste = new QWidget(panel);
    pencere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pencere));
    EXPECT_TRUE(TPanelYerlesim::GercektenGorunur(liste));
    // The disabled state is set on the parent and the question asked of the child, so the answer
    // has to come from the chain of parents.
    panel->setEnabled(false);
    EXPECT_FALSE(TPanelYerlesim::GercektenGorunur(liste));
    panel->setEnabled(true);
    auto *solgun = new QGraphicsOpacityEffect(panel);
    solgun->setOpacity(0);
    // The panel takes ownership of the effect. At opacity 0 Qt still reports the widgets as
    // visible, so the effect has to be examined separately; 0.5 already counts as visible.
    panel->setGraphicsEffect(solgun);
    EXPECT_FALSE(TPanelYerlesim::GercektenGorunur(liste));
    solgun->setOpacity(0.5);
    EXPECT_TRUE(TPanelYerlesim::GercektenGorunur(liste));
    panel->hide();
    EXPECT_FALSE(TPanelYerlesim::GercektenGorunur(liste));
    EXPECT_FALSE(TPanelYerlesim::GercektenGorunur(nullptr));
}

class HakkindaX : public GeciciEvTest {
protected:
    TAyar a;
    void SetUp() override
    {
        GeciciEvTest::SetUp();
        // The pictures as the program finds them beside itself (the build copies them there).
        a.DizinProgram = programDizini();
        AyarOrtakKaydet(&a);
    }
    void TearDown() override
    {
        // The address given in SetUp belongs to a member of this fixture, so it is withdrawn
        // before that member goes away.
        AyarOrtakKaydet(nullptr);
        GeciciEvTest::TearDown();
    }
};

TEST_F(HakkindaX, VersionCheckAndLogo)
{
    int denetlendi = 0;
    THakkindaEkran e([&] { ++denetlendi; });
    // Checked before show(), so the picture has to be loaded by the constructor.
    EXPECT_FALSE(Bul<QLabel>(&e, "ResimFirma")->pixmap().isNull());
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    EXPECT_EQ(Bul<QLabel>(&e, "ProgSurum")->text(), "Version: 3.9.1");
    // The expected ending is exactly 20 characters long; the text before it is left open.
    EXPECT_EQ(Bul<QLabel>(&e, "AltHaklar")->text().right(20), "All rights reserved.");
    SigarMi(&e, "hakkinda");

    auto *logo = Bul<TDonenLogo>(&e, "ResimLogo");
    EXPECT_EQ(logo->Animasyon()->duration(), 17000);
    // A loop count of -1 makes a Qt animation repeat without end.
    EXPECT_EQ(logo->Animasyon()->loopCount(), -1);
    EXPECT_EQ(logo->Animasyon()->state(), QAbstractAnimation::Stopped);   // waits 5 s first

    // A second logo with a delay of 0 shows the turning without waiting for the dialog's own
    // start.
    TDonenLogo donen;
    donen.Baslat(0);
    EXPECT_TRUE(bekle([&] { return donen.Animasyon()->state() == QAbstractAnimation::Running; }));
    EXPECT_TRUE(bekle([&] { return donen.Aci() > 0; }));

    // Set up before the click, so that the address the click opens ends up in its list.
    SahteAcici acici(ev->kok());
    QTest::mouseClick(Bul<QLabel>(&e, "ResimFirma"), Qt::LeftButton);
    ASSERT_TRUE(acici.bekle(1));
    EXPECT_EQ(acici.acilanlar(), QStringList{THakkindaEkran::UrunAdresi()});

    Tikla(&e, "SonSurumDenetle");
    EXPECT_EQ(denetlendi, 1);
    EXPECT_FALSE(e.isVisible());   // closed after the check
}

TEST(HaberDuzenleX, FieldsLimitsOkAndCancel)
{
    for (bool tamam : {true, false}) {
        QString baslik = "Old", sayfa = "3";
        bool gizli = false;
        // An ASSERT inside the lambda leaves just the lambda. This flag tells the test body
        // whether all the steps were reached.
        bool bitti = false;
        // HaberDuzenleGoster does not return until the dialog closes, so the steps are queued
        // first and run from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(bekle([] { return qobject_cast<THaberDuzenleEkran *>(QApplication::activeModalWidget()); }));
            auto *e = qobject_cast<THaberDuzenleEkran *>(QApplication::activeModalWidget());
            EXPECT_EQ(e->windowTitle(), "Edit Story");
            EXPECT_EQ(e->HaberBaslik->text(), "Old");
            if (tamam)
                SigarMi(e, "haber_duzenle");
            e->HaberBaslik->clear();
            // Typed key by key, because the length limit of the field applies to typing: of 105
            // letters 100 remain.
            QTest::keyClicks(e->HaberBaslik, QString(105, 'x'));
            e->HaberSayfa->clear();
            // A blank and eleven digits make twelve characters. The limit of ten keeps the blank
            // and the digits 1 to 9.
            QTest::keyClicks(e->HaberSayfa, " 12345678901");
            e->HaberGizli->click();
            Tikla(e, tamam ? "KomutTamam" : "KomutVazgec");
            bitti = true;
        });
        // The three values go in as the starting contents and come back changed on OK alone; after
        // Cancel they must be as they were.
        const bool sonuc = HaberDuzenleGoster(baslik, sayfa, gizli);
        ASSERT_TRUE(bitti);
        EXPECT_EQ(sonuc, tamam);
        if (tamam) {
            EXPECT_EQ(baslik, QString(100, 'x'));
            EXPECT_EQ(sayfa, " 123456789");   // untrimmed, ten characters
            EXPECT_TRUE(gizli);
        } else {
            EXPECT_EQ(baslik, "Old");
            EXPECT_EQ(sayfa, "3");
            EXPECT_FALSE(gizli);
        }
    }
}

}   // namespace
