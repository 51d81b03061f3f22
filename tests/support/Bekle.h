#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sched.h>
#include <thread>

// The sanitizer build runs everything a few times slower: PRAVIO_TEST_BEKLEME_CARPAN
// (a whole number, default 1) stretches every wait and pause by it.
inline int sabitCarpan()
{
    static const int c = [] {
        bool tamam = false;
        const int v = qEnvironmentVariableIntValue("PRAVIO_TEST_BEKLEME_CARPAN", &tamam);
        return tamam && v > 1 ? v : 1;
    }();
    return c;
}

// Threads ready to run this moment, machine-wide (0 when unknown).
inline int hazirIsSayisi()
{
    FILE *f = std::fopen("/proc/stat", "r");
    if (!f)
        return 0;
    char satir[256];
    int n = 0;
    while (std::fgets(satir, sizeof satir, f))
        if (std::sscanf(satir, "procs_running %d", &n) == 1)
            break;
    std::fclose(f);
    return n;
}

// Time-outs stretch by that and by how far the machine is loaded past the
// cores this process may use (other test programs, other builds): the
// one-minute load, or the threads ready to run now when more, so a burst
// counts before the average has caught up with it.
inline int beklemeCarpan()
{
    double yuk = 0;
    if (getloadavg(&yuk, 1) != 1)
        yuk = 0;
    yuk = std::max(yuk, double(hazirIsSayisi()));
    // The cores this process may run on (taskset), not all the machine's.
    cpu_set_t kume;
    CPU_ZERO(&kume);
    const int izinli = sched_getaffinity(0, sizeof kume, &kume) == 0 ? CPU_COUNT(&kume) : 0;
    const double cekirdek = std::max(1, izinli > 0 ? izinli : int(std::thread::hardware_concurrency()));
    return sabitCarpan() * std::clamp(int(std::ceil(yuk / cekirdek)), 1, 8);
}

// Waits for a condition while the event loop runs; never a bare sleep. The
// deadline follows the load through the wait, so a burst midway stretches it.
// It fails only on a look begun past the deadline: a condition that asks a
// starved page can take longer than the whole wait to answer.
inline bool bekle(const std::function<bool()> &kosul, int msn = 5000)
{
    QElapsedTimer saat;
    saat.start();
    int carpan = beklemeCarpan();
    qint64 olcum = 0;
    for (;;) {
        const qint64 bas = saat.elapsed();
        if (kosul())
            return true;
        if (bas - olcum >= 100) {
            carpan = std::max(carpan, beklemeCarpan());
            olcum = bas;
        }
        if (bas >= qint64(msn) * carpan)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Lets the event loop run for a while: a pause whose length the test relies on
// (sampling, "nothing happens meanwhile"), so the load does not stretch it.
inline void dinlen(int msn)
{
    QDeadlineTimer son(qint64(msn) * sabitCarpan());
    while (!son.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
