/*
 * Gives the logged-in user access to the Contour jog devices by installing a udev rule file, and
 * runs the small installer program around it. Without arguments the installer looks for the rule
 * and, when it is missing, starts itself again with elevation and "--install"; that second run
 * writes the file and tells udev. The first run then looks at the folder again to decide what to
 * report. The runner and the root test are replaceable function objects shared by the whole
 * process.
 */
#include "jogreg/JogKayit.h"

#include "platform/XEkran.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <cstdio>
#include <unistd.h>

namespace {

const char *const SistemDizini = "/etc/udev/rules.d/";
constexpr int ZamanAsimiMs = 120000;   // a password prompt may take a while

// Ends the folder with one slash, so that a file name can be appended and the comparison with the
// system folder holds for "/etc/udev/rules.d" too.
QString bolu(QString d)
{
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// Expects a path that went through bolu, as the comparison is textual. A udev failure does not
// reach the caller: the file is in place or gone by then.
void udevYenile(const QString &dizin)
{
    // Only the system's folder is udev's; a test folder is nobody's.
    if (dizin != QLatin1String(SistemDizini))
        return;
    const QString udevadm = QStringLiteral("udevadm");
    // The reload comes before the trigger, since the change events are to be handled under the new
    // rules.
    if (ContourKomutCalistir(udevadm, {QStringLiteral("control"), QStringLiteral("--reload-rules")}, 30000) != 0)
        std::fprintf(stderr, "DialbridgeReg: udev did not reload its rules; replug the device.\n");
    // Devices already plugged in get the new access rights now.
    ContourKomutCalistir(
        udevadm,
        {QStringLiteral("trigger"), QStringLiteral("--action=change"), QStringLiteral("--subsystem-match=hidraw")},
        30000);
}

}   // namespace

// The first line is the marker ContourKayitliMi searches for. The uaccess tag makes systemd-logind
// grant the user of the active seat access; the file name's 70 sorts it before systemd's
// 73-seat-late.rules, which acts on that tag.
QString ContourKuralMetni()
{
    QString m = QString::fromLatin1(ContourKuralIsaret) + QLatin1Char('\n');
    m +=
        QStringLiteral("# Contour shuttle devices (ShuttlePRO, ShuttleXpress, ShuttlePRO v2) for the logged-in user\n");
    for (const char *pid : {"0010", "0020", "0030"})
        m += QStringLiteral(
                 "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0b33\", ATTRS{idProduct}==\"%1\", TAG+=\"uaccess\"\n")
                 .arg(QLatin1String(pid));
    return m;
}

QString ContourKuralDizini()
{
#ifdef PRAVIO_TEST_KANCALARI
    // pkexec sets PKEXEC_UID for the program it starts, so an elevated run ignores the override
    // even in a test build.
    if (!qEnvironmentVariableIsSet("PKEXEC_UID") && qEnvironmentVariableIsSet("PRAVIO_UDEV_KURAL_DIZIN"))
        return bolu(qEnvironmentVariable("PRAVIO_UDEV_KURAL_DIZIN"));
#endif
    return QString::fromLatin1(SistemDizini);
}

// Looks for the marker as a whole line within the first 64 KiB, ignoring blanks around it. The
// rules themselves are not compared, so an edited file with the marker still counts as installed.
// Changing the marker text makes files written earlier count as missing.
bool ContourKayitliMi(const QString &dizin)
{
    QFile f(bolu(dizin) + QLatin1String(ContourKuralDosya));
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray isaret(ContourKuralIsaret);
    for (const QByteArray &s : f.read(65536).split('\n'))
        if (s.trimmed() == isaret)
            return true;
    return false;
}

// The folder is not created when absent. hata may be null.
bool ContourKuralYaz(const QString &dizinHam, QString *hata)
{
    const QString dizin = bolu(dizinHam);
    if (!QFileInfo(dizin).isDir()) {
        if (hata)
            *hata = QStringLiteral("no rules folder ") + dizin;
        return false;
    }
    QSaveFile f(dizin + QLatin1String(ContourKuralDosya));
    // The order of the chain matters: the mode is set before commit renames the temporary file
    // into place, so the rule never appears under its name with other rights. If a step fails, the
    // old file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(ContourKuralMetni().toUtf8()) < 0
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther)
        || !f.commit()) {
        if (hata)
            *hata = f.errorString();
        return false;
    }
    udevYenile(dizin);
    return true;
}

// A file that is already absent counts as success, so removal can be repeated. The file is chosen
// by name alone, without a look at its marker.
bool ContourKuralSil(const QString &dizinHam, QString *hata)
{
    const QString dizin = bolu(dizinHam);
    QFile f(dizin + QLatin1String(ContourKuralDosya));
    if (f.exists() && !f.remove()) {
        if (hata)
            *hata = f.errorString();
        return false;
    }
    udevYenile(dizin);
    return true;
}

