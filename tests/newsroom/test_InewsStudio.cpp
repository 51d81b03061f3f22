#include "newsroom/InewsStudio.h"
#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsYukleyici.h"

#include "InewsOrtak.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"
#include "support/Bekle.h"
#include "support/SahteFtp.h"

#include <QDirIterator>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

namespace {

// The main window as the iNews logic sees it, recording what was asked of it.
struct SahtePencere : IInewsPencere {
    QString html;
    bool konumKorundu = false;
    int htmlYukleme = 0, degisim = 0, listeGuncelle = 0, listeTemizle = 0, saatli = 0;
    TAkis akis;
    TAkisTur tur = TAkisTur::atYok;
    QString baslik = "old";
    QStringList durumlar, hatalar;
    bool ftpEtkin = false, ftpBirakildi = false, otoGorunum = false, panel = false;
    QString vurgulanan;
    // Engine updates held; editor loads and rebuilds made while not held
    // (what automatic update would send).
    bool tutuluyor = false;
    int serbest = 0;

    void EditorHtmlYukle(const QString &h, bool k) override
    {
        html = h;
        konumKorundu = k;
        ++htmlYukleme;
        serbest += !tutuluyor;
    }
    QString EditorHtmlGetir() const override { return html; }
    void EditorChange() override { ++degisim; }
    void HaberListeGuncelle(int) override
    {
        ++listeGuncelle;
        serbest += !tutuluyor;
    }
    void HaberListeTemizle() override { ++listeTemizle; }
    void HaberListeGuncelleSaatli() override { ++saatli; }
    TAkis &EditorAkis() override { return akis; }
    TAkisTur AkisAktifTur() const override { return tur; }
    void AkisAktifTurAyarla(TAkisTur t) override { tur = t; }
    void AkisAktifBaslikAyarla(const QString &b) override { baslik = b; }
    void DurumYaz(const QString &d) override { durumlar << d; }
    void HataGoster(const QString &m) override { hatalar << m; }
    void AkisListeInewsVurgula(const QString &k) override { vurgulanan = k; }
    void AkisListeGuncelleFtpEtkin(bool e) override { ftpEtkin = e; }
    void AkisListeGuncelleFtpBirak() override { ftpBirakildi = true; }
    void FtpOtoGuncelGorunum(bool c) override { otoGorunum = c; }
    void OtoGuncelPanelGoster(bool g) override
    {
        panel = g;
        if (!g)
            tur = TAkisTur::atYok;   // hiding the banner clears the active source
    }
    void EngineGuncelleTut(bool t) override
    {
        EXPECT_NE(t, tutuluyor);
        tutuluyor = t;
    }
};

// The diagnostic log bound to a folder of its own for one test.
struct GeciciGunluk {
    QTemporaryDir dizin;
    std::atomic<bool> acik{true};
    GeciciGunluk() { TProYardimci::GunlukBagla(&acik, dizin.path() + "/Logs/", "Studio"); }
    ~GeciciGunluk() { TProYardimci::GunlukBagla(nullptr, QString(), QString()); }
    QString metin() const
    {
        QString s;
        QDirIterator i(dizin.path() + "/Logs/Studio", {"*.log"}, QDir::Files);
        while (i.hasNext()) {
            QFile f(i.next());
            if (f.open(QIODevice::ReadOnly))
                s += QString::fromUtf8(f.readAll());
        }
        return s;
    }
};

class InewsStudioTest : public ::testing::Test {
protected:
    SahteFtp ftp;
    SahtePencere pencere;
    std::unique_ptr<TInewsStudio> studio;
    GeciciGunluk gunluk;

    void SetUp() override
    {
        inewsSunucu(ftp);
        studio = std::make_unique<TInewsStudio>(&pencere);
        studio->INewsYonetim()->ZamanAsimiAta(1500);
        studio->YukleyiciAralikAta(30);
    }
    void TearDown() override { studio.reset(); }

    bool yuklemeBekle()
    {
        return bekle([&] { return !studio->Yukleniyor(); }, 10000);
    }
};

}   // namespace

