#pragma once
// How a long import reports progress and learns that it was cancelled. The
// worker that runs the import calls both; the callback must be safe to call
// from that thread (the import job queues it to the UI thread).
#include <QtGlobal>
#include <atomic>
#include <functional>

struct TIlerleme {
    std::function<void(int yuzde)> Bildir;   // 0..100; -1 = working, no measure
    const std::atomic<bool> *IptalBayrak = nullptr;

    bool Iptal() const { return IptalBayrak && IptalBayrak->load(std::memory_order_relaxed); }
    void Yuzde(int yuzde) const
    {
        if (Bildir)
            Bildir(yuzde);
    }
    // Step `yapilan` of `toplam`, mapped into the range [bas, son].
    void Adim(qint64 yapilan, qint64 toplam, int bas = 0, int son = 100) const
    {
        if (Bildir && toplam > 0)
            Bildir(bas + int((son - bas) * yapilan / toplam));
    }
};
