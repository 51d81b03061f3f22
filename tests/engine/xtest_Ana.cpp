// The real engine program under a private X server.
#include "xtest_AnaMotor.h"

#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

// Every engine window of the X server, whoever started it.
QStringList tumPencereler()
{
    QProcess p;
    // Asks the X server by window class, so windows of engines started outside a MotorSureci count
    // too. A timeout gives an empty list, the same as no window.
    p.start("xdotool", {"search", "--onlyvisible", "--class", "PravioEngine"});
    if (!p.waitForFinished(5000 * beklemeCarpan()))
        return {};
    // xdotool prints one id per line; without SkipEmptyParts the final newline would count as one
    // more window.
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The whole settings file for one port; baslat asks for it again for each port it tries.
QByteArray ayarMetni(quint16 port)
{
    return QString("[Prompt]\nLogging=1\n[Network]\nNetPort=%1\n").arg(port).toLatin1();
}

class MotorProgramTest : public GeciciEvTest {
protected:
    // Waits for exactly adet windows of this process, so a surplus window fails as a lacking one
    // does.
    bool pencereBekle(MotorSureci &m, int adet = 1)
    {
        return bekle([&] { return m.pencereler().size() == adet; }, 30000);
    }
    // Joins every log file in the folder as it stands now, so a caller waiting for a line has to
    // call it again.
    QString gunluk()
    {
        QDir d(ev->yol(".cache/Pravio Studio/Logs/Engine"));
        QString metin;
        for (const QString &f : d.entryList({"*.log"})) {
            QFile dosya(d.filePath(f));
            if (dosya.open(QIODevice::ReadOnly))
                metin += QString::fromUtf8(dosya.readAll());
        }
        return metin;
    }
};

}   // namespace

