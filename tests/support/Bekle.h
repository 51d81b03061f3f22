#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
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

// Time-outs stretch by that and by how far the machine is loaded past its cores
// when the wait starts (other test programs, other builds), so a deadline fails
// only for the thing itself.
inline int beklemeCarpan()
{
    int yukCarpan = 1;
    double yuk = 0;
    if (getloadavg(&yuk, 1) == 1) {
        // The cores this process may run on (taskset), not all the machine's.
        cpu_set_t kume;
        CPU_ZERO(&kume);
        const int izinli = sched_getaffinity(0, sizeof kume, &kume) == 0 ? CPU_COUNT(&kume) : 0;
        const double cekirdek = std::max(1, izinli > 0 ? izinli : int(std::thread::hardware_concurrency()));
        yukCarpan = std::clamp(int(std::ceil(yuk / cekirdek)), 1, 8);
    }
    return sabitCarpan() * yukCarpan;
}

// Waits for a condition while the event loop runs; never a bare sleep.
inline bool bekle(const std::function<bool()> &kosul, int msn = 5000)
{
    QDeadlineTimer son(qint64(msn) * beklemeCarpan());
    while (!kosul()) {
        if (son.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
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