TEST_F(InewsStudioTest, DoubleClickLoadsTheQueueAndShowsItWhileItArrives)
{
    inewsKuyruk(ftp, "SHOW.RUNDOWN", 12);
    pencere.akis.HaberEkle("x", "from an earlier rundown");
    studio->AkisListeInewsDblClick("SHOW.RUNDOWN");
    EXPECT_TRUE(studio->Yukleniyor()) << "the load runs on a worker";
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.vurgulanan, "SHOW.RUNDOWN");
    EXPECT_TRUE(pencere.ftpEtkin);
    EXPECT_EQ(pencere.tur, TAkisTur::atInews);
    EXPECT_EQ(pencere.akis.Tur, TAkisTur::atInews);
    EXPECT_EQ(pencere.akis.HaberSayisi(), 0) << "the stories of the last rundown are freed";
    EXPECT_EQ(pencere.baslik, "SHOW.RUNDOWN");
    EXPECT_EQ(pencere.listeTemizle, 1);
    EXPECT_EQ(pencere.listeGuncelle, 1) << "one partial display, after the 11th story";
    EXPECT_EQ(pencere.htmlYukleme, 2);
    EXPECT_FALSE(pencere.tutuluyor) << "engine updates held only while the load ran";
    EXPECT_TRUE(pencere.html.startsWith("<body><h1 id=\"\">Story 1</h1>"));
    EXPECT_TRUE(pencere.html.endsWith("<p>Text 12</p></body>"));
    EXPECT_TRUE(pencere.konumKorundu);
    EXPECT_EQ(pencere.saatli, 1);
    EXPECT_EQ(pencere.durumlar.first(), "FTP Receiving: 0 / 12");
    EXPECT_EQ(pencere.durumlar.last(), "FTP received: 12");
    EXPECT_TRUE(pencere.hatalar.isEmpty());

    // The same queue again: only what changed is fetched.
    ftp.komutlariSil();
    ftp.hikaye("SHOW.RUNDOWN", inewsSatir(13, "LATE"), inewsKod(13), inewsHikaye("Late", "<p>late</p>"));
    studio->AkisListeInewsDblClick("SHOW.RUNDOWN");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(ftp.komutlar().filter("RETR"), QStringList{"RETR " + inewsKod(13)});
    EXPECT_EQ(pencere.listeTemizle, 1);
    EXPECT_TRUE(pencere.html.endsWith("<p>late</p></body>"));

    // Another queue loads from scratch.
    inewsKuyruk(ftp, "SHOW.LATE", 2);
    studio->AkisListeInewsDblClick("SHOW.LATE");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.listeTemizle, 2);
    EXPECT_EQ(pencere.baslik, "SHOW.LATE");
    EXPECT_EQ(pencere.html.count("<h1"), 2);
}

TEST_F(InewsStudioTest, FailuresLeaveTheScriptOrShowTheClientsList)
{
    // Wrong password: a message, and the open script is not touched.
    Ayar.INews.Parola = "wrong";
    pencere.html = "<body>mine</body>";
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.hatalar, QStringList{"530 Login incorrect."});
    EXPECT_EQ(pencere.html, "<body>mine</body>");
    EXPECT_EQ(pencere.baslik, "old");
    for (const QString &d : pencere.durumlar)
        EXPECT_FALSE(d.contains("wrong"));

    // A folder that cannot be entered: no title, the editor from the client's list.
    Ayar.INews.Parola = "gizli";
    inewsKuyruk(ftp, "Q", 2);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    pencere.hatalar.clear();
    studio->AkisListeInewsDblClick("MISSING");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.hatalar, QStringList{"550 MISSING: no such folder."});
    EXPECT_EQ(pencere.baslik, "");
    EXPECT_TRUE(pencere.html.endsWith("<p>Text 2</p></body>"));

    // A transfer dropped half-way: a message, and the open script stays.
    inewsKuyruk(ftp, "R", 3);
    ftp.kesikDosya(inewsKod(3));
    pencere.hatalar.clear();
    const QString acik = pencere.html;
    studio->AkisListeInewsDblClick("R");
    ASSERT_TRUE(yuklemeBekle());
    ASSERT_EQ(pencere.hatalar.size(), 1);
    EXPECT_EQ(pencere.html, acik);
}

