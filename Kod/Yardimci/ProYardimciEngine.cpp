/*
 * Starts the local engine unless its lock is already held, and logs how each start went.
 */
#include "Yardimci/ProYardimci.h"

#include "Yardimci/AyarOrtak.h"
#include "Yardimci/Corvane/WinYardimci.h"

bool TProYardimci::EngineAc()
{
    if (Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)))
        return true;
    const TAyarOrtak *a = AyarOrtakGetir();
    // Joined to the program name directly, so DizinProgram must end with a slash; without settings
    // the bare name is started.
    const QString dizin = a ? a->DizinProgram : QString();
    const bool basladi = Corvane::ProgramCalistir(dizin + QStringLiteral("PravioEngine"), dizin);
    GunlukYaz(basladi ? QStringLiteral("Local engine started")
                      : QStringLiteral("Local engine could not be started: ") + dizin + QStringLiteral("PravioEngine"));
    return basladi;
}

bool TProYardimci::EngineAcikKontrol(bool OtomatikAc)
{
    const bool acik = Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi));
    if (!acik && OtomatikAc)
        EngineAc();
    // Still false after a successful start.
    return acik;
}
