#include "GeciciEv.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

GeciciEv::GeciciEv() : dizin_(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pravio-test-XXXXXX"))
{
    const QString k = kok();
    QDir().mkpath(k + "Documents");
    QDir().mkpath(k + "Pravio");
    QDir().mkpath(k + ".cache");
    QDir().mkpath(k + ".config");
    QDir().mkpath(k + "run");
    QFile::setPermissions(k + "run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ayarla("HOME", k.chopped(1));
    ayarla("PRAVIO_HOME", k + "Pravio");
    ayarla("XDG_CACHE_HOME", k + ".cache");
    ayarla("XDG_CONFIG_HOME", k + ".config");
    ayarla("XDG_DOCUMENTS_DIR", k + "Documents");
    ayarla("XDG_RUNTIME_DIR", k + "run");
    // The session bus is the private one too, which no one serves. Without an
    // address libdbus forks to launch a bus, and that fork, taken while other
    // threads hold the sanitizer's allocator lock, hangs the program.
    ayarla("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + k + "run/bus");
}

GeciciEv::~GeciciEv()
{
    for (auto it = eski_.rbegin(); it != eski_.rend(); ++it) {
        if (it->vardi)
            qputenv(it->ad.constData(), it->deger);
        else
            qunsetenv(it->ad.constData());
    }
}

QString GeciciEv::kok() const { return dizin_->path() + "/"; }
QString GeciciEv::calisma() const { return kok() + "Pravio/"; }

void GeciciEv::ayarla(const char *ad, const QString &deger)
{
    eski_.push_back({ad, qgetenv(ad), qEnvironmentVariableIsSet(ad)});
    qputenv(ad, deger.toUtf8());
}
