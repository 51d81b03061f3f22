// One link per Prompt, Update or Connect, and only to this user's own local
// engine: a stand-in engine for each rule, then the real engine killed and
// prompted again and again.
#include "studio/ana/AnaEkranTest.h"

#include "platform/IsimliMutex.h"
#include "platform/PencereUcu.h"
#include "platform/SoketSahibi.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include "support/Program.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <csignal>

namespace {

const QString Betik = "<h1 id=\"first0story\">First</h1><p>One</p><h1 id=\"second0story\">Second</h1><p>Two</p>";

void kod(qint64 k) { platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", k); }

class AnaEkranTekBaglantiXTest : public AnaEkranTest {
protected:
    std::unique_ptr<platform::IsimliMutex> kilit;   // the engine "runs": no program is started

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        motorKur();
    }
    void ac(bool yerel)
    {
        if (yerel) {
            kilit = platform::IsimliMutex::olustur(QString::fromLatin1(Corvane::EngineMutexAdi));
            ASSERT_TRUE(kilit);
        }
        ayarYaz(motorAyari(port, yerel));
        ayarlariOku();
        olustur();
        ekran->YerelEngineBekleAralik = 20;
        ekran->IstemciYonetim()->YenidenBaglanAralik = 100;
        goster();
        ekran->Editor()->HtmlYukle(Betik);
        // the ids settle a moment after the load
        ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("first0story"); }));
    }
    void TearDown() override
    {
        if (ekran)
            ekran->Editor()->DegistiAyarla(false);
        ekran.reset();
        kilit.reset();
        AnaEkranTest::TearDown();
    }
    bool betikGeldi() const
    {
        for (const QByteArray &s : motor->satirlar())
            if (s.startsWith("ICERIK YAZI "))
                return true;
        return false;
    }
};

}   // namespace

// A "Prompt" waits for its engine; once the engine's ready notice has brought
// the script and the reset, nothing is pending: a later engine start
// (closed, then connected again) gets nothing it did not ask for.
TEST_F(AnaEkranTekBaglantiXTest, TheReadyNoticeFinishesAPromptAndLaterNoticesSendNothing)
{
    motor->sunucu.close();
    ac(true);
    ekran->IstemciYonetim()->YenidenBaglanAralik = 3600000;   // only the notice brings the link up
    kod(20);                                                  // nothing pending: nothing happens
    dinlen(300);
    EXPECT_FALSE(ekran->IstemciYonetim()->Bagli());
    EXPECT_FALSE(ekran->IstemciYonetim()->Baglaniyor());

    ekran->PromptVer->click();
    dinlen(300);
    motor = std::make_unique<SahteMotor>(port);
    kod(20);
    ASSERT_TRUE(motor->satirBekle("PROMPTER SIFIRLA ", 10000)) << motor->gelen.constData();
    EXPECT_TRUE(betikGeldi());
    EXPECT_EQ(motor->baglantiSayisi, 1);
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());

    // "Close Local Engine", then the operator's Connect to a new one.
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineKapat->click();
    ASSERT_TRUE(motor->satirBekle("PROGRAM KAPAT "));
    motor.reset();
    motor = std::make_unique<SahteMotor>(port);
    ASSERT_TRUE(motor->sunucu.isListening());
    ASSERT_TRUE(bekle([&] { return !ekran->IstemciYonetim()->Bagli(); }));
    ekran->EngineBaglan->click();
    if (!ekran->IstemciYonetim()->Bagli() && !ekran->IstemciYonetim()->Baglaniyor())
        ekran->EngineBaglan->click();   // a first click may only clear a stale mark
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }));
    kod(20);
    dinlen(500);
    EXPECT_FALSE(betikGeldi()) << motor->gelen.constData();
    EXPECT_FALSE(komutlar().contains("PROMPTER SIFIRLA "));
}

