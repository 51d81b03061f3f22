#pragma once
// This process starved of CPU for a test: every thread of it pinned to one
// core beside two busy loops there. A WebEngine page's renderer is a process
// of its own and stays free, so the page runs ahead of the Studio, as on a
// loaded machine. Made and ended on the test's thread.
#include <QDir>
#include <QString>

#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

class TIslemciAclik {
public:
    TIslemciAclik()
    {
        sched_getaffinity(0, sizeof FEski, &FEski);
        int cpu = 0;
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &FEski))
                cpu = i;
        CPU_ZERO(&FTek);
        CPU_SET(cpu, &FTek);
        Sabitle(FTek);
        for (int i = 0; i < 2; ++i)
            FDongu.emplace_back([this] {
                while (!FDur.load(std::memory_order_relaxed)) {}
            });
    }
    ~TIslemciAclik()
    {
        FDur = true;
        for (std::thread &t : FDongu)
            t.join();
        Sabitle(FEski);
    }
    TIslemciAclik(const TIslemciAclik &) = delete;
    TIslemciAclik &operator=(const TIslemciAclik &) = delete;

private:
    static void Sabitle(const cpu_set_t &m)
    {
        for (const QString &t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(t.toInt(), sizeof m, &m);
    }
    cpu_set_t FEski, FTek;
    std::atomic<bool> FDur{false};
    std::vector<std::thread> FDongu;
};
