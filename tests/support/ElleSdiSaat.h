#pragma once
// A card clock that moves only when the test moves it. A thread waiting on
// it wakes when the time comes or when woken; the test can see it asleep.
#include "platform/DecklinkApi.h"

#include <condition_variable>
#include <mutex>

class ElleSdiSaat : public platform::SdiSaat {
public:
    explicit ElleSdiSaat(qint64 baslangic = 1000000000) : simdi_(baslangic) {}

    qint64 simdiNs() const override
    {
        std::lock_guard<std::mutex> k(kilit_);
        return simdi_;
    }
    void bekle(qint64 hedefNs) override
    {
        std::unique_lock<std::mutex> k(kilit_);
        const quint64 nesil = nesil_;
        hedef_ = hedefNs;
        kosul_.wait(k, [&] { return simdi_ >= hedefNs || nesil_ != nesil; });
        hedef_ = -1;
    }
    void uyandir() override
    {
        std::lock_guard<std::mutex> k(kilit_);
        ++nesil_;
        kosul_.notify_all();
    }
    void ilerle(qint64 ns) { ayarla(simdiNs() + ns); }
    void ayarla(qint64 ns)
    {
        std::lock_guard<std::mutex> k(kilit_);
        simdi_ = ns;
        kosul_.notify_all();
    }
    // A thread sleeps on the clock until a time still to come.
    bool uyuyor() const
    {
        std::lock_guard<std::mutex> k(kilit_);
        return hedef_ > simdi_;
    }

private:
    mutable std::mutex kilit_;
    std::condition_variable kosul_;
    qint64 simdi_;
    qint64 hedef_ = -1;
    quint64 nesil_ = 0;
};
