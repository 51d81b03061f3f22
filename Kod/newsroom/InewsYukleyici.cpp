#include "newsroom/InewsYukleyici.h"

#include "newsroom/InewsFtpYonetim.h"

#include <QPointer>

#include <chrono>

TInewsYukleyici::TInewsYukleyici(TInewsFtpYonetim *AYonetici, int aralikMsn, QObject *parent)
    : QThread(parent), Yonetici(AYonetici), FAralikMsn(aralikMsn)
{
    setObjectName(QStringLiteral("INews Yukleyici"));
}

TInewsYukleyici::~TInewsYukleyici()
{
    Bitir();
    wait();
}

void TInewsYukleyici::Bitir()
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FBitir = true;
    }
    FUyandir.notify_all();
}

void TInewsYukleyici::TakipAta(const TInewsTakip &Takip)
{
    std::lock_guard<std::mutex> k(FKilit);
    FTakip = Takip;
}

bool TInewsYukleyici::BitirIstendi() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FBitir;
}

void TInewsYukleyici::run()
{
    for (;;) {
        TInewsTakip takip;
        {
            std::unique_lock<std::mutex> k(FKilit);
            if (FUyandir.wait_for(k, std::chrono::milliseconds(FAralikMsn), [this] { return FBitir; }))
                return;
            takip = FTakip;
        }
        bool degisti = false;
        QString metin;
        try {
            // Skipped while a load or update of the UI side holds the client.
            if (!Yonetici->AkisGuncelleDene(&degisti, &metin, &takip) || !degisti)
                continue;
        } catch (const EInewsHata &e) {
            // A failed pass ends the auto update; the window is told why.
            QPointer<TInewsYukleyici> ben(this);
            const QString hata = e.Mesaj();
            QMetaObject::invokeMethod(
                this,
                [ben, hata] {
                    if (ben && !ben->BitirIstendi() && ben->OnHata)
                        ben->OnHata(ben.data(), hata);
                },
                Qt::QueuedConnection);
            return;
        }
        // Hand the text over and wait until the UI took it, or until asked to
        // end (the UI may be waiting for this thread at close).
        std::unique_lock<std::mutex> k(FKilit);
        if (FBitir)
            return;
        const quint64 beklenen = FTeslim + 1;
        QPointer<TInewsYukleyici> ben(this);
        QMetaObject::invokeMethod(
            this,
            [ben, metin] {
                if (!ben)
                    return;
                if (!ben->BitirIstendi() && ben->OnGuncellendi)
                    ben->OnGuncellendi(ben.data(), metin);
                {
                    std::lock_guard<std::mutex> t(ben->FKilit);
                    ++ben->FTeslim;
                }
                ben->FUyandir.notify_all();
            },
            Qt::QueuedConnection);
        FUyandir.wait(k, [&] { return FBitir || FTeslim >= beklenen; });
        if (FBitir)
            return;
    }
}
