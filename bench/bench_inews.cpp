// iNews queue load over loopback: a 500-story queue from the test FTP server,
// then an update pass that finds no change; then that pass for queues of
// 1,000 to 8,000 stories and its growth per doubling (2 is linear, 4
// quadratic). Prints the figures.
#include "newsroom/InewsFtpYonetim.h"

#include "support/SahteFtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Kuyruk {
    std::unique_ptr<SahteFtp> ftp = std::make_unique<SahteFtp>();
    std::unique_ptr<TInewsFtpYonetim> inews = std::make_unique<TInewsFtpYonetim>();
};

// A queue of n stories, loaded whole; nullptr when the load failed.
std::unique_ptr<Kuyruk> Yukle(int n, qint64 *sure = nullptr)
{
    auto k = std::make_unique<Kuyruk>();
    k->ftp->dizin("SHOW.RUNDOWN");
    const QByteArray govde = QByteArray("<p>") + QByteArray(600, 'x') + "</p>";
    for (int i = 1; i <= n; ++i) {
        const QString kod = QString("%1").arg(i, 8, 16, QChar('0')).toUpper();
        k->ftp->hikaye(
            "SHOW.RUNDOWN",
            QString("-rw-r--r-- 1 news news 1234 2026-12-16 12:00:00 %1:00000001:66321A0B STORY %2").arg(kod).arg(i),
            kod,
            "<head><meta words=90 rate=180></head><fields><f id=title>Story " + QByteArray::number(i)
                + "</f></fields><body>" + govde + "</body>");
    }
    k->inews->BaglantiHazirla("127.0.0.1", k->ftp->port(), "news", "gizli", false, true, true, false);
    QElapsedTimer t;
    t.start();
    if (!k->inews->Baglan() || !k->inews->AkisYukle("SHOW.RUNDOWN")) {
        std::fprintf(stderr, "load of %d failed: %s\n", n, qPrintable(k->inews->SonHata()));
        return nullptr;
    }
    if (sure)
        *sure = t.elapsed();
    return k;
}

// The median of a few update passes that find no change, in ms.
double GuncellemeSuresi(TInewsFtpYonetim &inews, int tekrar)
{
    std::vector<double> sureler;
    for (int i = 0; i < tekrar; ++i) {
        QElapsedTimer t;
        t.start();
        inews.AkisGuncelle();
        sureler.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(sureler.begin(), sureler.end());
    return sureler[sureler.size() / 2];
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    {
        const int n = 500;
        qint64 yukleme = 0;
        const auto k = Yukle(n, &yukleme);
        if (!k)
            return 1;
        std::printf("full load of %d stories: %lld ms (goal <= 3000 ms)\n", int(k->inews->Dosyalar().size()), yukleme);
        k->ftp->komutlariSil();
        QElapsedTimer t;
        t.start();
        const bool degisti = k->inews->AkisGuncelle();
        std::printf("update pass without change: %lld ms, changed=%d, LIST=%d RETR=%d (goal: listing only)\n",
                    t.elapsed(), int(degisti), k->ftp->sayi("LIST"), k->ftp->sayi("RETR"));
    }

    // The auto update runs this pass every 1.7 s whatever the queue's length.
    std::printf("update pass by queue length (median of 7, LIST over loopback included):\n");
    double onceki = 0;
    for (const int n : {1000, 2000, 4000, 8000}) {
        const auto k = Yukle(n);
        if (!k)
            return 1;
        k->ftp->komutlariSil();
        const double ms = GuncellemeSuresi(*k->inews, 7);
        if (onceki > 0)
            std::printf("  %5d stories: %8.2f ms, x%.2f for the doubling (goal: about 2, linear)\n", n, ms,
                        ms / onceki);
        else
            std::printf("  %5d stories: %8.2f ms\n", n, ms);
        if (k->ftp->sayi("RETR") != 0)
            std::printf("  (unexpected: %d stories downloaded again)\n", k->ftp->sayi("RETR"));
        onceki = ms;
    }
    return 0;
}
