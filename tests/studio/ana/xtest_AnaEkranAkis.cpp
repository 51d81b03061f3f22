// The rundown panel of the main window: a newsroom system's running order
// arrives over MOS and is loaded by a double-click, kept over a restart and
// removed; an iNews queue is loaded from an FTP server the same way.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"

#include "newsroom/InewsOrtak.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"
#include "support/SahteNcs.h"
#include "support/DosyaYardim.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

quint16 bosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QString roCreate(const QString &ro, const QString &slug, const QStringList &kodlar)
{
    QString s = "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>7</messageID><roCreate><roID>" + ro
                + "</roID><roSlug>" + slug + "</roSlug>";
    for (const QString &k : kodlar)
        s += "<story><storyID>" + k + "</storyID><storySlug>Title " + k + "</storySlug><storyNum>" + k
             + "</storyNum><item><itemID>1</itemID></item></story>";
    return s + "</roCreate></mos>";
}

void CiftTikla(QListWidget *liste, int sira)
{
    const QRect r = liste->visualItemRect(liste->item(sira));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

class AnaEkranAkisXTest : public AnaEkranTest {
protected:
    quint16 alt = 0, ust = 0;

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        alt = bosPort();
        do
            ust = bosPort();
        while (ust == alt);
        ayar = QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=1\n"
                       "[Mos]\nPortLower=%1\nPortUpper=%2\n[INews]\nRundownList=SHOW.RUNDOWN;SHOW.LATE\n")
                   .arg(alt)
                   .arg(ust)
                   .toLatin1();
    }
    bool vurgulu(QListWidget *l, int sira) const { return l->item(sira)->data(Qt::UserRole + 1).toBool(); }
};

}   // namespace

TEST_F(AnaEkranAkisXTest, AMosRunningOrderIsListedLoadedKeptAndRemoved)
{
    ac();
    ASSERT_TRUE(ekran->MosYonetim()->SunucuAktif()) << ekran->MosYonetim()->SonHata().toStdString();
    EXPECT_EQ(ekran->MosYonetim()->Port(TMosSunucuKatman::skUpper), ust);
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible());
    // The MOS page shows its update button, the iNews page its auto update.
    EXPECT_TRUE(ekran->AkisListeGuncelleMos->isVisible());
    EXPECT_FALSE(ekran->AkisListeGuncelleFtp->isVisible());

    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    // Story ids the editor keeps as header ids (shorter ones it renews).
    ASSERT_TRUE(ncs.gonder(roCreate("R1", "Evening news", {"A001", "A002", "A003"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
    EXPECT_TRUE(ekran->AkisListeMos->item(0)->text().contains("Evening news"));
    EXPECT_TRUE(bekle([&] { return ncs.mesajlar().join("").contains("<roAck>"); }));
    EXPECT_TRUE(ekran->Editor()->Html().contains("Pravio Studio")) << "nothing loaded before the operator asks";

    // The double click takes the editor back from the engine's scroll.
    ekran->Editor()->EngineTakipAyarla(true);
    CiftTikla(ekran->AkisListeMos, 0);
    EXPECT_FALSE(ekran->Editor()->EngineTakip());
    QString html;
    ASSERT_TRUE(bekle([&] {
        html = ekran->Editor()->Html();
        return html.contains("Title A003");
    })) << html.toStdString();
    EXPECT_EQ(html.count("<h1"), 3);
    EXPECT_LT(html.indexOf("Title A001"), html.indexOf("Title A002"));
    EXPECT_TRUE(html.contains("id=\"A001\""));
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atMos);
    EXPECT_TRUE(ekran->PanelOtoGuncel->isVisible());
    EXPECT_TRUE(vurgulu(ekran->AkisListeMos, 0));

    // A new document leaves the running order: banner and highlight go.
    ekran->EditorDosyaYeni();
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible());
    EXPECT_FALSE(vurgulu(ekran->AkisListeMos, 0));
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atYok);

    // A second running order, dragged above the first: the rundowns follow the list.
    ASSERT_TRUE(ncs.gonder(roCreate("R2", "Late news", {"B1"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 2; }));
    ASSERT_TRUE(ekran->AkisListeMos->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
    EXPECT_TRUE(ekran->AkisListeMos->item(0)->text().contains("Late news"));
    EXPECT_EQ(ekran->MosAkis()->Akis(0)->AkisKod, "R2");
    EXPECT_EQ(ekran->MosAkis()->Akis(1)->AkisKod, "R1");

    // Kept over a restart of the Studio, in that order.
    ncs.kapat();
    ASSERT_TRUE(ekran->close());
    ekran.reset();
    ac();
    ASSERT_EQ(ekran->AkisListeMos->count(), 2);
    EXPECT_TRUE(ekran->AkisListeMos->item(0)->text().contains("Late news"));
    EXPECT_TRUE(ekran->AkisListeMos->item(1)->text().contains("Evening news"));

    // Removed after the question; No keeps it.
    ekran->AkisListeMos->setCurrentRow(0);
    mesaj->cevaplar = {TMesajCevap::Hayir};
    ekran->AkisListeOgeSil->click();
    EXPECT_EQ(ekran->AkisListeMos->count(), 2);
    EXPECT_EQ(mesaj->sorular.value(0), "Delete selected rundown?");
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->AkisListeOgeSil->click();
    ASSERT_EQ(ekran->AkisListeMos->count(), 1);
    EXPECT_EQ(ekran->MosAkis()->Akis(0)->AkisKod, "R1");
}

TEST_F(AnaEkranAkisXTest, AnInewsQueueDoubleClickedLoadsIntoTheEditor)
{
    SahteFtp ftp;
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 3);
    ac();
    ASSERT_EQ(ekran->AkisListeInews->count(), 2);
    inewsSunucu(ftp);
    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    EXPECT_TRUE(ekran->AkisListeGuncelleFtp->isVisible());
    EXPECT_FALSE(ekran->AkisListeGuncelleMos->isVisible());

    CiftTikla(ekran->AkisListeInews, 0);
    QString html;
    ASSERT_TRUE(bekle(
        [&] {
            html = ekran->Editor()->Html();
            return !ekran->INews()->Yukleniyor() && html.contains("Text 3");
        },
        15000))
        << html.toStdString() << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_EQ(html.count("<h1"), 3);
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atInews);
    EXPECT_TRUE(vurgulu(ekran->AkisListeInews, 0));
    EXPECT_EQ(ekran->DurumPanelYazi->text(), "FTP received: 3");
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());

    // FTP auto update holds the queue list while it runs; leaving the queue
    // for a new document releases it.
    ASSERT_TRUE(ekran->AkisListeGuncelleFtp->isEnabled());
    ekran->AkisListeGuncelleFtp->click();
    EXPECT_TRUE(bekle([&] { return !ekran->AkisListeInews->isEnabled(); }));
    EXPECT_FALSE(ekran->AkisListeOgeSil->isEnabled());
    ekran->EditorDosyaYeni();
    EXPECT_FALSE(ekran->AkisListeGuncelleFtp->isChecked());
    EXPECT_TRUE(bekle([&] { return ekran->AkisListeInews->isEnabled(); }));
    CiftTikla(ekran->AkisListeInews, 0);
    ASSERT_TRUE(
        bekle([&] { return !ekran->INews()->Yukleniyor() && ekran->Editor()->Html().contains("Text 3"); }, 15000));

    // A queue the server does not have: the message, and the script stays.
    CiftTikla(ekran->AkisListeInews, 1);
    ASSERT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor() && !mesaj->bilgiler.isEmpty(); }, 15000));
    EXPECT_TRUE(ekran->Editor()->Html().contains("Text 3"));

    // Removing a queue entry keeps the rest in the settings.
    ekran->AkisListeInews->setCurrentRow(0);
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->AkisListeOgeSil->click();
    EXPECT_EQ(ekran->AkisListeInews->count(), 1);
    EXPECT_EQ(Ayar.INews.RundownListe, "SHOW.LATE");
}

