#pragma once
// Bounded frame queue between the UI thread, which fills frames, and an
// output's own thread, which consumes them. The frames are allocated once
// (Hazirla): depth queued frames, one the consumer holds and one being
// filled. When the consumer cannot keep up the oldest queued frame is
// dropped and counted, so the producer never waits and the freshest picture
// is the one that goes out.
// Threads: Hazirla while no consumer runs; Al, Koy, Vazgec on the producer
// (UI) thread; Bekle and Birak on the consumer thread; Kapat, Ac and the
// counters from any thread.
#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class TKareKuyruk {
public:
    explicit TKareKuyruk(int Derinlik = 3);

    // Allocates the frames; drops whatever was queued.
    void Hazirla(QSize Boyut, QImage::Format Bicim);
    QSize Boyut() const { return FBoyut; }
    int Derinlik() const { return FDerinlik; }

    // A free frame to fill, taken back from the oldest queued one when none
    // is free (that one counts as dropped). Null before Hazirla.
    QImage *Al();
    // Queues a filled frame.
    void Koy(QImage *Kare);
    // Gives back a frame from Al without queueing it.
    void Vazgec(QImage *Kare);

    // The next frame, waiting up to beklemeMs; null on time-out or once closed.
    QImage *Bekle(int beklemeMs);
    void Birak(QImage *Kare);

    // Wakes and refuses the consumer until Ac.
    void Kapat();
    void Ac();

    int Kuyrukta() const;
    std::uint64_t Konan() const;
    std::uint64_t Dusen() const;

private:
    const int FDerinlik;
    QSize FBoyut;
    std::vector<QImage> FKareler;
    mutable std::mutex FKilit;
    std::condition_variable FKosul;
    std::vector<QImage *> FBos;
    std::deque<QImage *> FKuyruk;
    bool FKapali = false;
    std::uint64_t FKonan = 0;
    std::uint64_t FDusen = 0;
};
