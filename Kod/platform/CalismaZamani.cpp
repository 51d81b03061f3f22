/*
 * Picks a per-user runtime folder, creating it if needed: first under XDG_RUNTIME_DIR, then under
 * the temp path; the result ends in a slash, or is empty when neither passes.
 */
#include "platform/CalismaZamani.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Ours, a real folder (no link) and closed to everybody else.
bool guvenli(const QByteArray &yol)
{
    struct stat st {};
    // lstat examines a link itself, so a link to a folder fails S_ISDIR below.
    if (::lstat(yol.constData(), &st) != 0)
        return false;
    // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString hazirla(const QString &dizin)
{
    const QByteArray yol = QFile::encodeName(dizin);
    // EEXIST goes on, since guvenli still judges whatever already holds the name.
    if (::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return guvenli(yol) ? dizin + u'/' : QString();
}

}   // namespace

QString calismaZamaniDizini()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && guvenli(QFile::encodeName(xdg))) {
        const QString d = hazirla(QDir::cleanPath(xdg) + QStringLiteral("/pravio"));
        if (!d.isEmpty())
            return d;
    }
    // The uid keeps users sharing one temp path apart, e.g. /tmp/pravio-1000/.
    return hazirla(QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/pravio-") + QString::number(::getuid()));
}

}   // namespace platform
