/*
 * Compares the clock with the time of the last written line, then either counts the message or
 * writes it with that count.
 */
#include "engine/kaydir/SinirliGunluk.h"

TSinirliGunluk::TSinirliGunluk(std::function<qint64()> SaatMs, std::function<void(const QString &)> Yaz,
                               qint64 AralikMs)
    : FSaatMs(std::move(SaatMs)), FYaz(std::move(Yaz)), FAralikMs(AralikMs)
{
}

void TSinirliGunluk::Bildir(const QString &Mesaj)
{
    const qint64 simdi = FSaatMs();
    // The total also counts messages left out; while it is zero, the interval is not checked.
    if (FToplam++ > 0 && simdi - FSonYazim < FAralikMs) {
        ++FAtlanan;
        return;
    }
    FSonYazim = simdi;
    QString satir = Mesaj;
    if (FAtlanan > 0)
        satir += QStringLiteral(" (%1 more since the last report)").arg(FAtlanan);
    FAtlanan = 0;
    if (FYaz)
        FYaz(satir);
}
