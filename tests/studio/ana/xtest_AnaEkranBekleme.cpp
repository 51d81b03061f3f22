// The main window while it waits (a question, an import, the editor reading
// its page): outside work that arrives meanwhile — a second start's file, a
// newsroom message — waits its turn or finds nothing freed under it.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "platform/PencereUcu.h"
#include "studio/ayar/AyarEkran.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/dosya/OfisDonusturucu.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"

#include "newsroom/InewsOrtak.h"
#include "support/Bekle.h"
#include "support/DiyalogIsle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"
#include "support/SahteNcs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <future>
#include <utility>
#include <unistd.h>

namespace {

quint16 bosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Questions and messages that stay open, as an operator leaves them, while
// the test does its outside work; then answered.
class AcikMesaj : public SahteMesaj {
public:
    std::function<void()> acikken;   // run once, with the box open
    bool ilerlemeGorundu = false;    // a progress box showed while a message was open
    QWidget *pencere = nullptr;

    void Bilgi(QWidget *w, const QString &metin) override
    {
        SahteMesaj::Bilgi(w, metin);
        acik();
    }
    TMesajCevap Sor(QWidget *w, const QString &metin, bool vazgecli) override
    {
        const TMesajCevap c = SahteMesaj::Sor(w, metin, vazgecli);
        acik();
        return c;
    }

private:
    void acik()
    {
        if (auto is = std::exchange(acikken, nullptr))
            is();
        // Longer than the progress box's delayed show.
        QDeadlineTimer son(800);
        bekle([&] {
            if (pencere)
                for (auto *d : pencere->findChildren<QProgressDialog *>())
                    ilerlemeGorundu |= d->isVisible();
            return son.hasExpired();
        });
    }
};

QString roCreate(const QString &ro, const QStringList &kodlar)
{
    QString s = "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>7</messageID><roCreate><roID>" + ro
                + "</roID><roSlug>Slug " + ro + "</roSlug>";
    for (const QString &k : kodlar)
        s += "<story><storyID>" + k + "</storyID><storySlug>Title " + k + "</storySlug><storyNum>" + k
             + "</storyNum><item><itemID>1</itemID></item></story>";
    return s + "</roCreate></mos>";
}

QString roDelete(const QString &ro)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>8</messageID><roDelete><roID>" + ro
           + "</roID></roDelete></mos>";
}

QString roStorySend(const QString &ro, const QString &kod, const QString &metin)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>9</messageID><roStorySend><roID>" + ro
           + "</roID><storyID>" + kod + "</storyID><storySlug>Title " + kod + "</storySlug><storyBody><p>" + metin
           + "</p></storyBody></roStorySend></mos>";
}

// A second start's hand-over, sent as the second program sends it.
std::future<bool> devret(const QString &yol)
{
    return std::async(std::launch::async, [yol] {
        QByteArray veri(reinterpret_cast<const char *>(yol.utf16()), (yol.size() + 1) * 2);
        return platform::PencereUcu::veriGonder("FMTAnaEkran", 0, veri);
    });
}

bool bitti(std::future<bool> &f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

class AnaEkranBeklemeXTest : public AnaEkranTest {
protected:
    AcikMesaj *acik = nullptr;   // the fixture's message service
    quint16 alt = 0, ust = 0;

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        mesaj.reset();   // one service at a time
        auto m = std::make_unique<AcikMesaj>();
        acik = m.get();
        mesaj = std::move(m);
        alt = bosPort();
        do
            ust = bosPort();
        while (ust == alt);
        ayar = QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=1\n[Mos]\nPortLower=%1\nPortUpper=%2\n")
                   .arg(alt)
                   .arg(ust)
                   .toLatin1();
        ac();
        acik->pencere = ekran.get();
    }
    void TearDown() override
    {
        TOfisDonusturucu::ProgramAyarla(QString());
        AnaEkranTest::TearDown();
    }
    // The operator's document with unsaved changes.
    void degismisBelge()
    {
        ekran->Editor()->HtmlYukle("<h1 id=\"own0story01\">Own</h1><p>text</p>");
        ekran->Editor()->DegistiAyarla(true);
    }
};

}   // namespace

