#include "platform/Surec.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <climits>
#include <csignal>
#include <unistd.h>

namespace platform {

bool programBaslat(const QString &program, const QStringList &argumanlar, const QString &calismaDizini)
{
    if (program.isEmpty())
        return false;
    // Qt starts a detached program in a session (and process group) of its
    // own, so a signal to the starter's group doesn't reach it.
    return QProcess::startDetached(program, argumanlar, calismaDizini);
}

bool komutCalistir(const QString &program, const QStringList &argumanlar, bool bekle, int zamanAsimiMs)
{
    if (program.isEmpty())
        return false;
    if (!bekle)
        return QProcess::startDetached(program, argumanlar);

    QProcess surec;
    surec.setProgram(program);
    surec.setArguments(argumanlar);
    surec.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own process group, so a time-out ends the children it started too.
    surec.setChildProcessModifier([] { ::setpgid(0, 0); });
    surec.start();
    if (!surec.waitForStarted(-1))
        return false;
    const qint64 pid = surec.processId();
    if (surec.waitForFinished(zamanAsimiMs < 0 ? -1 : zamanAsimiMs))
        return true;
    if (surec.state() == QProcess::NotRunning)
        return true;   // ended just as the wait gave up
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    surec.kill();
    surec.waitForFinished(-1);
    return false;
}

bool adresAc(const QUrl &adres)
{
    if (!adres.isValid() || adres.isEmpty())
        return false;
    if (QDesktopServices::openUrl(adres))
        return true;
    // Platform plugins without desktop services (offscreen, minimal).
    return QProcess::startDetached(QStringLiteral("xdg-open"), {adres.toString(QUrl::FullyEncoded)});
}

bool dosyaAc(const QString &yol)
{
    if (yol.isEmpty())
        return false;
    return adresAc(QUrl::fromLocalFile(QFileInfo(yol).absoluteFilePath()));
}

bool dosyaGezgindeGoster(const QString &yol)
{
    if (yol.isEmpty())
        return false;
    const QFileInfo fi(yol);
    QDBusConnection oturum = QDBusConnection::sessionBus();
    if (oturum.isConnected()) {
        QDBusMessage istek = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        istek << QStringList{QUrl::fromLocalFile(fi.absoluteFilePath()).toString()} << QString();
        const QDBusMessage cevap = oturum.call(istek, QDBus::Block, 3000);
        if (cevap.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // No file manager on the bus: open the folder that holds it.
    return dosyaAc(fi.absolutePath());
}

}   // namespace platform
