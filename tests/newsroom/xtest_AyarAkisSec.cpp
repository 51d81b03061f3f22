/*
 * Runs the newsroom folder picker against a fake FTP server in the same process, driving it with
 * simulated mouse input. Each test fills the server's folder tree, opens the dialog with
 * connection settings pointing at it, and waits for the listing to arrive while the event loop
 * keeps running. Results are read from the tree items, from the paths handed to the callback, from
 * the message box and from the server's count of commands. Server and result list are declared
 * before the dialog, so they outlive it.
 */
#include "newsroom/AyarAkisSec.h"

#include "support/Bekle.h"
#include "support/SahteFtp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// iNews folder names start with "."; the path is the names joined.
void agacKur(SahteFtp &ftp)
{
    // SHOW and .EVENING get two children each, and the tests wait for exactly those counts;
    // .MORNING stays empty.
    ftp.dizin("SHOW");
    ftp.altDizin("SHOW", ".EVENING", "SHOW.EVENING");
    ftp.altDizin("SHOW", ".MORNING", "SHOW.MORNING");
    ftp.altDizin("SHOW.EVENING", ".RUNDOWN", "SHOW.EVENING.RUNDOWN");
    ftp.altDizin("SHOW.EVENING", ".LATE", "SHOW.EVENING.LATE");
}

TAkisSecBaglanti baglanti(const SahteFtp &ftp, const QString &parola = "gizli")
{
    TAkisSecBaglanti b;
    b.INewsAdres = "127.0.0.1";
    b.INewsPort = ftp.port() + 0.2;   // the field's value is rounded
    b.INewsKullanici = "news";
    b.INewsParola = parola;
    b.INewsDizin = "SHOW";
    return b;
}

QTreeWidgetItem *cocuk(QTreeWidgetItem *o, const QString &ad)
{
    // Looks at direct children only and needs the exact text of column 0, leading dot included.
    for (int i = 0; i < o->childCount(); ++i)
        if (o->child(i)->text(0) == ad)
            return o->child(i);
    return nullptr;
}

void ciftTikla(QTreeWidget *agac, QTreeWidgetItem *o)
{
    // An item's rectangle is in viewport coordinates, so the item is scrolled into view first and
    // the events go to the viewport. The plain click comes before the double-click because a tree
    // view accepts a double-click only on the item last pressed.
    agac->scrollToItem(o);
    const QPoint p = agac->visualItemRect(o).center();
    QTest::mouseClick(agac->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(agac->viewport(), Qt::LeftButton, {}, p);
}

QMessageBox *mesajBekle(QWidget *sahip)
{
    QMessageBox *m = nullptr;
    // The box is looked up again on each poll, since it may not exist when the wait starts. It
    // must also be visible, because a closed box can still be a child of its owner.
    bekle([&] {
        m = sahip->findChild<QMessageBox *>("AyarAkisSecMesaj");
        return m && m->isVisible();
    });
    return m;
}

}   // namespace

