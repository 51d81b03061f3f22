/*
 * Puts a script named xdg-open at the front of PATH, so a program started afterwards logs its
 * first argument instead of opening it. The constructor saves the old environment before changing
 * it and the destructor puts it back. The log is the only link between script and test:
 * acilanlar() reads it afresh on every call, and bekle() polls that.
 */
#include "SahteAcici.h"

#include "Bekle.h"

#include <QDir>
#include <QFile>

SahteAcici::SahteAcici(const QString &dizin)
{
    const QString bin = QDir(dizin).filePath("bin");
    QDir().mkpath(bin);
    kayit_ = QDir(dizin).filePath("xdg-open.log");
    QFile betik(bin + "/xdg-open");
    if (betik.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        betik.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(kayit_).toUtf8());
        betik.close();
        betik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    eskiPath_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + eskiPath_);
    // qgetenv() gives an empty value for an unset variable too, so this flag decides between
    // restoring and unsetting.
    busVardi_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    eskiBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(QDir(dizin).filePath("no-bus")));
}

SahteAcici::~SahteAcici()
{
    qputenv("PATH", eskiPath_);
    if (busVardi_)
        qputenv("DBUS_SESSION_BUS_ADDRESS", eskiBus_);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

QStringList SahteAcici::acilanlar() const
{
    QFile f(kayit_);
    // The script creates the log on its first run; until then nothing was opened.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool SahteAcici::bekle(int adet, int msn) const
{
    return ::bekle([&] { return acilanlar().size() >= adet; }, msn);
}
