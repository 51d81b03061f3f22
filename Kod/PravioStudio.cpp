#include "studio/ana/AnaEkran.h"
#include "Yardimci/Ayar.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // On X11 the application name is the window class the engine and a second
    // Studio look for.
    QApplication::setApplicationName(QString::fromLatin1(TAnaEkran::SinifAdi));
    QApplication app(argc, argv);
    AyarlarBaslat(Ayar);

    // Qt has taken its own options out: what is left are files.
    const QStringList argumanlar = app.arguments().mid(1);
    if (TAnaEkran::OncekiOrnegeGonder(QString::fromLatin1(TAnaEkran::SinifAdi), argumanlar))
        return 0;

    int sonuc = 0;
    {
        TAnaEkran pencere(argumanlar);
        pencere.show();
        sonuc = app.exec();
    }
    Ayar.Free();
    return sonuc;
}
