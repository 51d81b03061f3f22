// iNews queue load over loopback: a 500-story queue from the test FTP server,
// then an update pass that finds no change. Prints the figures.
#include "newsroom/InewsFtpYonetim.h"

#include "support/SahteFtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = 500;
    SahteFtp ftp;
    ftp.dizin("SHOW.RUNDOWN");
    const QByteArray govde = QByteArray("<p>") + QByteArray(600, 'x') + "</p>";
    for (int i = 1; i <= n; ++i) {
        const QString kod = QString("%1").arg(i, 8, 16, QChar('0')).toUpper();
        ftp.hikaye(
            "SHOW.RUNDOWN",
            QString("-rw-r--r-- 1 news news 1234 2026-12-16 12:00:00 %1:00000001:66321A0B STORY %2").arg(kod).arg(i),
            kod,
            "<head><meta words=90 rate=180></head><fields><f id=title>Story " + QByteArray::number(i)
                + "</f></fields><body>" + govde + "</body>");
    }
    TInewsFtpYonetim inews;
    inews.BaglantiHazirla("127.0.0.1", ftp.port(), "news", "gizli", false, true, true, false);
    QElapsedTimer t;
    t.start();
    if (!inews.Baglan() || !inews.AkisYukle("SHOW.RUNDOWN")) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(inews.SonHata()));
        return 1;
    }
    const qint64 yukleme = t.elapsed();
    std::printf("full load of %d stories: %lld ms (goal <= 3000 ms)\n", int(inews.Dosyalar().size()), yukleme);

    ftp.komutlariSil();
    t.restart();
    const bool degisti = inews.AkisGuncelle();
    std::printf("update pass without change: %lld ms, changed=%d, LIST=%d RETR=%d (goal: listing only)\n", t.elapsed(),
                int(degisti), ftp.sayi("LIST"), ftp.sayi("RETR"));
    return 0;
}