TEST_F(AnaEkranBeklemeXTest, AFailedImportShowsItsMessageWithNoProgressBoxOverIt)
{
    Yaz(ev->yol("binary.txt"), QByteArray("text\0\x01\x02 more", 13));
    Yaz(ev->yol("empty.docx"), "");
    Yaz(ev->yol("locked.txt"), "secret");
    QFile::setPermissions(ev->yol("locked.txt"), QFile::Permissions());
    QStringList dosyalar = {"binary.txt", "empty.docx"};
    if (geteuid() != 0)   // the super-user reads it anyway
        dosyalar << "locked.txt";
    for (const QString &d : dosyalar) {
        SCOPED_TRACE(d.toStdString());
        mesaj->bilgiler.clear();
        acik->ilerlemeGorundu = false;
        EXPECT_FALSE(ekran->EditorDosyaAc(ev->yol(d)));
        EXPECT_EQ(mesaj->bilgiler.size(), 1);
        EXPECT_FALSE(acik->ilerlemeGorundu);
    }
}

TEST_F(AnaEkranBeklemeXTest, AFileHandedOverWhileTheWindowWaitsOpensAfterwards)
{
    Yaz(ev->yol("handed.pravio"), "<h1 id=\"handed0story1\">Handed over</h1>");
    Yaz(ev->yol("mine.pravio"), "<h1 id=\"mine0story01\">Mine</h1>");
    const QString cevirici = ev->yol("slow-office");
    Yaz(cevirici, "#!/bin/sh\nsleep 300 &\nwait\n");
    QFile::setPermissions(cevirici, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Yaz(ev->yol("news.docx"), "PK\x03\x04 a word document");

    // During the save question of the operator's own "Open": the operator's
    // file first, then the handed one (whose own question is answered No).
    {
        degismisBelge();
        std::future<bool> g;
        mesaj->cevaplar = {TMesajCevap::Hayir, TMesajCevap::Hayir};
        mesaj->acYolu = ev->yol("mine.pravio");
        acik->acikken = [&] {
            g = devret(ev->yol("handed.pravio"));
            QDeadlineTimer son(300);
            bekle([&] { return son.hasExpired(); });
            EXPECT_FALSE(bitti(g)) << "taken while the question was still open";
        };
        ekran->MenuDosyaAcClick();
        EXPECT_EQ(ekran->EditorDosya(), ev->yol("mine.pravio"));
        ASSERT_TRUE(bekle([&] { return g.valid() && bitti(g); }, 20000));
        EXPECT_TRUE(g.get());
        EXPECT_EQ(ekran->EditorDosya(), ev->yol("handed.pravio"));
        EXPECT_TRUE(ekran->Editor()->Html().contains("Handed over"));
    }
    // During an import: it waits for the import, then opens.
    {
        TOfisDonusturucu::ProgramAyarla(cevirici);
        ekran->Editor()->DegistiAyarla(false);
        std::future<bool> g;
        QTimer is;
        is.setInterval(20);
        QObject::connect(&is, &QTimer::timeout, [&] {
            auto *d = ekran->findChild<QProgressDialog *>("IceAktarmaIlerleme");
            if (!d || !d->isVisible())
                return;
            if (!g.valid()) {
                g = devret(ev->yol("mine.pravio"));
                return;
            }
            QDeadlineTimer son(300);
            bekle([&] { return son.hasExpired(); });
            EXPECT_FALSE(bitti(g)) << "handled inside the import";
            is.stop();
            d->findChild<QPushButton *>()->click();
        });
        is.start();
        EXPECT_FALSE(ekran->EditorDosyaAc(ev->yol("news.docx")));   // cancelled
        ASSERT_TRUE(bekle([&] { return g.valid() && bitti(g); }, 20000));
        EXPECT_TRUE(g.get());
        EXPECT_EQ(ekran->EditorDosya(), ev->yol("mine.pravio"));
    }
}

TEST_F(AnaEkranBeklemeXTest, NewsroomMessagesDuringTheWindowsWaitsFreeNothingUnderIt)
{
    ASSERT_TRUE(ekran->MosYonetim()->SunucuAktif()) << ekran->MosYonetim()->SonHata().toStdString();
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    for (const char *ro : {"A", "B", "C"})
        ASSERT_TRUE(ncs.gonder(roCreate(ro, {QString(ro) + "001", QString(ro) + "002"})));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 3; }));
    ASSERT_TRUE(bekle([&] { return ekran->MosYonetim()->BekleyenTeslimSayisi() == 0; }));
    TMosAkisIsle *mos = ekran->MosAkis();

    // roDelete of the rundown being loaded, held until the build reads the
    // editor: the UI thread does not run, so the hand-off waits for the
    // build's first wait.
    ASSERT_TRUE(ncs.gonder(roDelete("B")));
    QDeadlineTimer son(10000 * beklemeCarpan());
    while (ekran->MosYonetim()->BekleyenTeslimSayisi() == 0 && !son.hasExpired())
        QThread::msleep(5);
    ASSERT_EQ(ekran->MosYonetim()->BekleyenTeslimSayisi(), 1);
    mos->AkisListeMosDblClick(1);
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 2; }));
    EXPECT_EQ(mos->MosAkisBul("B"), -1);
    EXPECT_EQ(mos->AkisAktifKaynak(), nullptr);
    EXPECT_EQ(ekran->AkisListeMos->item(0)->text(), "Slug A");
    EXPECT_EQ(ekran->AkisListeMos->item(1)->text(), "Slug C");

    // roDelete of another rundown while the delete question is open: the one
    // asked about goes.
    mesaj->cevaplar = {TMesajCevap::Evet};
    acik->acikken = [&] {
        ASSERT_TRUE(ncs.gonder(roDelete("A")));
        bekle([&] { return ekran->AkisListeMos->count() == 1; });
    };
    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaMos);
    ekran->AkisListeMos->setCurrentRow(1);
    ekran->AkisListeOgeSilClick();
    EXPECT_EQ(ekran->AkisListeMos->count(), 0);
    EXPECT_EQ(mos->AkisSayisi(), 0);
    ASSERT_TRUE(ncs.gonder(roCreate("D", {"D001"})));
    EXPECT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
}

