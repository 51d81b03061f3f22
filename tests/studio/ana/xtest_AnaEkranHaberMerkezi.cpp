// The main window's newsroom links as the operator meets them: the settings
// dialog while the iNews auto update runs, an empty queue, and MOS stories
// and rundowns that the newsroom changes under the editor.
#include "studio/ana/AnaEkranTest.h"

#include "newsroom/Akis.h"
#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "studio/ayar/AyarEkran.h"
#include "Yardimci/Corvane/HtmlDom.h"

#include "newsroom/InewsOrtak.h"
#include "support/DiyalogIsle.h"
#include "support/Program.h"
#include "support/SahteNcs.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void CiftTikla(QListWidget *liste, int sira)
{
    const QRect r = liste->visualItemRect(liste->item(sira));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

QString mosMesaj(const QString &icerik)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>7</messageID>" + icerik + "</mos>";
}

QString roCreate(const QString &ro, const QStringList &kodlar)
{
    QString s = "<roCreate><roID>" + ro + "</roID><roSlug>Slug " + ro + "</roSlug>";
    for (const QString &k : kodlar)
        s += "<story><storyID>" + k + "</storyID><storySlug>Title " + k + "</storySlug><storyNum>" + k
             + "</storyNum></story>";
    return mosMesaj(s + "</roCreate>");
}

// The text the operator reads in the editor.
QString okunan(TAnaEkran &e)
{
    const THtmlBelge b(e.Editor()->Html());
    return b.HikayeKabi()->MetinIcerik();
}

class AnaEkranHaberMerkeziXTest : public AnaEkranTest {
protected:
    quint16 alt = 0, ust = 0;
    // The auto update's pause between passes, as the Studio has it.
    const int aralik = 1700;

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        alt = bosPort();
        do
            ust = bosPort();
        while (ust == alt);
        ayarYaz("[Editor]\nLogging=1\n" + ayar
                + QString("[Mos]\nPortLower=%1\nPortUpper=%2\n[INews]\nRundownList=SHOW.RUNDOWN;SHOW.EMPTY\n")
                      .arg(alt)
                      .arg(ust)
                      .toLatin1());
    }
    bool vurgulu(int sira) const { return ekran->AkisListeInews->item(sira)->data(Qt::UserRole + 1).toBool(); }
    bool yuklendi(const QString &metin)
    {
        return bekle([&] { return !ekran->INews()->Yukleniyor() && ekran->Editor()->Html().contains(metin); }, 15000);
    }
    // SHOW.RUNDOWN loaded from the server with the auto update on.
    void otoGuncelle(SahteFtp &ftp)
    {
        inewsKuyruk(ftp, "SHOW.RUNDOWN", 3);
        ftp.dizin("SHOW.EMPTY");
        ac();
        inewsSunucu(ftp);
        ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
        CiftTikla(ekran->AkisListeInews, 0);
        ASSERT_TRUE(yuklendi("Text 3")) << ekran->DurumPanelYazi->text().toStdString();
        ekran->AkisListeGuncelleFtp->click();
        ASSERT_TRUE(ekran->AkisListeGuncelleFtp->isChecked());
        ASSERT_TRUE(ekran->PanelOtoGuncel->isVisible());
    }
    // The settings dialog: Isle runs on it, then it is closed with the button
    // of that name; the milliseconds that button took to close it.
    qint64 ayarlar(const std::function<void(TAyarEkran *)> &Isle, const char *kapat)
    {
        QElapsedTimer t;
        bool acildi = DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(5); },
                                              [&](TAyarEkran *d) {
                                                  Isle(d);
                                                  auto *b = d->findChild<QPushButton *>(kapat);
                                                  if (!b) {
                                                      ADD_FAILURE() << kapat;
                                                      d->reject();
                                                      return;
                                                  }
                                                  t.start();
                                                  b->click();
                                                  if (d->isVisible())
                                                      d->reject();
                                              });
        EXPECT_TRUE(acildi);
        return t.isValid() ? t.elapsed() : -1;
    }
    // The auto update still follows the queue: a story added on the server
    // reaches the editor within two passes (after a pass still held, with ek).
    void takipEdiyor(SahteFtp &ftp, int no, int ek = 0)
    {
        ftp.hikaye("SHOW.RUNDOWN", inewsSatir(no, QString("STORY %1").arg(no)), inewsKod(no),
                   inewsHikaye(QString("Story %1").arg(no), QString("<p>Added %1</p>").arg(no)));
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(bekle([&] { return ekran->Editor()->Html().contains(QString("Added %1").arg(no)); },
                          ek + 2 * aralik * beklemeCarpan()))
            << "after " << t.elapsed() << " ms; " << ekran->DurumPanelYazi->text().toStdString();
        EXPECT_TRUE(ekran->AkisListeGuncelleFtp->isChecked());
        EXPECT_TRUE(ekran->PanelOtoGuncel->isVisible());
        EXPECT_FALSE(ekran->AkisListeInews->isEnabled());
        EXPECT_TRUE(vurgulu(0)) << "the loaded queue keeps its highlight";
        EXPECT_FALSE(vurgulu(1));
    }
};

}   // namespace

