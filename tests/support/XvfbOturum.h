#pragma once
#include <QProcess>
#include <QString>

// Starts a private Xvfb on a free display number and stops it at the end.
class XvfbOturum {
public:
    explicit XvfbOturum(const QString &ekran = "1920x1080x24");
    ~XvfbOturum();
    bool calisiyor() const { return !ekranAdi_.isEmpty(); }
    QString ekranAdi() const { return ekranAdi_; }   // e.g. ":57"

private:
    QProcess surec_;
    QString ekranAdi_;
};