TEST_F(AnaEkranBeklemeXTest, WorkArrivingInsideTheEditorsFlushWaitsForTheReaderToFinish)
{
    // An engine asked for its script, and an iNews load held on its last story.
    SahteMotor motor;
    ekran->IstemciYonetim()->Baglan("127.0.0.1", motor.port());
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor.bagliMi(); }));
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineIcerikGetirClick();
    ASSERT_TRUE(motor.satirBekle("ICERIK GETIR"));
    SahteFtp ftp;
    inewsKuyruk(ftp, "SHOW.Q", 3);
    ftp.duranDosya(inewsKod(3));
    inewsSunucu(ftp);
    ekran->INews()->AkisListeInewsDblClick("SHOW.Q");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("RETR") >= 3; }, 10000));
    ASSERT_TRUE(ekran->INews()->Yukleniyor());

    // The operator saves while the engine's script and a partial queue come in.
    Yaz(ev->yol("own.pravio"), "<h1 id=\"own0story01\">Own</h1><p>text</p>");
    ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("own.pravio")));
    ekran->Editor()->DegistiAyarla(true);
    // The flush waits for the page only once the page shows the document.
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    const QByteArray yanit = "<pravio komut=\"ICERIK\" param=\"YAZI\">"
                             + QByteArray("<h1 id=\"e\">From engine</h1><p>e</p>").toBase64() + "</pravio>\r\n";
    bool teslim = false;
    const auto baglanti = QObject::connect(ekran->Editor(), &TBetikEditor::BosaltmaBasladi, [&] {
        if (std::exchange(teslim, true))
            return;
        // The page answers late, so both are delivered inside this flush.
        ekran->Editor()->Gorunum()->page()->runJavaScript("for (const t = Date.now(); Date.now() - t < 400;) {}");
        TInewsStudio *inews = ekran->INews();
        QMetaObject::invokeMethod(
            inews, [inews] { inews->INews_OnAkisYukleniyor("<h1 id=\"\">Partial</h1><p>p</p>"); },
            Qt::QueuedConnection);
        motor.gonder(yanit);
    });
    ASSERT_TRUE(ekran->MenuDosyaKaydetClick());
    QObject::disconnect(baglanti);
    ASSERT_TRUE(teslim);
    const QByteArray kayit = Oku(ev->yol("own.pravio"));
    EXPECT_TRUE(kayit.contains("Own")) << kayit.toStdString();
    EXPECT_FALSE(kayit.contains("Partial"));
    EXPECT_FALSE(kayit.contains("From engine"));
    EXPECT_FALSE(ekran->Editor()->Degisti()) << "marked saved: the document saved is the one shown";

    // Afterwards, in the order they came.
    EXPECT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("From engine"); }));
    EXPECT_FALSE(ekran->Editor()->Html().contains("Partial"));
    ekran->INews()->INewsYuklemeIptal();
    EXPECT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor(); }, 15000));
}

