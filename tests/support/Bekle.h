#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

// Time-outs stretch by PRAVIO_TEST_BEKLEME_CARPAN (a whole number, default 1:
// the sanitizer build runs everything a few times slower) and by how far the
// machine is loaded past its cores when the wait starts (other test programs,
// other builds), so a deadline fails only for the thing itself.
inline int beklemeCarpan()
{
    static const int sabit = [] {
        bool tamam = false;
        const int v = qEnvironmentVariableIntValue("PRAVIO_TEST_BEKLEME_CARPAN", &tamam);
        return tamam && v > 1 ? v : 1;
    }();
    int yukCarpan = 1;
    double yuk = 0;
    if (getloadavg(&yuk, 1) == 1) {
        const double cekirdek = std::max(1u, std::thread::hardware_concurrency());
        yukCarpan = std::clamp(int(std::ceil(yuk / cekirdek)), 1, 8);
    }
    return sabit * yukCarpan;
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
