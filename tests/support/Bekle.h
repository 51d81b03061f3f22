#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

// Time-outs stretch by PRAVIO_TEST_BEKLEME_CARPAN (a whole number, default 1):
// the sanitizer build runs everything a few times slower.
inline int beklemeCarpan()
{
    static const int c = [] {
        bool tamam = false;
        const int v = qEnvironmentVariableIntValue("PRAVIO_TEST_BEKLEME_CARPAN", &tamam);
        return tamam && v > 1 ? v : 1;
    }();
    return c;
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
