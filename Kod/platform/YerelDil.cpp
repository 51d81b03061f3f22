#include "platform/YerelDil.h"

namespace platform {

QString dilKodu(const QLocale &yerel)
{
    if (yerel.language() == QLocale::C || yerel.language() == QLocale::AnyLanguage)
        return QString();
    // ISO 639-1 where the language has one, else its three-letter code.
    return QLocale::languageToCode(yerel.language()).toUpper();
}

}   // namespace platform
