#include "engine/Ana.h"
#include "Yardimci/EngineAyar.h"
#include "Yardimci/DilYardimci.h"
#include "jogreg/JogKayit.h"
#include "platform/KapatmaSinyali.h"
#include "platform/PencereUcu.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace {

bool kayitAnahtariVar(int argc, char **argv)
{
    QStringList argumanlar;
    for (int i = 0; i < argc; ++i)
        argumanlar << QString::fromLocal8Bit(argv[i]);
    return TPVEngine::KomutSatiriAnahtarlari(argumanlar).contains(QLatin1String("regcontour"));
}

// "regcontour" where no message box can be shown (no display, or one that does
// not answer, where the GUI would abort): the registration as with a box, its
// result on standard error and in the exit code, since nobody sees it otherwise.
int kutusuzKayit(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AyarlarBaslat(EngineAyar());
    ContourIstemciKaydet();
    const bool kayitli = ContourKayitliMi();
    const QString metin =
        kayitli ? TDil::Dil(QStringLiteral("StdMain_DeviceContourInstalled"),
                            QStringLiteral("Contour Device Support installed successfully."))
                : TDil::Dil(QStringLiteral("StdMain_DeviceUnsuccess"), QStringLiteral("Installation is unsuccessful!"));
    std::fprintf(stderr, "Pravio Engine: %s\n", qPrintable(metin));
    return kayitli ? 0 : 1;
}

}   // namespace

int main(int argc, char **argv)
{
    // On X11 the application name is the window class: the Studio's preview
    // finds the output window by it.
    QApplication::setApplicationName(QString::fromLatin1(TPVEngine::PencereSinifi));
    if (kayitAnahtariVar(argc, argv) && !JogKutuGosterilir())
        return kutusuzKayit(argc, argv);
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
