#pragma once
// The iNews auto update: a thread that asks the client for an update of the
// loaded queue every interval and, when the queue changed, hands the new text
// to the UI thread and waits until the UI has taken it, so the editor is
// reloaded between two passes, never during one.

#include "newsroom/InewsFtpYonetim.h"

#include <QString>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class TInewsYukleyici : public QThread {
    Q_OBJECT
public:
    // Created on the UI thread; not started. aralikMsn: the pause between passes.
    explicit TInewsYukleyici(TInewsFtpYonetim *AYonetici, int aralikMsn = 1700, QObject *parent = nullptr);
    // Asks the thread to end and waits for it.
    ~TInewsYukleyici() override;

    TInewsFtpYonetim *const Yonetici;   // not owned
    // Runs on the UI thread, the thread waiting, after a pass that changed the queue.
    std::function<void(TInewsYukleyici *Sender, const QString &AkisMetin)> OnGuncellendi;
    // Runs on the UI thread, queued, when a failed pass ended the thread.
    std::function<void(TInewsYukleyici *Sender, const QString &Hata)> OnHata;

    // Any thread: end after the current pause or pass; never blocks.
    void Bitir();
    bool BitirIstendi() const;
    // Any thread: the settings and queue with which the next passes take the
    // queue up again when the client lost it; never waits for a pass.
    void TakipAta(const TInewsTakip &Takip);

protected:
    void run() override;

private:
    const int FAralikMsn;
    mutable std::mutex FKilit;
    std::condition_variable FUyandir;
    bool FBitir = false;
    TInewsTakip FTakip;
    quint64 FTeslim = 0;   // hand-offs the UI has finished
};
