#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts a private Xvfb on a free display number and stops it at the end.
class XvfbOturum {
public:
    // ekArg: further server options, e.g. {"-extension", "GLX"} for a display without GLX.
    explicit XvfbOturum(const QString &ekran = "1920x1080x24", const QStringList &ekArg = {});
    ~XvfbOturum();
    bool calisiyor() const { return !ekranAdi_.isEmpty(); }
    QString ekranAdi() const { return ekranAdi_; }   // e.g. ":57"
    qint64 pid() const { return surec_.processId(); }

private:
    QProcess surec_;
    QString ekranAdi_;
};
