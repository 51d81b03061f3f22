#include "studio/ana/AnaEkran.h"
#include "Yardimci/Ayar.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// SIGTERM (a shutdown, kill) and SIGHUP (the session gone) close the window
// as Exit does, without questions. The handler only writes the signal into a
// pipe; the event loop reads it and closes.
int sinyalBoru[2] = {-1, -1};

void SinyalGeldi(int no)
{
    const int eski = errno;
    const char c = char(no);
    [[maybe_unused]] const ssize_t n = ::write(sinyalBoru[1], &c, 1);
    errno = eski;
}

bool KapatmaSinyalleriniYakala()
{
    if (::pipe2(sinyalBoru, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = SinyalGeldi;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGHUP, &sa, nullptr) == 0;
}

}   // namespace

int main(int argc, char **argv)
{
    // On X11 the application name is the window class.
    QApplication::setApplicationName(QString::fromLatin1(TAnaEkran::PencereSinifi));
    QApplication app(argc, argv);
    AyarlarBaslat(Ayar);

    // Qt has taken its own options out: what is left are files.
    const QStringList argumanlar = app.arguments().mid(1);
    // The first window takes the file however long it asks about its own
    // changes; success is reported only when it did.
    bool teslim = true;
    if (TAnaEkran::OncekiOrnegeGonder(QString::fromLatin1(TAnaEkran::SinifAdi), argumanlar, &teslim))
        return teslim ? 0 : 1;

    // Caught from here on: a signal during the window's creation waits in the
    // pipe and closes the window once it exists.
    const bool yakalandi = KapatmaSinyalleriniYakala();
    int sonuc = 0;
    {
        TAnaEkran pencere(argumanlar);
        std::unique_ptr<QSocketNotifier> dinleyici;
        if (yakalandi) {
            dinleyici = std::make_unique<QSocketNotifier>(sinyalBoru[0], QSocketNotifier::Read);
            QObject::connect(dinleyici.get(), &QSocketNotifier::activated, &pencere, [&pencere] {
                char tampon[16];
                while (::read(sinyalBoru[0], tampon, sizeof tampon) > 0) {}
                pencere.SorusuzKapat();
            });
        }
        pencere.show();
        sonuc = app.exec();
    }
    Ayar.Free();
    return sonuc;
}