// "Update" and an automatic update switched on (a rundown's double-click)
// with the engine not listening yet: no box, and the update goes on the link
// that comes up.
TEST_F(AnaEkranTekBaglantiXTest, AnUpdateWithNoEngineGoesOnceTheEngineListens)
{
    struct Durum {
        const char *ad;
        bool yerel;
        std::function<void(TAnaEkran &)> yap;
    };
    const std::vector<Durum> durumlar = {
        {"Update, local engine", true, [](TAnaEkran &e) { e.PromptGuncelle->click(); }},
        {"automatic update on, local engine", true, [](TAnaEkran &e) { e.PromptOtoGuncelleAyarla(true); }},
        {"Update, remote engine", false, [](TAnaEkran &e) { e.PromptGuncelle->click(); }},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        motorKur();
        motor->sunucu.close();
        ac(d.yerel);
        d.yap(*ekran);
        dinlen(400);   // several retry intervals
        motor = std::make_unique<SahteMotor>(port);
        ASSERT_TRUE(motor->sunucu.isListening());
        EXPECT_TRUE(bekle([&] { return betikGeldi(); }, 10000)) << motor->gelen.constData();
        EXPECT_TRUE(motor->satirBekle("ICERIK UYGULA "));
        EXPECT_FALSE(komutlar().contains("PROMPTER SIFIRLA "));
        EXPECT_EQ(motor->baglantiSayisi, 1);
        // A remote engine's failed connect is said, and unsaid once the link is up.
        EXPECT_EQ(mesaj->bilgiler, d.yerel ? QStringList() : QStringList{"Can not connected!"});
        EXPECT_TRUE(mesaj->acikBilgiler->isEmpty());
        ekran->Editor()->DegistiAyarla(false);
        ekran.reset();
        kilit.reset();
        mesaj->bilgiler.clear();
    }
}

// "Connect" with no engine: the box that says it failed goes once the retry
// has connected.
TEST_F(AnaEkranTekBaglantiXTest, TheCanNotConnectBoxGoesWhenTheLinkComesUp)
{
    motor->sunucu.close();
    ac(false);
    ekran->EngineBaglan->click();
    ASSERT_TRUE(bekle([&] { return mesaj->bilgiler.contains("Can not connected!"); }));
    EXPECT_EQ(*mesaj->acikBilgiler, QStringList{"Can not connected!"});
    motor = std::make_unique<SahteMotor>(port);
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }, 10000));
    EXPECT_TRUE(mesaj->acikBilgiler->isEmpty());
    EXPECT_EQ(mesaj->bilgiler.size(), 1);
}

// Another program on the local engine's port: Prompt sends it nothing and
// the operator learns why.
TEST_F(AnaEkranTekBaglantiXTest, AForeignListenerOnTheLocalPortGetsNothingAndTheOperatorIsTold)
{
    ac(true);
    ekran->IstemciYonetim()->KarsiSahibi = [](const QTcpSocket &) {
        return std::optional<uint>(platform::kullaniciKimligi() + 1);
    };
    ekran->PromptVer->click();
    ASSERT_TRUE(bekle([&] { return motor->baglantiSayisi > 0; }));
    kod(21);   // our engine could not listen there
    kod(20);   // and a notice for good measure
    ASSERT_TRUE(bekle([&] { return !mesaj->bilgiler.isEmpty(); }));
    dinlen(600);   // several retry intervals
    EXPECT_TRUE(motor->gelen.isEmpty()) << motor->gelen.constData();
    EXPECT_EQ(motor->baglantiSayisi, 1);
    EXPECT_FALSE(ekran->IstemciYonetim()->Bagli());
    ASSERT_EQ(mesaj->bilgiler.size(), 1);
    EXPECT_TRUE(mesaj->bilgiler[0].contains("another program", Qt::CaseInsensitive))
        << mesaj->bilgiler[0].toStdString();
    EXPECT_TRUE(mesaj->bilgiler[0].contains(QString::number(port)));
    EXPECT_TRUE(ekran->DurumPanelYazi->text().contains("another program", Qt::CaseInsensitive))
        << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_EQ(ekran->DurumBaglantiAdres->text(), "(Not Connected)");
}

