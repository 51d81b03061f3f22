#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A stand-in xdg-open put first on PATH: it records every address it is
// asked to open, one a line. The session bus is pointed at nothing, so a
// file manager over D-Bus is never found. Both are restored afterwards.
class SahteAcici {
public:
    explicit SahteAcici(const QString &dizin);   // folder for the script and its record
    ~SahteAcici();
    SahteAcici(const SahteAcici &) = delete;
    SahteAcici &operator=(const SahteAcici &) = delete;

    QStringList acilanlar() const;
    // Waits (events running) until at least adet addresses were recorded.
    bool bekle(int adet, int msn = 5000) const;

private:
    QString kayit_;
    QByteArray eskiPath_, eskiBus_;
    bool busVardi_ = false;
};