TEST_F(MotorProgramTest, TekPencereTekOrnekKomutlarVeKapanis)
{
    ASSERT_TRUE(QFile::exists(motorYolu())) << "build PravioEngine first";
    SahteStudio studio;
    MotorSureci motor(studio);
    // The unknown switch must not stop the start; the complaint about it is looked for on stderr
    // at the end.
    ASSERT_TRUE(motor.baslat(ev->calisma(), ayarMetni, {"-foo"})) << motor.hata.toStdString();
    ASSERT_TRUE(pencereBekle(motor, 1)) << motor.pencereler().join(",").toStdString();
    EXPECT_EQ(tumPencereler().size(), 1);

    QTcpSocket s;
    ASSERT_TRUE(motor.baglan(s));
    const QByteArray durum = motorSor(s, "DURUM BILGI \r\n");
    EXPECT_TRUE(durum.startsWith("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterHiz=\"0\""))
        << durum.toStdString();
    EXPECT_TRUE(durum.endsWith("</PRAVIO></pravio>\r\n"));
    EXPECT_TRUE(durum.contains("YayinCerceveYuk=\"1080\""));

    // a fresh engine holds no script
    const QByteArray bas = "<pravio komut=\"ICERIK\" param=\"YAZI\">";
    EXPECT_EQ(motorSor(s, "ICERIK GETIR \r\n"), bas + "</pravio>\r\n");

    const QByteArray html = QString("<h1 id=\"h1\">Haber Çağrı</h1><p>Metin</p>").toUtf8();
    // No reply is awaited here: motorSor returns at the first closing element, which must already
    // belong to ICERIK GETIR.
    s.write("ICERIK YAZI " + html.toBase64() + "\r\n");
    const QByteArray cevap = motorSor(s, "ICERIK GETIR \r\n");
    ASSERT_TRUE(cevap.startsWith(bas)) << cevap.toStdString();
    // What is left between the opening and closing element is base64 broken by CRLFs, which are
    // taken out before decoding.
    QByteArray govde = cevap.mid(bas.size());
    govde.chop(QByteArray("</pravio>\r\n").size());
    EXPECT_EQ(QByteArray::fromBase64(govde.replace("\r\n", "")), html);

    // A second start brings the first forward and ends without a window.
    QProcess ikinci;
    ikinci.start(motorYolu(), {});
    ASSERT_TRUE(ikinci.waitForStarted(10000 * beklemeCarpan()));
    ASSERT_TRUE(bekle([&] { return ikinci.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(ikinci.exitCode(), 0);
    EXPECT_EQ(tumPencereler().size(), 1);
    // The line is polled for, since the log may be written after the second process has ended.
    EXPECT_TRUE(bekle([&] { return gunluk().contains("brought to the front"); }, 10000));

    // The Studio window was told: server bound, window created.
    ASSERT_TRUE(bekle([&] { return studio.kodlar.contains(10); }, 10000));
    // No wait is needed: baslat returned true only after code 20 had come.
    EXPECT_TRUE(studio.kodlar.contains(20));

    const QByteArray son = motorSor(s, "PROGRAM KAPAT \r\n");
    EXPECT_TRUE(son.contains("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n"));
    ASSERT_TRUE(motor.bitisBekle());
    EXPECT_EQ(motor.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(motor.p.exitCode(), 0);
    EXPECT_TRUE(bekle([&] { return studio.kodlar.contains(11); }, 5000));
    // baslat has already moved the early stderr into hata, so the message may be in either part.
    EXPECT_TRUE((motor.hata + motor.p.readAllStandardError()).contains("does not know the switch \"foo\""));

    const QString g = gunluk();
    for (const char *satir : {"Engine Create", "Engine Create: Server Socket", "Engine Show", "Engine Close",
                              "Engine Closed", "Engine Destroyed"})
        EXPECT_TRUE(g.contains(satir)) << satir;
    QFile ayar(ev->calisma() + "PV Engine Settings.ini");
    ASSERT_TRUE(ayar.open(QIODevice::ReadOnly));
    const QByteArray ayarMetin = ayar.readAll();
    // The test's own settings have no PromptInfoPanel, so finding it shows that the engine rewrote
    // the file.
    EXPECT_TRUE(ayarMetin.contains("PromptInfoPanel=0"));
    EXPECT_TRUE(ayarMetin.contains(QString("NetPort=%1").arg(motor.port).toLatin1()));
    QFile yerlesim(ev->calisma() + "PV User Layouts.ini");
    ASSERT_TRUE(yerlesim.open(QIODevice::ReadOnly));
    EXPECT_TRUE(yerlesim.readAll().contains("[Engine]"));
}

// SIGKILL can't be caught, so the first engine ends with no chance to release anything itself.
TEST_F(MotorProgramTest, KilitKill9SonrasiKalmaz)
{
    SahteStudio studio;
    MotorSureci ilk(studio);
    ASSERT_TRUE(ilk.baslat(ev->calisma(), ayarMetni)) << ilk.hata.toStdString();
    ASSERT_TRUE(pencereBekle(ilk, 1));
    ::kill(pid_t(ilk.p.processId()), SIGKILL);
    ASSERT_TRUE(ilk.bitisBekle());
    ASSERT_TRUE(bekle([&] { return tumPencereler().isEmpty(); }, 30000));

    // The lock went with the process: the next start runs a server of its own.
    MotorSureci yeni(studio);
    // A start that found the lock held would end like the second start above; baslat needs a
    // running process and a new code 20, having dropped the first engine's.
    ASSERT_TRUE(yeni.baslat(ev->calisma(), ayarMetni)) << yeni.hata.toStdString();
    ASSERT_TRUE(pencereBekle(yeni, 1));
    QTcpSocket s;
    ASSERT_TRUE(yeni.baglan(s));
    motorSor(s, "PROGRAM KAPAT \r\n");
    EXPECT_TRUE(yeni.bitisBekle());
}

// A shutdown's SIGTERM and a lost session's SIGHUP run the close sequence, as
// PROGRAM KAPAT does: clients are told, settings and placement are saved.
TEST_F(MotorProgramTest, TermAndHupRunTheCloseSequence)
{
    for (const int sinyal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinyal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QFile::remove(ev->calisma() + "PV Engine Settings.ini");
        // baslat doesn't write this file, so one left by the SIGTERM round would pass the check in
        // the SIGHUP round.
        QFile::remove(ev->calisma() + "PV User Layouts.ini");
        SahteStudio studio;
        MotorSureci motor(studio);
        ASSERT_TRUE(motor.baslat(ev->calisma(), ayarMetni)) << motor.hata.toStdString();
        ASSERT_TRUE(pencereBekle(motor, 1));
        QTcpSocket s;
        ASSERT_TRUE(motor.baglan(s));
        // A connected socket may still be waiting to be accepted; an answer proves the server
        // knows this client before the signal comes.
        ASSERT_FALSE(motorSor(s, "DURUM BILGI \r\n").isEmpty());
        // baslat wrote this file itself; once it is removed, only a save during the close can
        // bring it back.
        QFile::remove(ev->calisma() + "PV Engine Settings.ini");

        ASSERT_EQ(::kill(pid_t(motor.p.processId()), sinyal), 0);
        QByteArray gelen;
        EXPECT_TRUE(bekle(
            [&] {
                // The farewell may arrive in pieces, so the text is gathered over the polls.
                gelen += s.readAll();
                return gelen.contains("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n");
            },
            20000))
            << gelen.right(200).toStdString();
        ASSERT_TRUE(motor.bitisBekle());
        // A signal left to its default action would end the process as CrashExit.
        EXPECT_EQ(motor.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(motor.p.exitCode(), 0);
        EXPECT_TRUE(bekle([&] { return studio.kodlar.contains(11); }, 5000));
        EXPECT_TRUE(gunluk().contains("Engine Closed"));
        EXPECT_TRUE(QFile::exists(ev->calisma() + "PV Engine Settings.ini"));
        QFile yerlesim(ev->calisma() + "PV User Layouts.ini");
        ASSERT_TRUE(yerlesim.open(QIODevice::ReadOnly));
        EXPECT_TRUE(yerlesim.readAll().contains("[Engine]"));
    }
}
