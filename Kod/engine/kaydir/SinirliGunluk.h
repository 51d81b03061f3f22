#pragma once
#include <QString>
#include <functional>

// Logs a fault that may repeat every frame without flooding the log: the first
// one at once, then at most one line per interval, which says how many were
// left out since the line before. Called on one thread (the UI thread).
class TSinirliGunluk {
public:
    // SaatMs: a monotonic clock in ms; Yaz: where a line goes.
    TSinirliGunluk(std::function<qint64()> SaatMs, std::function<void(const QString &)> Yaz, qint64 AralikMs = 5000);

    void Bildir(const QString &Mesaj);
    qint64 Toplam() const { return FToplam; }

private:
    std::function<qint64()> FSaatMs;
    std::function<void(const QString &)> FYaz;
    qint64 FAralikMs;
    qint64 FSonYazim = 0;
    qint64 FAtlanan = 0;
    qint64 FToplam = 0;
};
