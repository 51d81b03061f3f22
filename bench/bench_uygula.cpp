// The Studio window while an iNews queue of 5,000 stories loads from the test
// FTP server and the settings' Apply is pressed in the middle of it: prints
// the largest gap between two paints of a label the window redraws every
// 16 ms, and between two ticks of a 10 ms timer (goal: no gap over 200 ms).
// Needs an X display (run under xvfb-run); as root also QTWEBENGINE_DISABLE_SANDBOX=1.

#include "newsroom/InewsStudio.h"
#include "studio/ana/AnaEkran.h"
#include "studio/ayar/AyarEkran.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"

#include "support/SahteFtp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The times of one kind of event on a watched object, and their largest gap
// (over all, or around one moment).
struct TBosluk : QObject {
    QEvent::Type Tur;
    QElapsedTimer Saat;
    std::vector<qint64> Anlar;
    bool Olc = false;
    explicit TBosluk(QEvent::Type tur) : Tur(tur) { Saat.start(); }
    void Vur()
    {
        if (Olc)
            Anlar.push_back(Saat.elapsed());
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == Tur)
            Vur();
        return false;
    }
    // From, to: on the same clock; -1 for all.
    qint64 EnBuyuk(qint64 bas = -1, qint64 son = -1) const
    {
        qint64 b = 0;
        for (size_t i = 1; i < Anlar.size(); ++i)
            if (bas < 0 || (Anlar[i] >= bas && Anlar[i - 1] <= son))
                b = std::max(b, Anlar[i] - Anlar[i - 1]);
        return b;
    }
};

}   // namespace

int main(int argc, char **argv)
{
    QTemporaryDir ev;
    qputenv("HOME", ev.path().toUtf8());
    qputenv("PRAVIO_HOME", (ev.path() + "/work").toUtf8());
    qputenv("XDG_CONFIG_HOME", (ev.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (ev.path() + "/.cache").toUtf8());
    QApplication app(argc, argv);
    const int n = 5000;
    SahteFtp ftp;
    ftp.dizin("SHOW.LONG");
    for (int i = 1; i <= n; ++i) {
        const QString kod = QString("%1").arg(i, 8, 16, QChar('0')).toUpper();
        ftp.hikaye(
            "SHOW.LONG",
            QString("-rw-r--r-- 1 news news 1234 2026-12-16 12:00:00 %1:00000001:66321A0B STORY %2").arg(kod).arg(i),
            kod,
            "<head><meta words=90 rate=180></head><fields><f id=title>Story " + QByteArray::number(i)
                + "</f></fields><body><p>" + QByteArray(300, 'x') + "</p></body>");
    }

    AyarlarBaslat(Ayar);
    TAnaEkran ekran;
    ekran.SurumDenetimGecikme = 3600000;
    ekran.show();
    Ayar.INews.Adres = "127.0.0.1";
    Ayar.INews.Port = ftp.port();
    Ayar.INews.Kullanici = "news";
    Ayar.INews.Parola = "gizli";
    Ayar.INews.FtpPassive = true;
    Ayar.INews.FtpSecure = false;

    TBosluk boya(QEvent::Paint), tik(QEvent::None);
    ekran.DurumPanelYazi->installEventFilter(&boya);
    int sayac = 0;
    QTimer yeniden;
    QObject::connect(&yeniden, &QTimer::timeout, [&] { ekran.DurumPanelYazi->setText(QString::number(++sayac)); });
    QTimer tikSaat;
    QObject::connect(&tikSaat, &QTimer::timeout, [&] { tik.Vur(); });

    QElapsedTimer sure;
    qint64 uygulamaMs = -1, uygulaDonus = -1, uygulaAn = -1;
    bool uygulandi = false;
    // Apply once a tenth of the queue is in.
    QTimer is;
    QObject::connect(&is, &QTimer::timeout, [&] {
        if (!uygulandi && ftp.sayi("RETR") >= n / 10) {
            uygulandi = true;
            QTimer::singleShot(0, &ekran, [&] { ekran.AyarEkranGoster(0); });
            return;
        }
        auto *d = qobject_cast<TAyarEkran *>(QApplication::activeModalWidget());
        if (!d)
            return;
        is.stop();
        QElapsedTimer t;
        t.start();
        uygulaAn = boya.Saat.elapsed();
        d->findChild<QPushButton *>("KomutUygula")->click();
        uygulamaMs = t.elapsed();
        uygulaDonus = sure.elapsed();
        d->reject();
    });

    QTimer::singleShot(1500, &ekran, [&] {
        boya.Olc = tik.Olc = true;
        yeniden.start(16);
        tikSaat.start(10);
        is.start(20);
        sure.start();
        ekran.INews()->AkisListeInewsDblClick("SHOW.LONG");
    });
    QTimer bitti;
    QObject::connect(&bitti, &QTimer::timeout, [&] {
        if (sure.isValid() && uygulaDonus >= 0 && !ekran.INews()->Yukleniyor())
            app.quit();
    });
    bitti.start(50);
    app.exec();
    const qint64 toplam = sure.elapsed();
    std::printf("load of %d stories with Apply pressed at %lld ms: %lld ms in all\n", n, uygulaDonus, toplam);
    std::printf("Apply returned after %lld ms\n", uygulamaMs);
    // Both filters started their clocks together, within a moment.
    std::printf("largest gap within 1 s of Apply: %lld ms between paints, %lld ms between 10 ms timer ticks "
                "(goal <= 200 ms)\n",
                boya.EnBuyuk(uygulaAn - 1000, uygulaAn + 1000), tik.EnBuyuk(uygulaAn - 1000, uygulaAn + 1000));
    std::printf("largest gap over the whole load: %lld ms between paints, %lld ms between ticks\n", boya.EnBuyuk(),
                tik.EnBuyuk());
    ekran.Editor()->DegistiAyarla(false);
    return 0;
}
