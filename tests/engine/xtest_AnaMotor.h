#pragma once
// The real engine program for the X tests: started on a port of its own and
// waited for through its own readiness signal (code 20 "server bound" on a
// stand-in Studio endpoint), never through a guessed delay.
#include "platform/PencereUcu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

inline QString motorYolu() { return qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/PravioEngine"; }

// Records the window messages the engine posts to the Studio window.
struct SahteStudio {
    platform::PencereUcu ucu{"FMTAnaEkran"};
    QList<qint64> kodlar;
    SahteStudio()
    {
        QObject::connect(&ucu, &platform::PencereUcu::mesajGeldi, [this](const QString &ad, qint64 w, qint64) {
            if (ad == "PravioStudio")
                kodlar << w;
        });
        ucu.dinle();
    }
};

// One engine process. A free port found by probing can be taken by another
// program's socket before the engine binds it; the engine then says so on
// stderr and the start is tried again on another port.
struct MotorSureci {
    QProcess p;
    quint16 port = 0;
    SahteStudio &studio;
    QByteArray hata;   // stderr so far

    explicit MotorSureci(SahteStudio &s) : studio(s) { p.setProcessChannelMode(QProcess::SeparateChannels); }
    ~MotorSureci() { bitir(); }

    static quint16 bosPort()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

    // ayar gives the whole "PV Engine Settings.ini" for a port. True once the
    // engine listens on that port.
    bool baslat(const QString &calisma, const std::function<QByteArray(quint16)> &ayar, const QStringList &arg = {})
    {
        QDir().mkpath(calisma);
        for (int deneme = 0; deneme < 6; ++deneme) {
            port = bosPort();
            QFile f(calisma + "PV Engine Settings.ini");
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            f.write(ayar(port));
            f.close();
            studio.kodlar.removeAll(20);
            hata.clear();
            p.start(motorYolu(), arg);
            if (!p.waitForStarted(10000 * beklemeCarpan()))
                return false;
            // Generous: eight parallel tests share the CPU and software GL.
            const bool bitti = bekle(
                [&] {
                    hata += p.readAllStandardError();
                    return studio.kodlar.contains(20) || hata.contains("could not listen")
                           || p.state() == QProcess::NotRunning;
                },
                60000);
            if (bitti && studio.kodlar.contains(20) && p.state() == QProcess::Running)
                return true;
            bitir();
        }
        return false;
    }

    bool bitisBekle(int msn = 20000)
    {
        return bekle([&] { return p.state() == QProcess::NotRunning; }, msn);
    }

    void bitir()
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.kill();
        p.waitForFinished(10000 * beklemeCarpan());
    }

    // Asks the engine to close over its link, and kills it when it doesn't.
    void kapat(QTcpSocket &s)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        if (s.state() == QAbstractSocket::ConnectedState) {
            s.write("PROGRAM KAPAT \r\n");
            s.flush();
        }
        if (!bitisBekle(15000))
            bitir();
    }

    // The engine's visible output windows (its own, found by process id).
    QStringList pencereler() const
    {
        QProcess x;
        x.start("xdotool",
                {"search", "--onlyvisible", "--pid", QString::number(p.processId()), "--class", "PravioEngine"});
        if (!x.waitForFinished(5000 * beklemeCarpan()))
            return {};
        return QString::fromLatin1(x.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    bool baglan(QTcpSocket &s, int msn = 20000)
    {
        return bekle(
            [&] {
                if (s.state() == QAbstractSocket::UnconnectedState)
                    s.connectToHost(QHostAddress::LocalHost, port);
                return s.state() == QAbstractSocket::ConnectedState;
            },
            msn);
    }
};

// Sends one line and collects until n reply elements have come.
inline QByteArray motorSor(QTcpSocket &s, const QByteArray &satir, int n = 1, int msn = 15000)
{
    QByteArray gelen;
    s.write(satir);
    bekle(
        [&] {
            gelen += s.readAll();
            return gelen.count("</pravio>\r\n") >= n;
        },
        msn);
    return gelen;
}

// A started engine on its own port with a connected client, for the tests
// that drive it over TCP; closed with "PROGRAM KAPAT" at the end.
class MotorXTest : public GeciciEvTest {
protected:
    // Made after SetUp: the endpoint belongs in this test's runtime folder.
    std::unique_ptr<SahteStudio> studio;
    std::unique_ptr<MotorSureci> motor;
    QTcpSocket s;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ASSERT_TRUE(QFile::exists(motorYolu())) << "build PravioEngine first";
        studio = std::make_unique<SahteStudio>();
        motor = std::make_unique<MotorSureci>(*studio);
        ASSERT_TRUE(motor->baslat(ev->calisma(), [](quint16 port) {
            return QString("[Network]\nNetPort=%1\n").arg(port).toLatin1();
        })) << motor->hata.toStdString();
        ASSERT_TRUE(motor->baglan(s));
    }

    void TearDown() override
    {
        if (motor)
            motor->kapat(s);
        motor.reset();
        studio.reset();
        GeciciEvTest::TearDown();
    }

    // The output picture as the Studio's preview asks for it; null when the reply is not one.
    QImage goruntu()
    {
        const QByteArray d = motorSor(s, "YAYIN GORUNTU 100\r\n");
        const QByteArray bas = "<pravio komut=\"YAYIN\" param=\"GORUNTU\">";
        const qsizetype i = d.indexOf(bas), j = d.indexOf("</pravio>", i);
        if (i < 0 || j < 0)
            return {};
        QByteArray b64 = d.mid(i + bas.size(), j - i - bas.size());
        return QImage::fromData(QByteArray::fromBase64(b64.replace("\r\n", "")), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
};