// Whatever breaks a full load, the script on air stays byte for byte, the
// operator reads the cause, the log has it, and the queue loads once mended.
TEST_F(InewsStudioTest, AFailedLoadLeavesTheOpenScriptAsItWas)
{
    struct Durum {
        const char *ad;
        std::function<void(SahteFtp &)> boz;
        const char *neden;      // part of the message
        bool kismiGosterildi;   // the failure comes after the partial display
    };
    const std::vector<Durum> durumlar = {
        {"listing stalls", [](SahteFtp &f) { f.gecikmeMsn = 4000; }, "timed out", false},
        {"first transfer drops", [](SahteFtp &f) { f.kesikDosya(inewsKod(1)); }, "", false},
        {"third transfer drops", [](SahteFtp &f) { f.kesikDosya(inewsKod(3)); }, "", false},
        {"transfer after the partial display drops", [](SahteFtp &f) { f.kesikDosya(inewsKod(13)); }, "", true},
        {"listing without end", [](SahteFtp &f) { f.sonsuzListe = true; }, "more than", false},
        {"story past the size limit",
         [](SahteFtp &f) {
             f.hikaye("NEXT", inewsSatir(2, "STORY 2"), inewsKod(2), QByteArray(FtpAzamiBoyut + 1, 'x'));
         },
         "more than", false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        SahteFtp sunucu;
        inewsKuyruk(sunucu, "ON.AIR", 2);
        inewsKuyruk(sunucu, "NEXT", 14);
        Ayar.INews.Port = sunucu.port();
        SahtePencere p;
        TInewsStudio s(&p);
        s.INewsYonetim()->ZamanAsimiAta(1500);
        s.AkisListeInewsDblClick("ON.AIR");
        ASSERT_TRUE(bekle([&] { return !s.Yukleniyor(); }, 10000));
        ASSERT_TRUE(p.html.contains("Text 2"));
        p.html += "<p>typed by the operator</p>";
        const QString acik = p.html;
        const int yukleme = p.htmlYukleme, liste = p.listeGuncelle, saatli = p.saatli, serbest = p.serbest;

        d.boz(sunucu);
        s.AkisListeInewsDblClick("NEXT");
        ASSERT_TRUE(bekle([&] { return !s.Yukleniyor(); }, 20000));
        EXPECT_EQ(p.html, acik);
        EXPECT_EQ(p.serbest, serbest) << "the partial text and the text put back reach no engine";
        EXPECT_FALSE(p.tutuluyor);
        if (!d.kismiGosterildi) {
            EXPECT_EQ(p.htmlYukleme, yukleme) << "the editor was never touched";
            EXPECT_EQ(p.listeGuncelle, liste);
            EXPECT_EQ(p.saatli, saatli) << "nothing that would update the engine";
        }
        EXPECT_EQ(p.akis.Tur, TAkisTur::atInews);
        ASSERT_EQ(p.hatalar.size(), 1);
        EXPECT_TRUE(p.hatalar.first().contains(d.neden, Qt::CaseInsensitive)) << p.hatalar.first().toStdString();
        EXPECT_NE(p.hatalar.first(), "Not connected.");
        EXPECT_TRUE(gunluk.metin().contains(p.hatalar.first())) << gunluk.metin().toStdString();

        // Mended, the same queue loads in full: nothing of the failed try is kept.
        sunucu.gecikmeMsn = 0;
        sunucu.kesikDosya(QString());
        sunucu.sonsuzListe = false;
        inewsKuyruk(sunucu, "NEXT", 14);
        p.hatalar.clear();
        s.AkisListeInewsDblClick("NEXT");
        ASSERT_TRUE(bekle([&] { return !s.Yukleniyor(); }, 10000));
        EXPECT_TRUE(p.hatalar.isEmpty());
        EXPECT_EQ(p.html.count("<h1"), 14);
        EXPECT_EQ(p.baslik, "NEXT");
        s.Kapat();
    }
}

TEST_F(InewsStudioTest, ALoginFailureIsLogged)
{
    Ayar.INews.Parola = "wrong";
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_TRUE(gunluk.metin().contains("530 Login incorrect.")) << gunluk.metin().toStdString();
    EXPECT_FALSE(gunluk.metin().contains("wrong"));
}

TEST_F(InewsStudioTest, SlowServerLeavesTheUiFreeAndEscapeCancels)
{
    inewsKuyruk(ftp, "Q", 30);
    ftp.gecikmeMsn = 40;
    int tik = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start(10);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(bekle([&] { return pencere.durumlar.contains("FTP Receiving: 3 / 30"); }));
    EXPECT_TRUE(studio->Yukleniyor());
    EXPECT_GE(tik, 5) << "timers ran while the stories downloaded";
    studio->INewsYuklemeIptal();
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.durumlar.last(), "FTP receiving aborted by user!");
    const int n = studio->INewsYonetim()->Dosyalar().size();
    EXPECT_GE(n, 4);
    EXPECT_LT(n, 30);
    EXPECT_EQ(pencere.html.count("<h1"), n);
}