// Update and Jump to cursor clicked while a save waits for the page: each
// asks again after the save whether the editor still waits, and each goes to
// the engine once, in the order clicked, with the text saved.
TEST_F(AnaEkranBeklemeXTest, UpdateAndJumpClickedDuringASaveGoOnceEachAfterIt)
{
    SahteMotor motor;
    ekran->IstemciYonetim()->Baglan("127.0.0.1", motor.port());
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor.bagliMi(); }));
    Yaz(ev->yol("own.pravio"), "<h1 id=\"own0story01\">Own</h1><p>text</p>");
    ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("own.pravio")));
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    // Clicked in the flush's first second, and while its progress box shows.
    const struct {
        const char *ad;
        int mesgul, tikla;   // ms the page stays busy; ms into the flush of the clicks
    } vakalar[] = {{"in its first second", 400, 0}, {"while its box shows", 2200, 1500}};
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        ekran->Editor()->DegistiAyarla(true);
        const qsizetype once = motor.satirlar().size();
        bool tiklandi = false, kutuAcik = false;
        const auto baglanti = QObject::connect(ekran->Editor(), &TBetikEditor::BosaltmaBasladi, [&] {
            if (std::exchange(tiklandi, true))
                return;
            ekran->Editor()->Gorunum()->page()->runJavaScript(
                QStringLiteral("for (const t = Date.now(); Date.now() - t < %1;) {}").arg(v.mesgul));
            QTimer::singleShot(v.tikla, ekran.get(), [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    kutuAcik = kutuAcik || (w->objectName() == "EditorBekleDlg" && w->isVisible());
                ekran->PromptGuncelle->click();
                ekran->PrompterHabereGit->click();
            });
        });
        ASSERT_TRUE(ekran->MenuDosyaKaydetClick());
        QObject::disconnect(baglanti);
        ASSERT_TRUE(tiklandi);
        EXPECT_EQ(kutuAcik, v.tikla > 1000);
        ASSERT_TRUE(bekle([&] { return motor.satirlar().mid(once).join('\n').contains("GIT IMLEC"); }))
            << motor.satirlar().mid(once).join('\n').left(3000).toStdString();
        dinlen(300);
        QStringList sira;
        for (const QByteArray &s : motor.satirlar().mid(once))
            if (s.startsWith("ICERIK YAZI ") || s.startsWith("GIT IMLEC"))
                sira << (s.startsWith("ICERIK") ? "script" : "jump");
        EXPECT_EQ(sira.join(','), "script,script,jump");
        EXPECT_TRUE(Oku(ev->yol("own.pravio")).contains("Own"));
    }
}

TEST_F(AnaEkranBeklemeXTest, AFileHandedOverWhileTheSettingsAreOpenOpensAfterThem)
{
    Yaz(ev->yol("handed.pravio"), "<h1 id=\"handed0story1\">Handed over</h1>");
    std::future<bool> g;
    ASSERT_TRUE(DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(0); },
                                        [&](TAyarEkran *d) {
                                            g = devret(ev->yol("handed.pravio"));
                                            dinlen(500);
                                            EXPECT_FALSE(bitti(g)) << "taken while the settings were open";
                                            EXPECT_NE(ekran->EditorDosya(), ev->yol("handed.pravio"));
                                            d->reject();
                                        }));
    ASSERT_TRUE(bekle([&] { return bitti(g); }, 20000));
    EXPECT_TRUE(g.get());
    EXPECT_EQ(ekran->EditorDosya(), ev->yol("handed.pravio"));
}

TEST_F(AnaEkranBeklemeXTest, ApplyDuringALongInewsLoadLeavesTheWindowRunning)
{
    SahteFtp ftp;
    inewsKuyruk(ftp, "LONG.Q", 30);
    ftp.duranDosya(inewsKod(30));   // the load lasts until it is stopped
    inewsSunucu(ftp);
    // ... and its stall must not time out before Apply on a loaded machine
    // (cancelling it below waits for that time-out too).
    ekran->INews()->INewsYonetim()->ZamanAsimiAta(8000 * beklemeCarpan());
    ekran->INews()->AkisListeInewsDblClick("LONG.Q");
    ASSERT_TRUE(bekle([&] { return ftp.sayi("RETR") >= 30; }, 20000));
    ASSERT_TRUE(ekran->INews()->Yukleniyor());

    int tik = 0;
    QTimer saat;
    saat.setInterval(10);
    QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start();
    bool uygulandi = false, yukleniyordu = false, tikladi = false;
    DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(0); },
                            [&](TAyarEkran *d) {
                                auto *uygula = d->findChild<QPushButton *>("KomutUygula");
                                ASSERT_TRUE(uygula);
                                uygula->click();
                                // Back from Apply with the load still running, and the
                                // window's loop goes on: its timers fire.
                                uygulandi = true;
                                yukleniyordu = ekran->INews()->Yukleniyor();
                                const int once = tik;
                                tikladi = bekle([&] { return tik > once + 5; });
                                yukleniyordu = yukleniyordu && ekran->INews()->Yukleniyor();
                                d->reject();
                            });
    ASSERT_TRUE(uygulandi);
    EXPECT_TRUE(yukleniyordu) << "Apply waited for the load";
    EXPECT_TRUE(tikladi);
    ekran->INews()->INewsYuklemeIptal();
    EXPECT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor(); }, 15000));
    EXPECT_TRUE(bekle([&] { return !ekran->INews()->INewsYonetim()->Aktif(); }, 15000))
        << "disconnected once the load let go";
}

