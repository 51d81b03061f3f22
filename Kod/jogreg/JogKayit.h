#pragma once
// Access to the Contour jog devices for the logged-in user: a udev rule of
// our own, its check, and its installation with elevation. Shared by
// DialbridgeReg and the engine's "regcontour" switch. Main thread only: the
// elevated run blocks until it ends (or its time limit).
#include <QString>
#include <QStringList>
#include <functional>

// The rule file and the line that marks it as ours.
inline constexpr char ContourKuralDosya[] = "70-pravio-contour.rules";
inline constexpr char ContourKuralIsaret[] = "# pravio-contour-access 1";
QString ContourKuralMetni();

// The system's rules folder, ending with "/". Test builds may point it
// elsewhere through PRAVIO_UDEV_KURAL_DIZIN (never under pkexec).
QString ContourKuralDizini();

// True when the rule file is in the folder and carries our marker line.
bool ContourKayitliMi(const QString &dizin = ContourKuralDizini());

// The elevated work: writes (mode 0644, atomically) or removes the rule
// file, then has udev reload its rules when the folder is the system's.
// False with the reason.
bool ContourKuralYaz(const QString &dizin, QString *hata);
bool ContourKuralSil(const QString &dizin, QString *hata);

// Runs a program with its argument list (never a shell) and gives its exit
// code; -1 when it did not start or did not end within the time limit.
using TYetkiCalistirici = std::function<int(const QString &program, const QStringList &argumanlar)>;
// The runner ContourIstemciKaydet uses and its test of whether this process
// already has root rights; tests replace them. Test builds take the program
// that elevates from PRAVIO_YETKI_PROGRAMI instead of pkexec.
TYetkiCalistirici &ContourCalistirici();
std::function<bool()> &ContourRootMu();
int ContourKomutCalistir(const QString &program, const QStringList &argumanlar, int zamanAsimiMs);

// DialbridgeReg beside the running program.
QString DialbridgeRegYolu();

// Installs (or removes) the rule: in this process when it runs as root,
// else "pkexec <yardimci> --install" (--remove); true when that ended with
// exit code 0.
bool ContourIstemciKaydet(const QString &yardimci = DialbridgeRegYolu());
bool ContourIstemciKaldir(const QString &yardimci = DialbridgeRegYolu());

// A message box without owner or icon, one OK button. Test builds write
// "<title>: <text>" to standard output instead when PRAVIO_MESAJ_STDOUT is set.
void JogMesajGoster(const QString &baslik, const QString &metin);

// Whether a message box can be shown: Qt is told to use a platform other than
// xcb, or the X display answers.
bool JogKutuGosterilir();

// DialbridgeReg itself. Without arguments: check, install when missing,
// check again, tell the result in a message box; exit code 0. When no box
// can be shown (Kutu false) the result goes to standard error instead and
// the exit code tells it, as scripts expect: 0 when the rule is there at the
// end, 1 when not. With
// "--install" or "--remove" (what the elevated run does): the file work
// only, the result on standard error, exit code 0 or 1; anything else is
// refused with exit code 2.
inline constexpr char DialbridgeBaslik[] = "Corvane Dialbridge Support Installer";
int DialbridgeRegCalistir(const QStringList &argumanlar,
                          const std::function<void(const QString &, const QString &)> &mesaj = JogMesajGoster,
                          bool Kutu = true);
