#pragma once
// The built programs as the tests that run them need them: where the build
// put them, a port that nothing listens on for one of them, the logs they
// wrote under the test's HOME, and a Studio started up to its main window.
#include "platform/PencereUcu.h"

#include "support/Bekle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// The build's program folder, with its closing "/".
inline QString programDizini() { return qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/"; }

inline QString studioYolu() { return programDizini() + "PravioStudio"; }

inline quint16 bosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Every program log line written so far below kok (under ".cache").
inline QString loglar(const QString &kok)
{
    QString s;
    QDirIterator it(kok, {"PV *.log"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            s += QString::fromUtf8(f.readAll());
    }
    return s;
}

// A Studio that stays running, its errors on the test's own, up to the moment
// its main window can be reached; false when it never gets there.
inline bool studioBaslat(QProcess &p, const QStringList &arg = {})
{
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(studioYolu(), arg);
    return p.waitForStarted(10000) && bekle([] { return platform::PencereUcu::varMi("FMTAnaEkran"); }, 30000);
}