namespace {

// The engine's status, asked on a link of the test's own.
QByteArray motorDurum(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(2000))
        return {};
    s.write("DURUM BILGI \r\n");
    QByteArray gelen;
    QDeadlineTimer son(5000);
    while (!gelen.contains("</pravio>") && !son.hasExpired())
        if (s.waitForReadyRead(int(son.remainingTime())))
            gelen += s.readAll();
    s.abort();
    return gelen;
}

}   // namespace

// The real engine, killed before each Prompt: each Prompt starts it and ends
// with one link that stays, and the script on the engine.
TEST_F(AnaEkranTekBaglantiXTest, TenPromptsEachAfterTheEngineWasKilledEndWithOneLink)
{
    ASSERT_TRUE(QFile::exists(programDizini() + "PravioEngine")) << "build PravioEngine first";
    port = bosPort();
    Yaz(ev->calisma() + "PV Engine Settings.ini", QString("[Network]\nNetPort=%1\n").arg(port).toLatin1());
    ayarYaz(QString("[Editor]\nLogging=1\n[Engine]\nLocal=1\nLocalPort=%1\n").arg(port).toLatin1());
    // The engine is started through a script that notes its process id, so
    // the test can kill the engine it caused to start.
    const QString dizin = ev->yol("program/");
    QDir().mkpath(dizin);
    Yaz(dizin + "PravioEngine",
        ("#!/bin/sh\necho $$ > '" + dizin + "pid'\nexec '" + programDizini() + "PravioEngine' \"$@\"\n").toUtf8());
    QFile::setPermissions(dizin + "PravioEngine", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ayarlariOku();
    Ayar.DizinProgram = dizin;
    olustur();
    goster();
    const auto motorKilidi = [] { return Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); };
    const auto oldur = [&] {
        const qint64 pid = Oku(dizin + "pid").trimmed().toLongLong();
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        QFile::remove(dizin + "pid");
        return bekle([&] { return !motorKilidi(); }, 20000);
    };

    struct Tur {
        const char *ad;
        QAbstractButton *dugme;
        int sayi;
    };
    for (const Tur &t : {Tur{"Prompt", ekran->PromptVer, 10}, Tur{"Update", ekran->PromptGuncelle, 2}}) {
        for (int i = 0; i < t.sayi; ++i) {
            SCOPED_TRACE(std::string(t.ad) + " " + std::to_string(i));
            if (motorKilidi())
                ASSERT_TRUE(oldur());
            ASSERT_TRUE(bekle([&] { return !ekran->IstemciYonetim()->Bagli(); }, 10000));
            const QString kod = QString("%1%2round").arg(t.ad).arg(i).toLower();
            ekran->Editor()->HtmlYukle(QString("<h1 id=\"%1\">Round %2</h1><p>Text</p>").arg(kod).arg(i));
            ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains(kod); }));
            // The engine's lock looked at every 200 ms as shipped, or seldom
            // enough that its "server bound" notice comes first.
            ekran->YerelEngineBekleAralik = std::array{200, 1000, 2000}[size_t(i) % 3];
            const qsizetype bas = loglar(ev->kok()).size();
            t.dugme->click();
            // The script reaches the engine.
            ASSERT_TRUE(
                bekle([&] { return motorDurum(port).contains("PrompterAktifHaber=\"" + kod.toUtf8() + "\""); }, 30000))
                << motorDurum(port).constData();
            dinlen(1500);   // a second link, or a loss, would show by now
            const QString log = loglar(ev->kok()).mid(bas);
            EXPECT_EQ(log.count("Engine client: connected to"), 1) << log.toStdString();
            EXPECT_EQ(log.count(" lost"), 0) << log.toStdString();
            EXPECT_TRUE(ekran->IstemciYonetim()->Bagli());
            EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join('|').toStdString();
        }
    }
    ekran->IstemciKomutGonder("PROGRAM", "KAPAT");
    EXPECT_TRUE(bekle([&] { return !motorKilidi(); }, 20000));
}