TEST_F(AnaEkranHaberMerkeziXTest, SettingsOkDuringTheAutoUpdateClosesAtOnceAndTheQueueIsStillFollowed)
{
    SahteFtp ftp;
    otoGuncelle(ftp);
    // A pass is on the wire, held by a slow server, when OK is pressed: the
    // dialog closes long before that pass can end. The hold stays under the
    // Studio's 8 s read timeout, which would end the auto update.
    const int bekletme = 5000;
    ftp.gecikmeMsn = bekletme;
    const int listeleme = ftp.sayi("LIST");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("LIST") > listeleme; }, 2 * aralik * beklemeCarpan()));
    const qint64 ms = ayarlar([](TAyarEkran *) {}, "KomutTamam");
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, bekletme / 2);
    ftp.gecikmeMsn = 0;
    // The first may still come with the pass that was on the wire; the
    // second comes only from the passes after the settings were applied.
    takipEdiyor(ftp, 4, bekletme);
    takipEdiyor(ftp, 5);
}

TEST_F(AnaEkranHaberMerkeziXTest, SettingsApplyDuringTheAutoUpdateReconnectsWithTheNewSettings)
{
    SahteFtp ftp;
    otoGuncelle(ftp);
    // The same queue on another server, which the operator now names.
    SahteFtp ikinci;
    inewsKuyruk(ikinci, "SHOW.RUNDOWN", 3);
    const int kullanim = ftp.sayi("USER");
    const qint64 ms = ayarlar(
        [&](TAyarEkran *d) {
            d->findChild<QSpinBox *>("INewsPort")->setValue(ikinci.port());
            d->findChild<QPushButton *>("KomutUygula")->click();
        },
        "KomutVazgec");
    EXPECT_GE(ms, 0);
    takipEdiyor(ikinci, 5);
    EXPECT_EQ(ftp.sayi("USER"), kullanim) << "the old server is left";
}

TEST_F(AnaEkranHaberMerkeziXTest, SettingsThatCannotConnectEndTheAutoUpdateVisibly)
{
    SahteFtp ftp;
    otoGuncelle(ftp);
    ayarlar([&](TAyarEkran *d) { d->findChild<QLineEdit *>("INewsParola")->setText("wrong"); }, "KomutTamam");
    EXPECT_TRUE(bekle([&] { return !ekran->AkisListeGuncelleFtp->isChecked(); }, 2 * aralik * beklemeCarpan()));
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible());
    EXPECT_TRUE(ekran->AkisListeInews->isEnabled());
    EXPECT_TRUE(ekran->DurumPanelYazi->text().contains("530")) << ekran->DurumPanelYazi->text().toStdString();
    // The diagnostic log names it too.
    QString log;
    QDirIterator i(ev->yol(".cache/Pravio Studio/Logs/"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext())
        log += QString::fromUtf8(Oku(i.next()));
    EXPECT_TRUE(log.contains("FTP auto update stopped")) << log.right(2000).toStdString();
    EXPECT_TRUE(ekran->Editor()->Html().contains("Text 3")) << "the script stays";
}

