#include "studio/ana/AnaEkran.h"
#include "Yardimci/Ayar.h"
#include "platform/KapatmaSinyali.h"

#include <QApplication>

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
    platform::KapatmaSinyali::Yakala();
    int sonuc = 0;
    {
        TAnaEkran pencere(argumanlar);
        platform::KapatmaSinyali::Dinle(&pencere, [&pencere] { pencere.SorusuzKapat(); });
        pencere.show();
        sonuc = app.exec();
    }
    Ayar.Free();
    return sonuc;
}
