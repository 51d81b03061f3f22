#pragma once
// One open or import at a time on a worker thread, so the window never waits
// for a converter. Created, started and destroyed on the UI thread; its
// signals are emitted on the UI thread. Iptal may be called from any thread.
// The window waits for Bitti in a loop of its own (the progress box), where
// its other work runs; a second start's file waits until the open is over.
#include "studio/dosya/BetikDosya.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

class TIceAktarmaIsi : public QObject {
    Q_OBJECT
public:
    explicit TIceAktarmaIsi(QObject *parent = nullptr);
    ~TIceAktarmaIsi() override;   // cancels a running import and waits for it

    // Starts TBetikDosya::DosyaAc on the file; false while one still runs.
    bool Baslat(const QString &Dosya);
    // Asks the running import to stop; it ends with TAcmaDurum::Iptal.
    void Iptal();
    bool Calisiyor() const;

signals:
    void Ilerleme(int yuzde);              // 0..100; -1: working, no measure
    void Bitti(const TAcmaSonuc &sonuc);   // once per Baslat, after the worker ended

private:
    void Sonlandi(const TAcmaSonuc &sonuc);
    std::atomic<bool> FIptal{false};
    std::atomic<int> FSonYuzde{-2};
    QThread *FIs = nullptr;
};