TEST_F(AnaEkranHaberMerkeziXTest, AnEmptyQueueAfterAFullOneEmptiesTheEditorAtTheFirstDoubleClick)
{
    SahteFtp ftp;
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 7);
    ftp.dizin("SHOW.EMPTY");
    ac();
    inewsSunucu(ftp);
    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    CiftTikla(ekran->AkisListeInews, 0);
    ASSERT_TRUE(yuklendi("Text 7"));
    ASSERT_EQ(ekran->DurumPanelYazi->text(), "FTP received: 7");

    for (int kez = 1; kez <= 2; ++kez) {
        SCOPED_TRACE(kez);
        const int listeleme = ftp.sayi("LIST");
        CiftTikla(ekran->AkisListeInews, 1);
        ASSERT_TRUE(bekle([&] { return ftp.sayi("LIST") > listeleme && !ekran->INews()->Yukleniyor(); }, 15000));
        EXPECT_TRUE(bekle([&] { return !ekran->Editor()->Html().contains("Text"); }))
            << ekran->Editor()->Html().toStdString();
        EXPECT_TRUE(vurgulu(1));
        EXPECT_FALSE(vurgulu(0));
        EXPECT_EQ(ekran->EditorAkis().AkisBaslik, "SHOW.EMPTY");
        EXPECT_EQ(ekran->DurumPanelYazi->text(), "FTP queue is empty: SHOW.EMPTY");
        EXPECT_TRUE(mesaj->bilgiler.isEmpty());
    }
}

TEST_F(AnaEkranHaberMerkeziXTest, AMosStoryWithCharacterReferencesIsSavedAndShownAsSent)
{
    ac();
    ASSERT_TRUE(ekran->MosYonetim()->SunucuAktif()) << ekran->MosYonetim()->SonHata().toStdString();
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    ASSERT_TRUE(ncs.gonder(roCreate("R1", {"A001", "A002"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
    const QString govde = "<p>&#x25B6;&#xFE0F; Go &#233;t&eacute; &lt;live&gt;</p>";
    ASSERT_TRUE(ncs.gonder(mosMesaj("<roStorySend><roID>R1</roID><storyID>A002</storyID><storySlug>Title A002"
                                    "</storySlug><storyBody>"
                                    + govde + "</storyBody></roStorySend>")));
    ASSERT_TRUE(bekle([&] { return ekran->MosAkis()->Akis(0)->HaberGetir(1)->MetinAlindi; }));
    EXPECT_EQ(ekran->MosAkis()->Akis(0)->HaberGetir(1)->Metin, govde);

    CiftTikla(ekran->AkisListeMos, 0);
    const QString gorunen = QString::fromUtf8("\u25B6\uFE0F Go \u00E9t\u00E9 <live>");
    EXPECT_TRUE(bekle([&] { return okunan(*ekran).contains(gorunen); })) << okunan(*ekran).toStdString();

    // The rundown file kept over a restart holds it as sent.
    ncs.kapat();
    ekran->Editor()->DegistiAyarla(false);
    ASSERT_TRUE(ekran->close());
    ekran.reset();
    TAkis kayit;
    kayit.DosyaYukle(MosAkisDizini(ev->calisma()) + "0.xml");
    ASSERT_EQ(kayit.HaberSayisi(), 2);
    EXPECT_EQ(kayit.HaberGetir(1)->Metin, govde);
}

TEST_F(AnaEkranHaberMerkeziXTest, TheAutoUpdateBannerGoesWithADeletedRundown)
{
    ac();
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    ASSERT_TRUE(ncs.gonder(roCreate("R1", {"A001"})));
    ASSERT_TRUE(ncs.gonder(roCreate("R2", {"B001"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 2; }));
    CiftTikla(ekran->AkisListeMos, 0);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("Title A001"); }));
    ASSERT_TRUE(ekran->PanelOtoGuncel->isVisible());

    // Another rundown goes: the banner stays with the one shown.
    ASSERT_TRUE(ncs.gonder(mosMesaj("<roDelete><roID>R2</roID></roDelete>")));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
    EXPECT_TRUE(ekran->PanelOtoGuncel->isVisible());

    ASSERT_TRUE(ncs.gonder(mosMesaj("<roDelete><roID>R1</roID></roDelete>")));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 0; }));
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible());
    EXPECT_FALSE(ekran->Editor()->Html().contains("Title A001"));
    EXPECT_EQ(ekran->MosAkis()->AkisAktifKaynak(), nullptr);
}