// The operator opens a file (or a MOS rundown) while a queue still arrives:
// what the queue brings afterwards, partial or whole, stays out of the editor.
TEST_F(InewsStudioTest, ALoadLeftForAnotherSourceChangesTheEditorNoMore)
{
    inewsKuyruk(ftp, "Q", 30);
    ftp.gecikmeMsn = 40;
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(bekle([&] { return pencere.html.contains("Story 11"); }));
    ASSERT_TRUE(pencere.tutuluyor);
    studio->YuklemeleriBirak();
    EXPECT_FALSE(pencere.tutuluyor) << "the file's updates reach the engine";
    pencere.html = "<body>opened file</body>";
    pencere.tur = TAkisTur::atDosya;
    const int yukleme = pencere.htmlYukleme;
    ftp.gecikmeMsn = 0;
    ASSERT_TRUE(yuklemeBekle());
    QCoreApplication::processEvents();
    EXPECT_EQ(pencere.htmlYukleme, yukleme);
    EXPECT_EQ(pencere.html, "<body>opened file</body>");
    EXPECT_EQ(pencere.tur, TAkisTur::atDosya);

    // The next load is the operator's again.
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_TRUE(pencere.html.contains("Story 30"));
    EXPECT_EQ(pencere.tur, TAkisTur::atInews);
}

TEST_F(InewsStudioTest, AutoUpdateFollowsTheServer)
{
    // Not an iNews source: released at once, nothing started.
    pencere.tur = TAkisTur::atMos;
    studio->AkisListeGuncelleFtpClick(true);
    EXPECT_TRUE(pencere.ftpBirakildi);
    EXPECT_EQ(studio->INewsYukleyici(), nullptr);
    EXPECT_FALSE(pencere.panel);

    inewsKuyruk(ftp, "Q", 2);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    studio->AkisListeGuncelleFtpClick(true);
    ASSERT_NE(studio->INewsYukleyici(), nullptr);
    EXPECT_TRUE(pencere.otoGorunum);
    EXPECT_TRUE(pencere.panel);

    const int degisim = pencere.degisim;
    ftp.hikaye("Q", inewsSatir(3, "ADDED"), inewsKod(3), inewsHikaye("Added", "<p>added</p>"));
    ASSERT_TRUE(bekle([&] { return pencere.html.contains("added"); }));
    EXPECT_FALSE(pencere.konumKorundu) << "the caret is not kept on such a reload";
    EXPECT_EQ(pencere.degisim, degisim + 1);
    ftp.hikayeSil("Q", inewsKod(1));
    ASSERT_TRUE(bekle([&] { return !pencere.html.contains("Text 1"); }));

    // Switched off: a pass still running must not overwrite what comes next.
    ftp.gecikmeMsn = 300;
    QPointer<TInewsYukleyici> eski = studio->INewsYukleyici();
    ftp.komutlariSil();
    ASSERT_TRUE(bekle([&] { return ftp.sayi("LIST -l") > 0; })) << "a pass is running";
    // The server answers the listing after its delay, with the new story in it.
    ftp.hikaye("Q", inewsSatir(4, "LATE"), inewsKod(4), inewsHikaye("Late", "<p>late</p>"));
    studio->AkisListeGuncelleFtpClick(false);
    EXPECT_EQ(studio->INewsYukleyici(), nullptr);
    EXPECT_FALSE(pencere.panel);
    EXPECT_FALSE(pencere.otoGorunum);
    pencere.html = "<body>opened file</body>";
    ASSERT_TRUE(bekle([&] { return eski.isNull(); })) << "the thread ends after its pass";
    EXPECT_EQ(ftp.sayi("RETR " + inewsKod(4)), 1) << "the pass did find the new story";
    QCoreApplication::processEvents();
    EXPECT_EQ(pencere.html, "<body>opened file</body>");
}