// Blocks the caller. The child writes straight to this process's output. A crash also gives -1, so
// no abnormal end can pass for exit code 0.
int ContourKomutCalistir(const QString &program, const QStringList &argumanlar, int zamanAsimiMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, argumanlar);
    if (!p.waitForStarted(10000))
        return -1;
    if (!p.waitForFinished(zamanAsimiMs)) {
        p.kill();
        // Gives the killed process time to be reaped before p is destroyed.
        p.waitForFinished(5000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Returns a reference to a static, so an assignment through it changes the runner for the whole
// process. The same goes for ContourRootMu below.
TYetkiCalistirici &ContourCalistirici()
{
    static TYetkiCalistirici c = [](const QString &program, const QStringList &argumanlar) {
        return ContourKomutCalistir(program, argumanlar, ZamanAsimiMs);
    };
    return c;
}

std::function<bool()> &ContourRootMu()
{
    static std::function<bool()> f = [] { return ::geteuid() == 0; };
    return f;
}

QString DialbridgeRegYolu() { return QCoreApplication::applicationDirPath() + QStringLiteral("/DialbridgeReg"); }

// As root it does the file work in this process and yardimci goes unused; otherwise the helper
// gets kip as its single argument. Any kip other than "--install" means removal.
static bool yetkiIle(const QString &yardimci, const char *kip)
{
    if (ContourRootMu()()) {
        QString hata;
        const bool ok = QLatin1String(kip) == QLatin1String("--install") ? ContourKuralYaz(ContourKuralDizini(), &hata)
                                                                         : ContourKuralSil(ContourKuralDizini(), &hata);
        if (!ok)
            std::fprintf(stderr, "DialbridgeReg: %s\n", qPrintable(hata));
        return ok;
    }
    // pkexec asks for the password and runs the helper with a clean
    // environment; the helper takes no path from its caller.
    QString yukselt = QStringLiteral("pkexec");
#ifdef PRAVIO_TEST_KANCALARI
    if (qEnvironmentVariableIsSet("PRAVIO_YETKI_PROGRAMI"))
        yukselt = qEnvironmentVariable("PRAVIO_YETKI_PROGRAMI");
#endif
    // Only exit code 0 counts. A dismissed password prompt makes pkexec exit with 126, which gives
    // false just like a failed write.
    return ContourCalistirici()(yukselt, {yardimci, QString::fromLatin1(kip)}) == 0;
}

bool ContourIstemciKaydet(const QString &yardimci) { return yetkiIle(yardimci, "--install"); }

bool ContourIstemciKaldir(const QString &yardimci) { return yetkiIle(yardimci, "--remove"); }

void JogMesajGoster(const QString &baslik, const QString &metin)
{
#ifdef PRAVIO_TEST_KANCALARI
    if (qEnvironmentVariableIsSet("PRAVIO_MESAJ_STDOUT")) {
        std::printf("%s: %s\n", qPrintable(baslik), qPrintable(metin));
        std::fflush(stdout);
        return;
    }
#endif
    QMessageBox kutu(QMessageBox::NoIcon, baslik, metin, QMessageBox::Ok);
    kutu.exec();
}

// With QT_QPA_PLATFORM set to "offscreen" the answer is true without asking X; when it is unset,
// empty or starts with "xcb", the display named by DISPLAY must open.
bool JogKutuGosterilir()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    return platform::xEkranAcilir(qgetenv("DISPLAY"));
}

int DialbridgeRegCalistir(const QStringList &argumanlar,
                          const std::function<void(const QString &, const QString &)> &mesaj, bool Kutu)
{
    if (argumanlar.isEmpty()) {
        bool kayitli = ContourKayitliMi();
        if (!kayitli) {
            ContourIstemciKaydet();
            // The folder is checked again instead of using the return value, so the message tells
            // whether the rule is really there.
            kayitli = ContourKayitliMi();
        }
        const QString metin = kayitli ? QStringLiteral("Dialbridge Support installed successfully.")
                                      : QStringLiteral("Error: Installation is unsuccessful!");
        if (!Kutu) {
            std::fprintf(stderr, "%s: %s\n", DialbridgeBaslik, qPrintable(metin));
            return kayitli ? 0 : 1;
        }
        mesaj(QString::fromLatin1(DialbridgeBaslik), metin);
        return 0;
    }
    // Exactly one argument is accepted, so "--install --remove" ends in the refusal below.
    if (argumanlar.size() == 1
        && (argumanlar.at(0) == QLatin1String("--install") || argumanlar.at(0) == QLatin1String("--remove"))) {
        const bool kur = argumanlar.at(0) == QLatin1String("--install");
        const QString dizin = ContourKuralDizini();
        QString hata;
        // Calls the file functions directly and never asks for elevation. Started by hand without
        // rights to the folder, it reports the file error and returns 1. Under pkexec, this exit
        // code is what yetkiIle compares with 0.
        if (!(kur ? ContourKuralYaz(dizin, &hata) : ContourKuralSil(dizin, &hata))) {
            std::fprintf(stderr, "DialbridgeReg: the rule could not be %s in %s: %s\n", kur ? "written" : "removed",
                         qPrintable(dizin), qPrintable(hata));
            return 1;
        }
        std::fprintf(stderr, "DialbridgeReg: rule %s %s%s\n", kur ? "written to" : "removed from", qPrintable(dizin),
                     ContourKuralDosya);
        return 0;
    }
    std::fprintf(stderr,
                 "DialbridgeReg: unknown arguments \"%s\".\n"
                 "Run it without arguments to set up the Contour jog devices; --install and --remove\n"
                 "are what it runs with elevation to write or remove the udev rule.\n",
                 qPrintable(argumanlar.join(QLatin1Char(' '))));
    return 2;
}
