#pragma once
// An output's frame counters (late, repeated, dropped) for the diagnostic
// log: a line when one of them changed, at most one a minute, so an engineer
// can see afterwards that an output held or dropped frames.
// Threads: one thread calls it (the engine's UI thread); the counters are
// read by the caller.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class TSayacGunluk {
public:
    using TLog = std::function<void(const QString &)>;
    using TSaat = std::function<qint64()>;   // milliseconds, monotonic
    using TSayaclar = QList<QPair<QString, qint64>>;
    static constexpr qint64 EnAzAralik = 60 * 1000;

    // Ad names the output in the line; Saat defaults to the steady clock.
    TSayacGunluk(QString Ad, TLog Log, TSaat Saat = {});

    // The counters as they stand now, always the same names in the same order.
    // Writes them when they differ from the last ones written and a minute has
    // passed since the last line; the first look only takes them as the start.
    void Bak(const TSayaclar &Sayaclar);
    // Writes a change not written yet (the output leaves the air), and starts
    // afresh at the next look.
    void Bitir();

private:
    void yaz(const TSayaclar &Sayaclar);

    QString FAd;
    TLog FLog;
    TSaat FSaat;
    TSayaclar FYazilan, FSon;
    bool FBasladi = false;
    qint64 FSonYazim = 0;
    bool FYazildi = false;   // a line was written since the start
};