// A queue that loads takes the editor from a MOS rundown: the rundown's banner
// goes with it (hiding it clears the MOS source), unless this queue's own auto
// update runs, whose banner it is then.
TEST_F(InewsStudioTest, AQueueLoadedAfterAMosRundownTakesItsBannerAway)
{
    inewsKuyruk(ftp, "Q", 2);
    pencere.tur = TAkisTur::atMos;
    pencere.panel = true;
    // A load that fails leaves the source it found.
    studio->AkisListeInewsDblClick("MISSING");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.tur, TAkisTur::atMos);
    EXPECT_TRUE(pencere.panel);

    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.tur, TAkisTur::atInews);
    EXPECT_FALSE(pencere.panel);

    // With the auto update on, a MOS rundown chosen, then the queue again (the hot key).
    studio->AkisListeGuncelleFtpClick(true);
    ASSERT_NE(studio->INewsYukleyici(), nullptr);
    pencere.tur = TAkisTur::atMos;
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.tur, TAkisTur::atInews);
    EXPECT_TRUE(pencere.panel);
}

TEST_F(InewsStudioTest, AFailedPassEndsTheThreadQuietly)
{
    inewsKuyruk(ftp, "Q", 2);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    const QString html = pencere.html;
    studio->AkisListeGuncelleFtpClick(true);
    TInewsYukleyici *ilk = studio->INewsYukleyici();
    ASSERT_NE(ilk, nullptr);
    ftp.kesikDosya(inewsKod(5));
    ftp.hikaye("Q", inewsSatir(5, "BROKEN"), inewsKod(5), inewsHikaye("Broken", "<p>broken</p>"));
    ASSERT_TRUE(bekle([&] { return ilk->isFinished(); }));
    EXPECT_EQ(pencere.html, html);
    EXPECT_TRUE(pencere.hatalar.isEmpty());
    // The window says why and the button no longer looks pressed.
    ASSERT_TRUE(bekle([&] { return pencere.ftpBirakildi; }));
    EXPECT_FALSE(pencere.otoGorunum);
    EXPECT_FALSE(pencere.panel);
    ASSERT_FALSE(pencere.durumlar.isEmpty());
    EXPECT_TRUE(pencere.durumlar.last().startsWith("FTP auto update stopped: "))
        << pencere.durumlar.last().toStdString();
    // Switching on again starts a new thread.
    studio->AkisListeGuncelleFtpClick(false);
    pencere.tur = TAkisTur::atInews;
    studio->AkisListeGuncelleFtpClick(true);
    ASSERT_NE(studio->INewsYukleyici(), nullptr);
    EXPECT_FALSE(studio->INewsYukleyici()->isFinished());
}

TEST_F(InewsStudioTest, CloseDuringAPassAndDuringALoad)
{
    inewsKuyruk(ftp, "Q", 3);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    studio->AkisListeGuncelleFtpClick(true);
    ftp.gecikmeMsn = 400;
    ftp.hikaye("Q", inewsSatir(9, "NEW"), inewsKod(9), inewsHikaye("New", "<p>new</p>"));
    ASSERT_TRUE(bekle([&] { return ftp.sayi("LIST -l") >= 2; }));
    // A load asked for while a pass runs waits for the pass.
    studio->AkisListeInewsDblClick("Q");
    studio->Kapat();
    EXPECT_FALSE(studio->Yukleniyor());
    studio.reset();
}

