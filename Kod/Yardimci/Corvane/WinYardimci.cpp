/*
 * Thin wrappers that hand mutex, process and shell requests to the platform layer and pass its
 * answers back unchanged. Only the timeout conversion and the choice of locale texts are decided
 * here.
 */
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/Corvane/GenelYardimci.h"

#include "platform/Surec.h"
#include "platform/YerelDil.h"

#include <climits>

namespace Corvane {

bool MutexVar(const QString &Ad) { return platform::IsimliMutex::var(Ad); }

TMutex MutexOlustur(const QString &Ad) { return platform::IsimliMutex::olustur(Ad); }

bool ProgramCalistir(const QString &Program, const QString &Klasor)
{
    return platform::programBaslat(Program, {}, Klasor);
}

bool KomutCalistir(const QString &Program, const QStringList &Argumanlar, quint16 /*Gosterim*/, quint32 ZamanAsimi,
                   bool Bekle)
{
    // The limit is passed on as a signed int, so values above INT_MAX would turn negative in the
    // cast; 5000 stays 5000, while 3000000000 becomes SURESIZ, a wait without limit.
    const int sure =
        (ZamanAsimi == ZamanAsimiSonsuz || ZamanAsimi > quint32(INT_MAX)) ? platform::SURESIZ : int(ZamanAsimi);
    return platform::komutCalistir(Program, Argumanlar, Bekle, sure);
}

QString YerelAyarMetni(quint32 Oge, const QLocale &Yerel)
{
    switch (Oge) {
    case LOCALE_SDECIMAL: return Kirp(Yerel.decimalPoint());
    case LOCALE_STHOUSAND: return Kirp(Yerel.groupSeparator());
    case LOCALE_SISO639LANGNAME: return platform::dilKodu(Yerel).toLower();
    case LOCALE_SISO3166CTRYNAME:
        // The C locale and a locale without a territory have no country to name, so they give an
        // empty text.
        if (Yerel.territory() == QLocale::AnyTerritory || Yerel.language() == QLocale::C)
            return QString();
        return QLocale::territoryToCode(Yerel.territory());
    default: return QString();
    }
}

QString SistemDilKodu(const QLocale &Yerel) { return YerelAyarMetni(LOCALE_SISO639LANGNAME, Yerel).toUpper(); }

void DosyaGezgindeGoster(const QString &Yol) { platform::dosyaGezgindeGoster(Yol); }

void DosyaAc(const QString &Yol) { platform::dosyaAc(Yol); }

}   // namespace Corvane
