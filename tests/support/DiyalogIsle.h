#pragma once
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>

// Runs Ac, which opens a modal dialog of type T, and Isle on that dialog once
// it shows. False when no such dialog came up. Polled: the opener may run
// nested event loops of its own before the dialog shows.
template <class T>
bool DiyalogIsle(const std::function<void()> &Ac, const std::function<void(T *)> &Isle)
{
    bool geldi = false;
    QTimer saat;
    saat.setInterval(20);
    QObject::connect(&saat, &QTimer::timeout, [&] {
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (geldi || !d || !d->windowHandle() || !d->windowHandle()->isExposed())
            return;
        geldi = true;
        saat.stop();
        Isle(d);
    });
    saat.start();
    Ac();
    return geldi;
}
