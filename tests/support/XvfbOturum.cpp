#include "XvfbOturum.h"
#include "support/Bekle.h"

#include <QFile>
#include <QThread>
#include <QElapsedTimer>

#include <csignal>
#include <sys/prctl.h>

XvfbOturum::XvfbOturum(const QString &ekran, const QStringList &ekArg)
{
    // -displayfd lets Xvfb pick a free number itself, so parallel tests never collide.
    surec_.setProgram("Xvfb");
    surec_.setArguments(QStringList{"-displayfd", "1", "-screen", "0", ekran, "-nolisten", "tcp", "-noreset"} + ekArg);
    surec_.setProcessChannelMode(QProcess::SeparateChannels);
    // A test killed at its time limit takes its server along, and with it
    // every program on that display (an engine left laying out a large
    // script would take the processor from the tests after it).
    surec_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    surec_.start();
    if (!surec_.waitForStarted(5000 * beklemeCarpan()))
        return;
    QElapsedTimer t;
    t.start();
    QByteArray cikti;
    while (t.elapsed() < 10000 && !cikti.contains('\n')) {
        surec_.waitForReadyRead(200);
        cikti += surec_.readAllStandardOutput();
    }
    const QByteArray no = cikti.trimmed();
    if (!no.isEmpty())
        ekranAdi_ = ":" + QString::fromLatin1(no);
}

XvfbOturum::~XvfbOturum()
{
    if (surec_.state() != QProcess::NotRunning) {
        surec_.terminate();
        if (!surec_.waitForFinished(3000 * beklemeCarpan()))
            surec_.kill();
        surec_.waitForFinished(1000 * beklemeCarpan());
    }
}
