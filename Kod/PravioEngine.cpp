#include "engine/Ana.h"
#include "Yardimci/EngineAyar.h"
#include "platform/KapatmaSinyali.h"
#include "platform/PencereUcu.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // On X11 the application name is the window class: the Studio's preview
    // finds the output window by it.
    QApplication::setApplicationName(QString::fromLatin1(TPVEngine::PencereSinifi));
    QApplication app(argc, argv);

    TEngineAyar &ayar = EngineAyar();
    AyarlarBaslat(ayar);

    TPVEngine::KomutSatiriIsle(app.arguments());

    // Single instance: the lock lives as long as this process.
    const Corvane::TMutex kilit = Corvane::MutexOlustur(QString::fromLatin1(Corvane::EngineMutexAdi));
    if (!kilit) {
        platform::PencereUcu::oneGetir(QString::fromLatin1(TPVEngine::SinifAdi));
        return 0;
    }

    // A shutdown's SIGTERM runs the close sequence as PROGRAM KAPAT does:
    // settings and placement saved, every client told.
    platform::KapatmaSinyali::Yakala();
    int sonuc = 0;
    {
        TPVEngine pencere(ayar);
        platform::KapatmaSinyali::Dinle(&pencere, [&pencere] { pencere.ProgramKapat(); });
        pencere.show();
        sonuc = app.exec();
    }
    return sonuc;
}