TEST_F(InewsStudioTest, DisconnectingDuringALoadNeverWaitsForIt)
{
    inewsKuyruk(ftp, "Q", 30);
    ftp.gecikmeMsn = 40;
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("RETR") >= 3; }));
    // The settings' Apply: the load holds the client for its whole length.
    studio->BaglantiKes();
    EXPECT_LT(ftp.sayi("RETR"), 30) << "the caller waited for the load to end";
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_EQ(pencere.html.count("<h1"), 30);   // the load itself ran to its end
    EXPECT_TRUE(bekle([&] { return !studio->INewsYonetim()->Aktif(); }, 10000));

    // The next load connects again with the settings as they are now.
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    EXPECT_TRUE(studio->INewsYonetim()->Aktif());
    EXPECT_TRUE(pencere.hatalar.isEmpty()) << pencere.hatalar.join("\n").toStdString();
}

// The connection dropped under a running auto update — by the settings'
// disconnect, which waits for a load, or by a load that failed — is taken up
// again: the queue last loaded goes on following the server.
TEST_F(InewsStudioTest, TheAutoUpdateGoesOnAfterADisconnectDuringALoadAndAfterAFailedLoad)
{
    inewsKuyruk(ftp, "Q", 2);
    inewsKuyruk(ftp, "R", 20);
    inewsKuyruk(ftp, "S", 3);
    ftp.hikaye("S", inewsSatir(99, "BROKEN"), inewsKod(99), inewsHikaye("Broken", "<p>broken</p>"));
    ftp.kesikDosya(inewsKod(99));   // S's last story breaks its load
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(yuklemeBekle());
    studio->AkisListeGuncelleFtpClick(true);
    ASSERT_NE(studio->INewsYukleyici(), nullptr);

    // The hot key loads R while the auto update runs; Apply comes mid-load.
    ftp.gecikmeMsn = 40;
    studio->AkisListeInewsDblClick("R");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("RETR") >= 5; }));
    const int girisler = ftp.sayi("USER");
    studio->BaglantiKes();
    ASSERT_TRUE(yuklemeBekle());
    ftp.gecikmeMsn = 0;
    ftp.hikaye("R", inewsSatir(30, "AFTER APPLY"), inewsKod(30), inewsHikaye("After apply", "<p>after apply</p>"));
    EXPECT_TRUE(bekle([&] { return pencere.html.contains("after apply"); }, 10000)) << pencere.html.toStdString();
    EXPECT_GT(ftp.sayi("USER"), girisler) << "connected again";

    // A failed load of S drops the connection and its half list.
    pencere.hatalar.clear();
    studio->AkisListeInewsDblClick("S");
    ASSERT_TRUE(bekle([&] { return !studio->Yukleniyor() && !pencere.hatalar.isEmpty(); }, 10000));
    ftp.hikaye("R", inewsSatir(31, "AFTER FAILURE"), inewsKod(31),
               inewsHikaye("After failure", "<p>after failure</p>"));
    EXPECT_TRUE(bekle([&] { return pencere.html.contains("after failure"); }, 10000)) << pencere.html.toStdString();
    EXPECT_EQ(pencere.html.count("<h1"), 22) << "the whole of R, none of S";
    EXPECT_FALSE(pencere.ftpBirakildi);
    EXPECT_FALSE(studio->INewsYukleyici()->isFinished());
}

