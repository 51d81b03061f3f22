/*
 * Turns SIGTERM and SIGHUP into a callback on the event loop through a process-wide pipe, which
 * Yakala must create before Dinle.
 */
#include "platform/KapatmaSinyali.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::KapatmaSinyali {

namespace {

int boru[2] = {-1, -1};

void Geldi(int no)
{
    // The interrupted code may be about to read errno, so write must not change it.
    const int eski = errno;
    const char c = char(no);
    [[maybe_unused]] const ssize_t n = ::write(boru[1], &c, 1);
    errno = eski;
}

}   // namespace

bool Yakala()
{
    // Non-blocking, so a full pipe can't stall the handler and the read loop in Dinle ends once it
    // is empty.
    if (boru[0] < 0 && ::pipe2(boru, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = Geldi;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGHUP, &sa, nullptr) == 0;
}

void Dinle(QObject *sahip, std::function<void()> Kapat)
{
    if (boru[0] < 0)
        return;
    auto *dinleyici = new QSocketNotifier(boru[0], QSocketNotifier::Read, sahip);
    QObject::connect(dinleyici, &QSocketNotifier::activated, sahip, [Kapat = std::move(Kapat)] {
        char tampon[16];
        while (::read(boru[0], tampon, sizeof tampon) > 0) {}
        Kapat();
    });
}

}   // namespace platform::KapatmaSinyali
