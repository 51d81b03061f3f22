#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

// Waits for a condition while the event loop runs; never a bare sleep.
inline bool bekle(const std::function<bool()> &kosul, int msn = 5000)
{
    QDeadlineTimer son(msn);
    while (!kosul()) {
        if (son.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
