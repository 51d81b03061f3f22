/*
 * Provides one steady clock for the process, whose waits end at a deadline or when another thread
 * calls uyandir.
 */
#include "platform/DecklinkApi.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

class SistemSaat : public SdiSaat {
public:
    qint64 simdiNs() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void bekle(qint64 hedefNs) override
    {
        const auto hedef = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(hedefNs));
        std::unique_lock<std::mutex> k(FKilit);
        // A waiter leaves once the count differs from the one it entered with: 4 becoming 5
        // releases it, a spurious wake-up doesn't. A wake before entry isn't remembered.
        const quint64 nesil = FNesil;
        FKosul.wait_until(k, hedef, [&] { return FNesil != nesil; });
    }

    void uyandir() override
    {
        {
            std::lock_guard<std::mutex> k(FKilit);
            ++FNesil;
        }
        FKosul.notify_all();
    }

private:
    std::mutex FKilit;
    std::condition_variable FKosul;
    quint64 FNesil = 0;
};

}   // namespace

SdiSaat &SdiSaat::sistem()
{
    static SistemSaat saat;
    return saat;
}

}   // namespace platform