// A MOS rundown in the editor, then an iNews queue: the queue takes the
// editor, and the rundown's later changes never come back into it.
TEST_F(AnaEkranHaberMerkeziXTest, AnInewsQueueAfterAMosRundownKeepsTheNewsroomsChangesOut)
{
    SahteFtp ftp;
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 3);
    ac();
    inewsSunucu(ftp);
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    ASSERT_TRUE(ncs.gonder(roCreate("R1", {"A001", "A002"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
    CiftTikla(ekran->AkisListeMos, 0);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("Title A002"); }));
    ASSERT_TRUE(ekran->PanelOtoGuncel->isVisible());

    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    CiftTikla(ekran->AkisListeInews, 0);
    ASSERT_TRUE(yuklendi("Text 3")) << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_FALSE(ekran->Editor()->Html().contains("Title A00"));
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible()) << "the banner went with the rundown";
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atInews);
    // The page writes its line ends back as LF a moment later.
    const QString inews = okunan(*ekran).remove('\r');

    ASSERT_TRUE(ncs.gonder(mosMesaj("<roStorySend><roID>R1</roID><storyID>A002</storyID><storySlug>Title A002"
                                    "</storySlug><storyBody><p>Sent from the newsroom</p></storyBody>"
                                    "</roStorySend>")));
    ASSERT_TRUE(bekle([&] { return ekran->MosAkis()->Akis(0)->HaberGetir(1)->MetinAlindi; }));
    // A rebuild would come at once or after the debounce's second.
    EXPECT_FALSE(ekran->MosAkis()->MosGuncelleSaat().isActive());
    dinlen(1500);
    EXPECT_EQ(okunan(*ekran).remove('\r').toStdString(), inews.toStdString());
    EXPECT_FALSE(ekran->PanelOtoGuncel->isVisible());
}

// A new document, or a MOS rundown, chosen while a queue still arrives: the
// queue's stories never come into the editor afterwards.
TEST_F(AnaEkranHaberMerkeziXTest, AQueueStillArrivingNeverReplacesWhatTheOperatorChoseSince)
{
    SahteFtp ftp;
    // Each case loads a queue of its own from the list, afresh.
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 40);
    inewsKuyruk(ftp, "SHOW.EMPTY", 40);
    ac();
    inewsSunucu(ftp);
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    ASSERT_TRUE(ncs.gonder(roCreate("R1", {"A001"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));

    struct Durum {
        const char *ad;
        std::function<void()> sec;
        QString kalan;   // what the editor holds afterwards
    };
    const std::vector<Durum> durumlar = {
        {"new document", [&] { ekran->EditorDosyaYeni(); }, QString()},
        {"MOS rundown",
         [&] {
             ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaMos);
             CiftTikla(ekran->AkisListeMos, 0);
         },
         "Title A001"},
    };
    for (int sira = 0; sira < int(durumlar.size()); ++sira) {
        const Durum &d = durumlar[size_t(sira)];
        SCOPED_TRACE(d.ad);
        // Slow enough that the queue still arrives when the test, on a loaded
        // machine, sees its first stories.
        ftp.gecikmeMsn = 250;
        ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
        CiftTikla(ekran->AkisListeInews, sira);
        ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("Text 11"); }, 30000));
        ASSERT_TRUE(ekran->INews()->Yukleniyor());
        d.sec();
        ftp.gecikmeMsn = 0;
        ASSERT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor(); }, 30000));
        dinlen(300);
        EXPECT_FALSE(ekran->Editor()->Html().contains("Text 40"));
        EXPECT_FALSE(ekran->Editor()->Html().contains("Text 11"));
        if (!d.kalan.isEmpty())
            EXPECT_TRUE(ekran->Editor()->Html().contains(d.kalan));
        EXPECT_NE(ekran->AkisAktifTur(), TAkisTur::atInews);
    }
}
