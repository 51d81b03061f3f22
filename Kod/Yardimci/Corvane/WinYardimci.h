#pragma once
// Process, mutex, locale and shell helpers of both programs, on the Linux
// stand-ins of Kod/platform.
#include "platform/IsimliMutex.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

namespace Corvane {

// The engine's single-instance mutex: created by the engine for its life,
// tested by the Studio.
inline constexpr char EngineMutexAdi[] = "PravioEngineTekOrnek";

// Mutex handle; the lock is released when it is destroyed (or the process ends).
using TMutex = std::unique_ptr<platform::IsimliMutex>;

// True when a mutex of that name is held (or can't be inspected).
bool MutexVar(const QString &Ad);
// A new named mutex, or nullptr when one of that name already exists.
TMutex MutexOlustur(const QString &Ad);

// Starts Program (no arguments) with Klasor as working folder.
bool ProgramCalistir(const QString &Program, const QString &Klasor);

inline constexpr quint32 ZamanAsimiSonsuz = 0xFFFFFFFF;
// Starts Program with its argument list (never a shell command line). The
// window show code has no meaning here and is ignored. Without Bekle: true
// once started. With Bekle: true when it ended within ZamanAsimi ms
// (ZamanAsimiSonsuz waits without limit); otherwise it is killed, false.
bool KomutCalistir(const QString &Program, const QStringList &Argumanlar, quint16 Gosterim, quint32 ZamanAsimi,
                   bool Bekle);

// Locale items (the Windows LCTYPE values) that YerelAyarMetni answers.
enum : quint32 {
    LOCALE_SDECIMAL = 0x0E,
    LOCALE_STHOUSAND = 0x0F,
    LOCALE_SISO639LANGNAME = 0x59,
    LOCALE_SISO3166CTRYNAME = 0x5A,
};
// Text of that locale item, trimmed; empty when unknown/unavailable.
QString YerelAyarMetni(quint32 Oge, const QLocale &Yerel = QLocale::system());
// The user locale's two-letter language code in upper case ("TR", "EN");
// empty for the C locale.
QString SistemDilKodu(const QLocale &Yerel = QLocale::system());

// Shows the file selected in the file manager.
void DosyaGezgindeGoster(const QString &Yol);
// Opens a file or folder with its default application.
void DosyaAc(const QString &Yol);

}   // namespace Corvane
