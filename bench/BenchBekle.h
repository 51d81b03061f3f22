#pragma once
// Runs the event loop until the condition holds or msn milliseconds have gone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

inline bool Bekle(const std::function<bool()> &kosul, int msn = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!kosul()) {
        if (t.elapsed() > msn)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
