#include "support/Bekle.h"
#include "support/XvfbOturum.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Running, and not a zombie waiting for its parent.
bool yasiyor(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = f.readAll();
    const qsizetype kapa = s.lastIndexOf(')');
    return kapa > 0 && s.mid(kapa + 2, 1) != "Z";
}

}   // namespace

// A test killed at its time limit gets SIGKILL and runs no destructor: its
// X server goes along all the same, and with it the programs on its display.
TEST(XvfbOturumTest, ATestKilledOutrightTakesItsServerAlong)
{
    if (qEnvironmentVariableIsSet("PRAVIO_XVFB_COCUK")) {
        XvfbOturum x;
        std::cout << "server " << x.pid() << std::endl;
        for (;;)
            QThread::sleep(1);
    }
    QProcess cocuk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PRAVIO_XVFB_COCUK", "1");
    cocuk.setProcessEnvironment(env);
    cocuk.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=XvfbOturumTest.*"});
    QByteArray cikti;
    qint64 sunucu = 0;
    ASSERT_TRUE(bekle(
        [&] {
            cocuk.waitForReadyRead(50);
            cikti += cocuk.readAllStandardOutput();
            const QRegularExpressionMatch m = QRegularExpression("server (\\d+)").match(QString::fromLatin1(cikti));
            sunucu = m.hasMatch() ? m.captured(1).toLongLong() : 0;
            return sunucu > 0;
        },
        20000))
        << cikti.constData();
    ASSERT_TRUE(yasiyor(sunucu));
    ::kill(pid_t(cocuk.processId()), SIGKILL);
    cocuk.waitForFinished(5000);
    EXPECT_TRUE(bekle([&] { return !yasiyor(sunucu); }, 10000));
    if (yasiyor(sunucu))
        ::kill(pid_t(sunucu), SIGKILL);
}
