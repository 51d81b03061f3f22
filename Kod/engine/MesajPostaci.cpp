/*
 * Hands message codes from the callers to one worker thread, which passes them to the given
 * function in queue order.
 */
#include "engine/MesajPostaci.h"

TMesajPostaci::TMesajPostaci(std::function<void(int)> gonder) : FGonder(std::move(gonder)), FIplik([this] { calis(); })
{
}

TMesajPostaci::~TMesajPostaci()
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FBitir = true;
    }
    FUyari.notify_one();
    FIplik.join();
}

void TMesajPostaci::Gonder(int kod)
{
    {
        std::lock_guard<std::mutex> k(FKilit);
        FKuyruk.push_back(kod);
    }
    FUyari.notify_one();
}

void TMesajPostaci::calis()
{
    std::unique_lock<std::mutex> k(FKilit);
    for (;;) {
        FUyari.wait(k, [this] { return FBitir || !FKuyruk.empty(); });
        if (FKuyruk.empty())
            return;   // asked to end, nothing left to post
        const int kod = FKuyruk.front();
        FKuyruk.pop_front();
        // Unlocked while posting, so Gonder can queue further codes meanwhile; locked again before
        // the queue is next looked at.
        k.unlock();
        FGonder(kod);
        k.lock();
    }
}
