#pragma once
#include <QLocale>
#include <QString>

namespace platform {

// ISO 639 code (two letters where one exists) of the locale's language in
// upper case ("TR" for tr_TR.UTF-8); empty for the C/POSIX locale or an unknown language.
QString dilKodu(const QLocale &yerel = QLocale::system());

}   // namespace platform
