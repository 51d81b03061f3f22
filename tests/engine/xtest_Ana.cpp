// The real engine program under a private X server.
#include "platform/PencereUcu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

QString motorYolu()
{
    return qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/PravioEngine";
}

quint16 bosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QStringList pencereler()
{
    QProcess p;
    p.start("xdotool", {"search", "--class", "FMTPVEngine"});
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Records the window messages the engine posts to the Studio window.
struct SahteStudio {
    platform::PencereUcu ucu{"FMTAnaEkran"};
    QList<qint64> kodlar;
    SahteStudio()
    {
        QObject::connect(&ucu, &platform::PencereUcu::mesajGeldi,
                         [this](const QString &ad, qint64 w, qint64) {
                             if (ad == "PravioStudio")
                                 kodlar << w;
                         });
        ucu.dinle();
    }
};

class MotorProgramTest : public GeciciEvTest {
protected:
    quint16 port = 0;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ASSERT_TRUE(QFile::exists(motorYolu())) << "build PravioEngine first";
        port = bosPort();
        QDir().mkpath(ev->calisma());
        QFile f(ev->calisma() + "PV Engine Settings.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("[Prompt]\nLogging=1\n[Network]\nNetPort=%1\n").arg(port).toLatin1());
    }

    void baslat(QProcess &p, const QStringList &arg = {})
    {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(motorYolu(), arg);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    bool pencereBekle(int adet = 1)
    {
        return bekle([&] { return pencereler().size() == adet; }, 15000);
    }
    bool bitisBekle(QProcess &p, int msn = 15000)
    {
        return bekle([&] { return p.state() == QProcess::NotRunning; }, msn);
    }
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
    // Sends one line and waits for n reply elements.
    QByteArray sor(QTcpSocket &s, const QByteArray &satir, int n = 1)
    {
        QByteArray gelen;
        s.write(satir);
        bekle([&] {
            gelen += s.readAll();
            return gelen.count("</pravio>\r\n") >= n;
        }, 10000);
        return gelen;
    }
    bool baglan(QTcpSocket &s)
    {
        return bekle([&] {
            if (s.state() == QAbstractSocket::UnconnectedState)
                s.connectToHost(QHostAddress::LocalHost, port);
            return s.state() == QAbstractSocket::ConnectedState;
        }, 15000);
    }
};

} // namespace

TEST_F(MotorProgramTest, TekPencereTekOrnekKomutlarVeKapanis)
{
    SahteStudio studio;
    QProcess motor;
    baslat(motor, {"-foo"});
    ASSERT_TRUE(pencereBekle(1)) << pencereler().join(",").toStdString();

    QTcpSocket s;
    ASSERT_TRUE(baglan(s));
    const QByteArray durum = sor(s, "DURUM BILGI \r\n");
    EXPECT_TRUE(durum.startsWith("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterHiz=\"0\""))
        << durum.toStdString();
    EXPECT_TRUE(durum.endsWith("</PRAVIO></pravio>\r\n"));
    EXPECT_TRUE(durum.contains("YayinCerceveYuk=\"1080\""));

    const QByteArray html = QString("<h1 id=\"h1\">Haber Çağrı</h1><p>Metin</p>").toUtf8();
    s.write("ICERIK YAZI " + html.toBase64() + "\r\n");
    const QByteArray cevap = sor(s, "ICERIK GETIR \r\n");
    const QByteArray bas = "<pravio komut=\"ICERIK\" param=\"YAZI\">";
    ASSERT_TRUE(cevap.startsWith(bas)) << cevap.toStdString();
    QByteArray govde = cevap.mid(bas.size());
    govde.chop(QByteArray("</pravio>\r\n").size());
    EXPECT_EQ(QByteArray::fromBase64(govde.replace("\r\n", "")), html);

    // A second start brings the first forward and ends without a window.
    QProcess ikinci;
    baslat(ikinci);
    ASSERT_TRUE(bitisBekle(ikinci));
    EXPECT_EQ(ikinci.exitCode(), 0);
    EXPECT_EQ(pencereler().size(), 1);
    EXPECT_TRUE(bekle([&] { return gunluk().contains("brought to the front"); }, 5000));

    // The Studio window was told: server bound, window created.
    ASSERT_TRUE(bekle([&] { return studio.kodlar.size() >= 2; }, 5000));
    EXPECT_TRUE(studio.kodlar.contains(20));
    EXPECT_TRUE(studio.kodlar.contains(10));

    const QByteArray son = sor(s, "PROGRAM KAPAT \r\n");
    EXPECT_TRUE(son.contains("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n"));
    ASSERT_TRUE(bitisBekle(motor));
    EXPECT_EQ(motor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(motor.exitCode(), 0);
    EXPECT_TRUE(bekle([&] { return studio.kodlar.contains(11); }, 3000));
    EXPECT_TRUE(QString::fromLocal8Bit(motor.readAllStandardError()).contains("does not know the switch \"foo\""));

    const QString g = gunluk();
    for (const char *satir : {"Engine Create", "Engine Create: Server Socket", "Engine Show", "Engine Close",
                              "Engine Closed", "Engine Destroyed"})
        EXPECT_TRUE(g.contains(satir)) << satir;
    QFile ayar(ev->calisma() + "PV Engine Settings.ini");
    ASSERT_TRUE(ayar.open(QIODevice::ReadOnly));
    const QByteArray ayarMetin = ayar.readAll();
    EXPECT_TRUE(ayarMetin.contains("PromptInfoPanel=0"));
    EXPECT_TRUE(ayarMetin.contains(QString("NetPort=%1").arg(port).toLatin1()));
    QFile yerlesim(ev->calisma() + "PV User Layouts.ini");
    ASSERT_TRUE(yerlesim.open(QIODevice::ReadOnly));
    EXPECT_TRUE(yerlesim.readAll().contains("[Engine]"));
}

TEST_F(MotorProgramTest, KilitKill9SonrasiKalmaz)
{
    QProcess ilk;
    baslat(ilk);
    ASSERT_TRUE(pencereBekle(1));
    ::kill(pid_t(ilk.processId()), SIGKILL);
    ASSERT_TRUE(bitisBekle(ilk));
    ASSERT_TRUE(pencereBekle(0));

    QProcess yeni;
    baslat(yeni);
    ASSERT_TRUE(pencereBekle(1));
    EXPECT_EQ(yeni.state(), QProcess::Running);
    QTcpSocket s;
    ASSERT_TRUE(baglan(s));
    sor(s, "PROGRAM KAPAT \r\n");
    EXPECT_TRUE(bitisBekle(yeni));
}
