/*
 * Passes a fixed set of images round between producer and consumer by pointer, without copying
 * pixels. A frame goes from FBos through Al to the producer, through Koy into FKuyruk, through
 * Bekle to the consumer and through Birak back to FBos. One mutex guards both lists, the closed
 * flag and the counters.
 */
#include "engine/cikis/KareKuyruk.h"

#include <algorithm>
#include <chrono>

TKareKuyruk::TKareKuyruk(int Derinlik) : FDerinlik(std::max(1, Derinlik)) {}

void TKareKuyruk::Hazirla(QSize Boyut, QImage::Format Bicim)
{
    std::lock_guard<std::mutex> k(FKilit);
    // Both lists point into FKareler, so they are emptied with it; frames still held from before
    // become invalid.
    FKuyruk.clear();
    FBos.clear();
    FKareler.clear();
    FBoyut = Boyut;
    if (Boyut.isEmpty())
        return;
    FKareler.reserve(size_t(FDerinlik) + 2);
    for (int i = 0; i < FDerinlik + 2; ++i) {
        FKareler.emplace_back(Boyut, Bicim);
        FKareler.back().fill(0);
    }
    // Pointers are taken once all images exist, as growing the vector could move them. Depth 3
    // gives five frames.
    for (QImage &kare : FKareler)
        FBos.push_back(&kare);
}

QImage *TKareKuyruk::Al()
{
    std::lock_guard<std::mutex> k(FKilit);
    if (!FBos.empty()) {
        QImage *kare = FBos.back();
        FBos.pop_back();
        return kare;
    }
    // Also reached when all frames are held outside the queue.
    if (FKuyruk.empty())
        return nullptr;
    QImage *kare = FKuyruk.front();
    FKuyruk.pop_front();
    ++FDusen;
    return kare;
}

void TKareKuyruk::Koy(QImage *Kare)
{
    if (!Kare)
        return;
    {
        std::lock_guard<std::mutex> k(FKilit);
        // never deeper than the depth, whatever the caller did with Al
        while (int(FKuyruk.size()) >= FDerinlik) {
            FBos.push_back(FKuyruk.front());
            FKuyruk.pop_front();
            ++FDusen;
        }
        FKuyruk.push_back(Kare);
        ++FKonan;
    }
    FKosul.notify_one();
}

void TKareKuyruk::Vazgec(QImage *Kare)
{
    if (!Kare)
        return;
    std::lock_guard<std::mutex> k(FKilit);
    FBos.push_back(Kare);
}

QImage *TKareKuyruk::Bekle(int beklemeMs)
{
    std::unique_lock<std::mutex> k(FKilit);
    // The condition is checked before sleeping, so a frame already queued returns at once; a
    // negative wait counts as 0.
    FKosul.wait_for(k, std::chrono::milliseconds(std::max(0, beklemeMs)),
                    [this] { return FKapali || !FKuyruk.empty(); });
    // Closing wins over queued frames, which stay queued and can be fetched after Ac.
    if (FKapali || FKuyruk.empty())
        return nullptr;
    QImage *kare = FKuyruk.front();
    FKuyruk.pop_front();
    return kare;
}

void TKareKuyruk::Birak(QImage *Kare) { Vazgec(Kare); }

void TKareKuyruk::Kapat()
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        // Changed under the lock, so a consumer about to sleep cannot miss the wake-up.
        FKapali = true;
    }
    FKosul.notify_all();
}

void TKareKuyruk::Ac()
{
    std::lock_guard<std::mutex> k(FKilit);
    FKapali = false;
}

int TKareKuyruk::Kuyrukta() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return int(FKuyruk.size());
}

std::uint64_t TKareKuyruk::Konan() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FKonan;
}

std::uint64_t TKareKuyruk::Dusen() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FDusen;
}