// Qt paints and converts images on its shared thread pool, which is as large
// as the machine has cores: a stalled transfer, and the disconnect queued
// behind it, must not hold that pool, or the window freezes on a 2-core PC.
TEST_F(InewsStudioTest, AStalledLoadAndItsDisconnectLeaveTheSharedThreadPoolFree)
{
    QThreadPool *ortak = QThreadPool::globalInstance();
    const int onceki = ortak->maxThreadCount();
    ortak->setMaxThreadCount(2);
    studio->INewsYonetim()->ZamanAsimiAta(6000);   // the stall outlasts the check below
    inewsKuyruk(ftp, "Q", 3);
    ftp.duranDosya(inewsKod(2));
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("RETR") >= 2; }));
    studio->BaglantiKes();
    QFuture<int> is = QtConcurrent::run(ortak, [] { return 7; });
    EXPECT_TRUE(bekle([&] { return is.isFinished(); }, 2000)) << "the shared pool waited for the stalled load";
    studio->INewsYuklemeIptal();   // a stalled read ends only with its time-out
    EXPECT_TRUE(bekle([&] { return !studio->Yukleniyor(); }, 20000));
    is.waitForFinished();
    ortak->setMaxThreadCount(onceki);
}

TEST_F(InewsStudioTest, AClientClosedWhileThePartialViewReadsTheEditorShowsNothingAfterwards)
{
    // The editor's read waits in a loop of its own, where the window may close.
    struct OkurkenPencere : SahtePencere {
        mutable std::function<void()> okurken;
        QString EditorHtmlGetir() const override
        {
            if (auto is = std::exchange(okurken, nullptr))
                is();
            return html;
        }
    };
    for (const bool serbest : {false, true}) {
        SCOPED_TRACE(serbest ? "freed" : "closed");
        const QString kuyruk = serbest ? "FREED" : "CLOSED";
        inewsKuyruk(ftp, kuyruk, 12);   // shown in part after the 11th story
        OkurkenPencere p;
        p.html = "<body>operator</body>";
        auto s = std::make_unique<TInewsStudio>(&p);
        s->INewsYonetim()->ZamanAsimiAta(1500);
        bool okundu = false;
        p.okurken = [&] {
            okundu = true;
            if (serbest)
                s.reset();
            else
                s->Kapat();
        };
        s->AkisListeInewsDblClick(kuyruk);
        ASSERT_TRUE(bekle([&] { return okundu; }, 10000));
        dinlen(100);
        EXPECT_EQ(p.htmlYukleme, 0);
        EXPECT_EQ(p.html, "<body>operator</body>");
        EXPECT_EQ(p.listeGuncelle, 0);
        s.reset();
    }
}

TEST_F(InewsStudioTest, ResultsArrivingInsideTheEditorsFlushAreShownAfterItInOrder)
{
    // Someone else's flush (a save, say) holds the editor while the load ends.
    struct BekleyenPencere : SahtePencere {
        bool bekliyor = true;
        std::vector<std::function<void()>> sonralar;
        bool EditorBekliyor() const override { return bekliyor || !sonralar.empty(); }
        void EditorSonra(std::function<void()> is) override { sonralar.push_back(std::move(is)); }
    };
    inewsKuyruk(ftp, "Q", 12);   // a partial view after the 11th story, then the whole queue
    BekleyenPencere p;
    p.html = "<body>operator</body>";
    studio = std::make_unique<TInewsStudio>(&p);
    studio->AkisListeInewsDblClick("Q");
    ASSERT_TRUE(bekle([&] { return p.sonralar.size() == 2; }, 10000));
    dinlen(100);
    EXPECT_EQ(p.htmlYukleme, 0);
    EXPECT_EQ(p.html, "<body>operator</body>");
    EXPECT_TRUE(studio->Yukleniyor()) << "not over until the editor shows it";

    p.bekliyor = false;
    while (!p.sonralar.empty()) {
        auto is = std::move(p.sonralar.front());
        p.sonralar.erase(p.sonralar.begin());
        is();
    }
    EXPECT_FALSE(studio->Yukleniyor());
    EXPECT_EQ(p.htmlYukleme, 2);
    EXPECT_EQ(p.html.count("<h1"), 12) << "the partial view came first, the whole queue last";
    EXPECT_EQ(p.tur, TAkisTur::atInews);
    EXPECT_TRUE(p.hatalar.isEmpty());
    studio.reset();
}
