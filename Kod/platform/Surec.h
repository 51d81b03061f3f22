#pragma once
// Starting programs and the desktop's shell operations. Programs are always
// started from a program path plus an argument list, never through a shell.
#include <QString>
#include <QStringList>

class QUrl;

namespace platform {

inline constexpr int SURESIZ = -1;   // wait without a time limit

// Starts a detached program in the given working folder (empty = current).
// True when the program was started.
bool programBaslat(const QString &program, const QStringList &argumanlar, const QString &calismaDizini = QString());

// Without bekle: starts detached, true as soon as it runs. With bekle: true
// when it started and ended within zamanAsimiMs (SURESIZ = no limit);
// otherwise its whole process group is killed and the result is false.
bool komutCalistir(const QString &program, const QStringList &argumanlar, bool bekle, int zamanAsimiMs);

// Opens an address (web page, mail, local file) with the desktop's default
// application (xdg-open).
bool adresAc(const QUrl &adres);
// Opens a file or folder with the desktop's default application (xdg-open).
bool dosyaAc(const QString &yol);
// Shows the file selected in the file manager (FileManager1 over D-Bus),
// else opens its folder.
bool dosyaGezgindeGoster(const QString &yol);

}   // namespace platform
