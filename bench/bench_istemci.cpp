// The Studio's reply reader: one large engine reply (a script sent back by
// "ICERIK GETIR") arriving in 64 KB reads, cut by the same call the socket's
// read handler makes. Prints the time per reply size and its growth per
// doubling, with the reader's scan mark and, for comparison, searching the
// pool from its start on every read.

#include "studio/baglanti/IstemciYonetim.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr qsizetype Okuma = 64 * 1024;

// Milliseconds to take in a reply of `boy` bytes; the mark forgotten after
// every read when `isaretli` is false.
double sure(qsizetype boy, bool isaretli)
{
    const QByteArray yanit =
        QByteArray("<pravio komut=\"ICERIK\" param=\"YAZI\">") + QByteArray(boy, 'A') + QByteArray("</pravio>\r\n");
    QByteArray havuz;
    qsizetype bakilan = 0;
    int adet = 0;
    QElapsedTimer t;
    t.start();
    for (qsizetype i = 0; i < yanit.size(); i += Okuma) {
        havuz.append(yanit.constData() + i, std::min(Okuma, yanit.size() - i));
        if (!isaretli)
            bakilan = 0;
        adet += int(TIstemciYonetim::HavuzKes(havuz, bakilan).size());
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (adet != 1)
        std::printf("  (%d replies cut, expected 1)\n", adet);
    return ms;
}

}   // namespace

int main()
{
    std::printf("reply reader, %lld KB reads\n", static_cast<long long>(Okuma / 1024));
    for (const bool isaretli : {true, false}) {
        std::printf("%s\n", isaretli ? "with the scan mark:" : "searched from the start on each read:");
        double onceki = 0;
        for (const int mb : {4, 8, 16, 32}) {
            const double ms = sure(qsizetype(mb) * 1024 * 1024, isaretli);
            if (onceki > 0)
                std::printf("  %2d MB  %8.1f ms  x%.1f per doubling\n", mb, ms, ms / onceki);
            else
                std::printf("  %2d MB  %8.1f ms\n", mb, ms);
            onceki = ms;
        }
    }
    return 0;
}