TEST(AyarAkisSec, BrowseFoldersAndAddAQueue)
{
    SahteFtp ftp;
    agacKur(ftp);
    QStringList eklenen;
    TAyarAkisSec d(baglanti(ftp), [&](const QString &y) { eklenen << y; });
    EXPECT_EQ(d.windowTitle(), "Select Rundowns");
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *agac = d.findChild<QTreeWidget *>("Agac");
    auto *ekle = d.findChild<QPushButton *>("EkleBtn");
    ASSERT_TRUE(agac && ekle && d.findChild<QPushButton *>("KapatBtn"));
    EXPECT_EQ(ekle->text(), "Add");

    // Shown: the root is the start folder, listed and expanded.
    QTreeWidgetItem *kok = agac->topLevelItem(0);
    ASSERT_TRUE(bekle([&] { return kok->childCount() == 2; }));
    EXPECT_EQ(kok->text(0), "SHOW");
    EXPECT_TRUE(kok->isExpanded());
    EXPECT_EQ(ftp.sayi("LIST"), 1);

    QTreeWidgetItem *aksam = cocuk(kok, ".EVENING");
    ASSERT_TRUE(aksam);
    ciftTikla(agac, aksam);
    // Waiting for the end of the filling as well keeps the next double-click from meeting a
    // listing in progress.
    ASSERT_TRUE(bekle([&] { return aksam->childCount() == 2 && !d.Dolduruluyor(); }));
    EXPECT_TRUE(aksam->isExpanded());
    EXPECT_TRUE(ftp.komutlar().contains("CWD SHOW.EVENING"));
    // Listed once: a second double-click only folds it.
    ciftTikla(agac, aksam);
    EXPECT_FALSE(aksam->isExpanded());
    ciftTikla(agac, aksam);
    EXPECT_TRUE(aksam->isExpanded());
    // One LIST for the root and one for .EVENING; folding and unfolding added none.
    EXPECT_EQ(ftp.sayi("LIST"), 2);

    QTreeWidgetItem *rundown = cocuk(aksam, ".RUNDOWN");
    ASSERT_TRUE(rundown);
    agac->setCurrentItem(rundown);
    QTest::mouseClick(ekle, Qt::LeftButton);
    // The item shows only .RUNDOWN, but the callback gets the whole joined path.
    EXPECT_EQ(eklenen, QStringList{"SHOW.EVENING.RUNDOWN"});

    // A never-expanded folder counts as a queue too; a folder with children does not.
    agac->setCurrentItem(cocuk(kok, ".MORNING"));
    QTest::mouseClick(ekle, Qt::LeftButton);
    EXPECT_EQ(eklenen.last(), "SHOW.MORNING");
    agac->setCurrentItem(aksam);
    QTest::mouseClick(ekle, Qt::LeftButton);
    QMessageBox *m = mesajBekle(&d);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text(), "Please select from the lowest rundown level!");
    // An optional screenshot, taken while the box is still open.
    if (qEnvironmentVariableIsSet("PRAVIO_EKRAN_RESMI"))
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("PRAVIO_EKRAN_RESMI")});
    m->close();
    EXPECT_EQ(eklenen.size(), 2);

    QTest::mouseClick(d.findChild<QPushButton *>("KapatBtn"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

TEST(AyarAkisSec, WrongPasswordShowsTheServerText)
{
    SahteFtp ftp;
    agacKur(ftp);
    QStringList eklenen;
    TAyarAkisSec d(baglanti(ftp, "wrong"), [&](const QString &y) { eklenen << y; });
    d.show();
    QMessageBox *m = mesajBekle(&d);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text(), "530 Login incorrect.");
    m->close();
    auto *agac = d.findChild<QTreeWidget *>("Agac");
    EXPECT_EQ(agac->topLevelItemCount(), 1);
    EXPECT_EQ(agac->topLevelItem(0)->childCount(), 0);
    // Not connected: Add does nothing.
    agac->setCurrentItem(agac->topLevelItem(0));
    QTest::mouseClick(d.findChild<QPushButton *>("EkleBtn"), Qt::LeftButton);
    EXPECT_TRUE(eklenen.isEmpty());
    EXPECT_FALSE(d.findChild<QMessageBox *>("AyarAkisSecMesaj")
                 && d.findChild<QMessageBox *>("AyarAkisSecMesaj")->isVisible());
    // The root stays unlisted, so a later double-click tries again.
    const int girisler = ftp.sayi("PASS");
    ciftTikla(agac, agac->topLevelItem(0));
    ASSERT_TRUE(mesajBekle(&d));
    EXPECT_EQ(ftp.sayi("PASS"), girisler + 1);
}

TEST(AyarAkisSec, SlowServerLeavesTheWindowFree)
{
    SahteFtp ftp;
    agacKur(ftp);
    ftp.gecikmeMsn = 1500;
    TAyarAkisSec d(baglanti(ftp), {});
    d.show();
    auto *agac = d.findChild<QTreeWidget *>("Agac");
    // While the listing waits on the server, timers and input still run.
    int tik = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start(20);
    // Ten ticks of 20 ms need about 200 ms, and the 1400 ms limit stays under the server's 1500 ms
    // delay. A blocked event loop would deliver no ticks.
    ASSERT_TRUE(bekle([&] { return tik >= 10; }, 1400));
    EXPECT_TRUE(d.Dolduruluyor());
    EXPECT_EQ(agac->topLevelItem(0)->childCount(), 0);
    ASSERT_TRUE(bekle([&] { return agac->topLevelItem(0)->childCount() == 2; }));
}

TEST(AyarAkisSec, FitsA1280x720ScreenWithNothingClipped)
{
    SahteFtp ftp;
    agacKur(ftp);
    TAyarAkisSec d(baglanti(ftp), {});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(bekle([&] { return d.AgacKokOge->childCount() == 2 && !d.Dolduruluyor(); }));
    EXPECT_EQ(d.size(), QSize(368, 560));
    EXPECT_LE(d.frameGeometry().width(), 1280);
    EXPECT_LE(d.frameGeometry().height(), 720);
    for (QWidget *w : d.findChildren<QWidget *>()) {
        // Unnamed widgets and Qt's internal helpers are left out of the size checks.
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        // A nested widget's position is relative to its parent, so it is mapped to the dialog
        // first.
        EXPECT_TRUE(d.rect().contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    // The suffix keeps this picture from overwriting the one from the browsing test.
    if (qEnvironmentVariableIsSet("PRAVIO_EKRAN_RESMI"))
        d.grab().save(qEnvironmentVariable("PRAVIO_EKRAN_RESMI") + ".secici.png");
}
