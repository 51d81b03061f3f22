/*
 * Turns counter snapshots into log lines that show each value and its growth since the last line,
 * holding back changes that come too soon.
 */
#include "engine/cikis/SayacGunluk.h"

#include <QStringList>
#include <chrono>

TSayacGunluk::TSayacGunluk(QString Ad, TLog Log, TSaat Saat)
    : FAd(std::move(Ad)), FLog(std::move(Log)), FSaat(std::move(Saat))
{
    if (!FSaat)
        FSaat = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        };
}

void TSayacGunluk::Bak(const TSayaclar &Sayaclar)
{
    // Kept even when no line is written, so Bitir can still report a change the interval held
    // back.
    FSon = Sayaclar;
    if (!FBasladi) {
        FBasladi = true;
        FYazilan = Sayaclar;
        return;
    }
    if (Sayaclar == FYazilan)
        return;
    // The first change is written at once, since no earlier line exists to measure from.
    if (FYazildi && FSaat() - FSonYazim < EnAzAralik)
        return;
    yaz(Sayaclar);
}

void TSayacGunluk::Bitir()
{
    if (FBasladi && FSon != FYazilan)
        yaz(FSon);
    FBasladi = false;
}

void TSayacGunluk::yaz(const TSayaclar &Sayaclar)
{
    QStringList parca;
    for (qsizetype i = 0; i < Sayaclar.size(); ++i) {
        // A counter that went from 5 to 8 is written as "8 (+3)".
        const qint64 once = i < FYazilan.size() ? FYazilan[i].second : 0;
        parca << QStringLiteral("%1 %2 (+%3)")
                     .arg(Sayaclar[i].first)
                     .arg(Sayaclar[i].second)
                     .arg(Sayaclar[i].second - once);
    }
    FYazilan = Sayaclar;
    FSonYazim = FSaat();
    FYazildi = true;
    if (FLog)
        FLog(FAd + QStringLiteral(" frames: ") + parca.join(QStringLiteral(", ")));
}