TEST_F(AnaEkranAkisXTest, TheRundownTabLeftOpenComesBackAtTheNextStart)
{
    ac();
    EXPECT_EQ(ekran->AkisSayfalar->currentWidget(), ekran->AkisSayfaMos);
    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    ekran->Editor()->DegistiAyarla(false);
    ASSERT_TRUE(ekran->close());
    ekran.reset();
    EXPECT_EQ(TIniDosya(ev->calisma() + "PV User Settings.ini").MetinOku("Main", "RundownListPage"), "1");

    ac();
    EXPECT_EQ(ekran->AkisSayfalar->currentWidget(), ekran->AkisSayfaInews);
    EXPECT_TRUE(ekran->AkisListeGuncelleFtp->isVisible());
    EXPECT_FALSE(ekran->AkisListeGuncelleMos->isVisible());
}

// The failure comes after the first stories were shown, with automatic update on.
TEST_F(AnaEkranAkisXTest, AnInewsLoadFailingAfterItsPartialDisplaySendsNothingToTheEngine)
{
    motorKur();
    ayar = QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=%1\n"
                   "[Mos]\nPortLower=%2\nPortUpper=%3\n[INews]\nRundownList=SHOW.RUNDOWN\n")
               .arg(motor->port())
               .arg(alt)
               .arg(ust)
               .toLatin1();
    SahteFtp ftp;
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 14);
    ftp.kesikDosya(inewsKod(13));
    ac();
    inewsSunucu(ftp);
    ekran->Editor()->HtmlYukle("<h1 id=\"s0\">On air</h1><p>What is read now</p>");
    ekran->Editor()->HaberListeGuncelle(-1);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }));
    ekran->EngineBaglan->click();
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }));
    ekran->PromptOtoGuncelleAyarla(true);   // sends the script at once
    ASSERT_TRUE(motor->satirBekle("ICERIK YAZI "));
    const QString once = ekran->Editor()->Html();
    motor->gelen.clear();

    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    CiftTikla(ekran->AkisListeInews, 0);
    ASSERT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor() && !mesaj->bilgiler.isEmpty(); }, 20000));
    dinlen(1500);   // past the story list's debounce, whose rebuild would update the engine
    EXPECT_EQ(ekran->Editor()->Html(), once);
    for (const QByteArray &l : motor->satirlar())
        EXPECT_FALSE(l.startsWith("ICERIK")) << l.left(60).constData();
    EXPECT_NE(ekran->AkisAktifTur(), TAkisTur::atInews);

    // A later edit updates the engine as before.
    ekran->Editor()->HaberListeGuncelle(-1);
    EXPECT_TRUE(motor->satirBekle("ICERIK YAZI "));
}
