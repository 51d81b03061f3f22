/*
 * Turns a word-processor document into HTML by running LibreOffice in a temporary folder, polling
 * it for exit, cancellation and time-out, then cleaning the HTML it wrote. HtmlyeDonustur drives
 * the run and passes the output through RenkleriKoru and then GenislikleriBirak. Failures leave as
 * TBelgeHata exceptions. The program setting and the time-out are shared by all threads, the first
 * behind a mutex, the second as an atomic.
 */
#include "studio/dosya/OfisDonusturucu.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/ProYardimci.h"
#include "studio/dosya/BelgeHata.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

QMutex programKilit;
QString programAyarli;
std::atomic<int> zamanAsimiMsn{120000};

void Gunluk(const QString &mesaj) { TProYardimci::GunlukYaz(QStringLiteral("Document conversion: ") + mesaj); }

// Logs the reason and then throws it, so callers need no log line of their own. Cancellation is
// thrown directly instead, as it is no failure worth logging.
[[noreturn]] void Hata(TBelgeHataTur tur, const QString &neden)
{
    Gunluk(neden);
    throw TBelgeHata(tur, neden.toStdString());
}

// A negative pid addresses the whole process group. The plain kill after it still reaches the
// launcher if the group could not be signalled, and the wait lets QProcess collect the dead child
// before the object goes away.
void GrubuOldur(QProcess &surec, qint64 pid)
{
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    surec.kill();
    surec.waitForFinished(5000);
}

}   // namespace

void TOfisDonusturucu::ProgramAyarla(const QString &program)
{
    QMutexLocker k(&programKilit);
    programAyarli = program;
}

// A configured program is binding: if it is not found or not executable the result is empty,
// without falling back to the names below. An absolute path is checked as it stands, anything else
// is looked up in PATH.
QString TOfisDonusturucu::Program()
{
    {
        QMutexLocker k(&programKilit);
        if (!programAyarli.isEmpty()) {
            const QFileInfo fi(programAyarli);
            if (fi.isAbsolute())
                return fi.isExecutable() && fi.isFile() ? programAyarli : QString();
            return QStandardPaths::findExecutable(programAyarli);
        }
    }
    for (const char *ad : {"soffice", "libreoffice"}) {
        const QString yol = QStandardPaths::findExecutable(QString::fromLatin1(ad));
        if (!yol.isEmpty())
            return yol;
    }
    return QString();
}

// The floor of 1 ms matters because QDeadlineTimer reads -1 as "forever": a setting of 0 or less
// becomes 1 instead of switching the limit off.
void TOfisDonusturucu::ZamanAsimiAyarla(int msn) { zamanAsimiMsn = std::max(1, msn); }
int TOfisDonusturucu::ZamanAsimi() { return zamanAsimiMsn; }

QString TOfisDonusturucu::HtmlyeDonustur(const QString &Dosya, const TIlerleme &ilerleme)
{
    const QString program = Program();
    if (program.isEmpty())
        Hata(TBelgeHataTur::ProgramYok, QStringLiteral("LibreOffice (soffice) is not installed"));
    const QFileInfo kaynak(Dosya);
    if (!kaynak.isFile())
        Hata(TBelgeHataTur::Bozuk, Dosya + QStringLiteral(": no such file"));

    // Holds the input, the output and the profile, and is deleted with them on every way out,
    // exceptions included. It is declared before the process object, so it is destroyed after it.
    QTemporaryDir gecici(QDir::tempPath() + QStringLiteral("/pravio-donustur-XXXXXX"));
    if (!gecici.isValid())
        Hata(TBelgeHataTur::Bozuk, QStringLiteral("no temporary folder: ") + gecici.errorString());
    const QString kok = gecici.path() + u'/';
    QDir().mkpath(kok + QStringLiteral("cikti"));
    // A fixed name in the private folder: no name of the operator's can read
    // as an option, and lock files land here instead of beside the document.
    const QString giris = kok + QStringLiteral("kaynak.") + kaynak.suffix().toLower();
    // A symbolic link spares copying a large document; the copy is for file systems that refuse
    // links. The path must be absolute, since a relative link target would be resolved from the
    // temporary folder.
    if (!QFile::link(kaynak.absoluteFilePath(), giris) && !QFile::copy(kaynak.absoluteFilePath(), giris))
        Hata(TBelgeHataTur::Bozuk, Dosya + QStringLiteral(": could not be prepared for conversion"));

    const QStringList argumanlar = {
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(kok + QStringLiteral("profil")).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
        // Writer's own HTML filter: a file that only another LibreOffice
        // program opens (a misnamed deck or sheet) fails instead.
        QStringLiteral("--convert-to"),
        QStringLiteral("html:HTML (StarWriter)"),
        QStringLiteral("--outdir"),
        kok + QStringLiteral("cikti"),
        giris,
    };
    QProcess surec;
    surec.setProgram(program);
    surec.setArguments(argumanlar);
    surec.setWorkingDirectory(kok);
    surec.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so a kill reaches the office process the
    // launcher script starts.
    surec.setChildProcessModifier([] { ::setpgid(0, 0); });
    surec.start();
    if (!surec.waitForStarted(10000))
        Hata(TBelgeHataTur::ProgramYok, program + QStringLiteral(" could not be started: ") + surec.errorString());
    // Kept now because QProcess reports 0 once the process has ended, and the group is still
    // signalled after the loop.
    const qint64 pid = surec.processId();
    ilerleme.Yuzde(-1);

    QByteArray cikti;
    QDeadlineTimer son(ZamanAsimi());
    // Each round waits at most 50 ms, which bounds how late a cancellation or the time-out is
    // noticed.
    while (!surec.waitForFinished(50)) {
        cikti += surec.readAll();
        // Only the tail is wanted for the error message: past 64 KiB the buffer is cut to its last
        // 16 KiB, so a chatty converter cannot grow it without limit.
        if (cikti.size() > 64 * 1024)
            cikti = cikti.right(16 * 1024);
        // waitForFinished also returns false for a process that has already ended; without this
        // check the loop would go on until the time-out.
        if (surec.state() == QProcess::NotRunning)
            break;
        if (ilerleme.Iptal()) {
            GrubuOldur(surec, pid);
            throw TBelgeHata(TBelgeHataTur::Iptal, "cancelled");
        }
        if (son.hasExpired()) {
            GrubuOldur(surec, pid);
            Hata(TBelgeHataTur::ZamanAsimi,
                 QStringLiteral("%1: LibreOffice stopped after %2 ms").arg(Dosya).arg(ZamanAsimi()));
        }
    }
    cikti += surec.readAll();
    // The launcher is gone; nothing it started may outlive the conversion.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);

    // The converter names its output after the input, so "kaynak.docx" becomes "kaynak.html".
    // Success is judged by a normal exit and a non-empty file; the exit code only goes into the
    // message.
    QFile html(kok + QStringLiteral("cikti/kaynak.html"));
    if (surec.exitStatus() != QProcess::NormalExit || !html.open(QIODevice::ReadOnly) || html.size() == 0)
        Hata(TBelgeHataTur::Bozuk, QStringLiteral("%1: LibreOffice could not convert it (exit %2): %3")
                                       .arg(Dosya)
                                       .arg(surec.exitCode())
                                       .arg(QString::fromLocal8Bit(cikti).simplified().right(500)));
    ilerleme.Yuzde(100);
    return GenislikleriBirak(RenkleriKoru(QString::fromUtf8(html.readAll())));
}