// Each kind of running-order message during each question or dialog the
// window waits in: once the wait is over the panel and the rundowns agree,
// and the active rundown is one that still exists.
TEST_F(AnaEkranBeklemeXTest, RunningOrderMessagesDuringEachWaitLeaveTheRundownsConsistent)
{
    ASSERT_TRUE(ekran->MosYonetim()->SunucuAktif()) << ekran->MosYonetim()->SonHata().toStdString();
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    TMosAkisIsle *mos = ekran->MosAkis();
    const struct {
        const char *ad;
        QString mesaj;
        QStringList kalanlar;   // the rundowns afterwards
    } isler[] = {
        {"roCreate", roCreate("N", {"N001"}), {"A", "B", "N"}},
        {"roStorySend", roStorySend("A", "A001", "Sent text"), {"A", "B"}},
        {"roDelete", roDelete("A"), {"B"}},
    };
    // Each wait runs Is while it is open, then ends as the operator ends it.
    const std::function<void(const std::function<void()> &)> beklemeler[] = {
        [&](const std::function<void()> &is) {   // "Save changes?" of File > New, answered No
            degismisBelge();
            mesaj->cevaplar = {TMesajCevap::Hayir};
            acik->acikken = is;
            ekran->MenuDosyaYeniClick();
        },
        [&](const std::function<void()> &is) {   // the delete question for B, answered No
            mesaj->cevaplar = {TMesajCevap::Hayir};
            acik->acikken = is;
            ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaMos);
            ekran->AkisListeMos->setCurrentRow(mos->MosAkisBul("B"));
            ekran->AkisListeOgeSilClick();
        },
        [&](const std::function<void()> &is) {   // the settings dialog, cancelled
            EXPECT_TRUE(DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(0); },
                                                [&](TAyarEkran *d) {
                                                    is();
                                                    d->reject();
                                                }));
        },
    };
    const char *const beklemeAdlari[] = {"save question", "delete question", "settings"};
    for (int b = 0; b < 3; ++b)
        for (const auto &i : isler) {
            SCOPED_TRACE(std::string(beklemeAdlari[b]) + " / " + i.ad);
            // A and B in the panel, A in the editor.
            for (int k = mos->AkisSayisi() - 1; k >= 0; --k)
                ASSERT_TRUE(ncs.gonder(roDelete(mos->Akis(k)->AkisKod)));
            ASSERT_TRUE(bekle([&] { return mos->AkisSayisi() == 0; }));
            for (const char *ro : {"A", "B"})
                ASSERT_TRUE(ncs.gonder(roCreate(ro, {QString(ro) + "001", QString(ro) + "002"})));
            ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 2; }));
            mos->AkisListeMosDblClick(mos->MosAkisBul("A"));
            ASSERT_TRUE(bekle([&] { return mos->AkisAktifKaynak() == mos->Akis(mos->MosAkisBul("A")); }));

            bool geldi = false;
            beklemeler[b]([&] {
                geldi = ncs.gonder(i.mesaj);
                // Applied inside the wait or held for after it: either way the
                // server has handed it on.
                bekle([&] { return ekran->MosYonetim()->BekleyenTeslimSayisi() > 0; }, 500);
            });
            ASSERT_TRUE(geldi);
            EXPECT_TRUE(bekle([&] {
                if (mos->AkisSayisi() != i.kalanlar.size() || ekran->AkisListeMos->count() != i.kalanlar.size())
                    return false;
                for (const QString &ro : i.kalanlar)
                    if (mos->MosAkisBul(ro) < 0)
                        return false;
                return true;
            })) << mos->AkisSayisi()
                << " " << ekran->AkisListeMos->count();
            const TAkis *aktif = mos->AkisAktifKaynak();
            EXPECT_TRUE(!aktif || mos->MosAkisBul(aktif->AkisKod) >= 0);
            if (!i.kalanlar.contains("A"))
                EXPECT_EQ(aktif, nullptr);
            ekran->Editor()->DegistiAyarla(false);
        }
}