QString TOfisDonusturucu::GenislikleriBirak(const QString &Html)
{
    THtmlBelge belge(Html);
    bool degisti = false;
    // Anchored at the start of a declaration, so "width:90px" and "max-width:200px" match while
    // "border-width:1px" does not.
    static const QRegularExpression genislik(QStringLiteral("^\\s*(min-|max-)?width\\s*:"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (THtmlDugum *d = belge.Kok(); d; d = d->SonrakiSira()) {
        if (!d->OgeMi()
            || !(d->AdEsit(u"table") || d->AdEsit(u"col") || d->AdEsit(u"colgroup") || d->AdEsit(u"tr")
                 || d->AdEsit(u"td") || d->AdEsit(u"th")))
            continue;
        std::vector<THtmlOznitelik> ozn;
        bool bu = false;
        for (const THtmlOznitelik &o : d->Oznitelikler()) {
            // A share of the row stays: it reads at any text size.
            if (o.Ad.compare(u"width", Qt::CaseInsensitive) == 0 && !o.Deger.trimmed().endsWith(u'%')) {
                bu = true;
                continue;
            }
            if (o.Ad.compare(u"style", Qt::CaseInsensitive) == 0) {
                QStringList kalan;
                for (const QString &b : o.Deger.split(u';', Qt::SkipEmptyParts))
                    if (genislik.match(b).hasMatch() && !b.trimmed().endsWith(u'%'))
                        bu = true;
                    else
                        kalan << b;
                // A changed count means a width was dropped. For "width:90px; color:red" one of
                // two declarations is left and " color:red" is written back; if nothing is left,
                // the style attribute goes altogether.
                if (kalan.size() != o.Deger.split(u';', Qt::SkipEmptyParts).size()) {
                    if (!kalan.join(u';').trimmed().isEmpty())
                        ozn.push_back({o.Ad, kalan.join(u';'), true});
                    continue;
                }
            }
            ozn.push_back(o);
        }
        if (bu) {
            d->OznitelikleriAyarla(std::move(ozn));
            degisti = true;
        }
    }
    // The original string is returned when nothing matched, so untouched HTML is not rewritten by
    // the parser.
    return degisti ? belge.Yaz() : Html;
}

QString TOfisDonusturucu::RenkleriKoru(const QString &Html)
{
    THtmlBelge belge(Html);
    bool degisti = false;
    for (THtmlDugum *d = belge.Kok(); d; d = d->SonrakiSira()) {
        if (!d->OgeMi() || !d->AdEsit(u"font") || !d->OznVar(u"color"))
            continue;
        const QString renk = d->Ozn(u"color").trimmed();
        // A colour word or "#rrggbb" only; nothing else may reach the style.
        static const QRegularExpression gecerli(QStringLiteral("^#?[0-9A-Za-z]{1,32}$"));
        if (!gecerli.match(renk).hasMatch())
            continue;
        // Renaming the element in place keeps its children. The new list replaces all old
        // attributes, so a font element with color "#ff0000" and a face becomes a span with the
        // style "color:#ff0000" alone.
        d->AdAyarla(QStringLiteral("span"));
        d->OznitelikleriAyarla({{QStringLiteral("style"), QStringLiteral("color:") + renk, true}});
        degisti = true;
    }
    return degisti ? belge.Yaz() : Html;
}
