/*
 * Writes two kinds of log under one root folder: a monthly diagnostic file that grows line by
 * line, and one file per newsroom message. GunlukBagla must set the folder first, since an empty
 * one turns both off; the switch governs the diagnostic lines alone. LogMos and LogInews go
 * through HaberLogYaz, which copies what it needs from the shared state under the mutex and writes
 * after letting it go. GunlukYaz keeps the mutex for its whole write, so lines from several
 * threads do not mix.
 */
#include "Yardimci/ProYardimci.h"

#include "Yardimci/Corvane/GenelYardimci.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

#include <mutex>

namespace {

struct GunlukDurum {
    std::mutex kilit;   // one line at a time, whole lines only
    // Borrowed, not owned: the switch must outlive every later GunlukYaz call.
    const std::atomic<bool> *aktif = nullptr;
    QString dizinLog;
    QString altDizin;
    std::function<QDateTime()> saat;
};

GunlukDurum &Durum()
{
    static GunlukDurum d;
    return d;
}

std::atomic<quint32> logSayac{0};

// Called with kilit held, so a clock set through GunlukSaatAta must not log: the mutex cannot be
// taken twice by one thread.
QDateTime Simdi(const GunlukDurum &d) { return d.saat ? d.saat() : QDateTime::currentDateTime(); }

// Logs hold scripts and running orders: the folder is the user's alone.
bool DizinHazirla(const QString &kok, const QString &dizin)
{
    if (!QDir().mkpath(dizin))
        return false;
    // Comes after mkpath because the root must exist before its permissions can be set.
    QFile::setPermissions(QDir::cleanPath(kok),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// "::ffff:10.0.0.5" from a dual-stack listener names the same peer as "10.0.0.5".
QString AdresAdi(const QString &ip)
{
    QHostAddress a(ip);
    bool v4 = false;
    const quint32 d = a.toIPv4Address(&v4);
    if (v4 && a.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(d).toString();
    return Corvane::KarakterDegistir(ip, u'_');
}

bool HaberLogYaz(const QString &altDizin, const QString &IP, const QString &ad, const QString &uzanti,
                 const QString &metin)
{
    QString kok;
    QDateTime simdi;
    {
        // The lock ends with this block. GunlukYaz takes the same mutex, so reporting a failure
        // further down while still holding it would deadlock.
        GunlukDurum &d = Durum();
        std::lock_guard<std::mutex> k(d.kilit);
        kok = d.dizinLog;
        simdi = Simdi(d);
    }
    if (kok.isEmpty())
        return false;
    // On 7 May 2024 "Mos" gives "Mos/2024-05/07/" below the root. The program's sub-folder plays
    // no part here.
    const QString dizin = kok + altDizin + u'/' + simdi.toString(QStringLiteral("yyyy-MM")) + u'/'
                          + simdi.toString(QStringLiteral("dd")) + u'/';
    QString dosya = simdi.toString(QStringLiteral("hhmmss")) + QStringLiteral(" - ") + AdresAdi(IP)
                    + QStringLiteral(" - ") + TProYardimci::LogKodGetir();
    if (uzanti == QLatin1String(".xml"))
        dosya += u' ' + ad;
    dosya += uzanti;

    bool tamam = DizinHazirla(kok, dizin);
    if (tamam) {
        QFile f(dizin + dosya);
        // Truncate would replace a file of the same name; the number from LogKodGetir keeps two
        // messages of one second apart.
        tamam = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (tamam) {
            QByteArray veri("\xEF\xBB\xBF");
            veri += metin.toUtf8();
            tamam = f.write(veri) == veri.size();
            f.close();
            // QFile buffers, so a full disk may show only when close flushes; the byte count alone
            // would miss it.
            tamam = tamam && f.error() == QFileDevice::NoError;
        }
    }
    if (!tamam)
        TProYardimci::GunlukYaz(QStringLiteral("Newsroom log could not be written: ") + dizin + dosya);
    return tamam;
}

}   // namespace

void TProYardimci::GunlukBagla(const std::atomic<bool> *aktif, const QString &dizinLog, const QString &altDizin)
{
    GunlukDurum &d = Durum();
    std::lock_guard<std::mutex> k(d.kilit);
    d.aktif = aktif;
    d.dizinLog = dizinLog;
    // An empty folder stays empty: a lone "/" would count as a folder and switch logging on at the
    // root.
    if (!d.dizinLog.isEmpty() && !d.dizinLog.endsWith(u'/'))
        d.dizinLog += u'/';
    d.altDizin = altDizin;
}

void TProYardimci::GunlukSaatAta(std::function<QDateTime()> saat)
{
    GunlukDurum &d = Durum();
    std::lock_guard<std::mutex> k(d.kilit);
    d.saat = std::move(saat);
}

void TProYardimci::GunlukYaz(const QString &Mesaj) noexcept
{
    try {
        GunlukDurum &d = Durum();
        std::lock_guard<std::mutex> k(d.kilit);
        if (!d.aktif || !d.aktif->load() || d.dizinLog.isEmpty())
            return;
        // One clock reading for the line and the file, so a line stamped in
        // the new month never lands in the old month's file.
        const QDateTime simdi = Simdi(d);
        QByteArray satir;
        if (!Mesaj.isEmpty())
            satir = (simdi.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + u'\t' + Mesaj).toUtf8();
        satir += "\r\n";
        const QString dizin = d.dizinLog + d.altDizin + u'/';
        if (!DizinHazirla(d.dizinLog, dizin))
            return;
        QFile f(dizin + QStringLiteral("PV ") + simdi.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".log"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(satir);
    } catch (...) {
        // A log that cannot be written must never break its caller.
    }
}

void TProYardimci::GunlukTest(const QString &Mesaj) noexcept { Q_UNUSED(Mesaj); }

QString TProYardimci::LogKodGetir()
{
    const quint32 n = logSayac.fetch_add(1) + 1;
    // Five digits is a minimum width: 99999 is followed by 100000.
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

bool TProYardimci::LogMos(const QString &IP, const QString &Baslik, const QString &Xml)
{
    // The title comes from the peer: cap it below the file-name limit.
    // Counted in UTF-8 bytes, the unit of the file-name limit, and never
    // cutting a character in two.
    QString ad = Corvane::KarakterDegistir(Corvane::YolSonParca(Baslik), u'_');
    qsizetype bayt = 0, son = 0;
    for (qsizetype i = 0; i < ad.size(); ++i) {
        const char32_t c =
            ad[i].isHighSurrogate() && i + 1 < ad.size() ? QChar::surrogateToUcs4(ad[i], ad[i + 1]) : ad[i].unicode();
        const int n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // 120 bytes hold 120 ASCII letters, 60 two-byte letters or 30 four-byte characters. The
        // character that would pass the limit is left out whole.
        if (bayt + n > 120)
            break;
        bayt += n;
        if (c >= 0x10000)
            ++i;
        // Set after the extra step over a surrogate pair, so son lies behind both halves.
        son = i + 1;
    }
    ad.truncate(son);
    return HaberLogYaz(QStringLiteral("Mos"), IP, ad, QStringLiteral(".xml"), Xml);
}

bool TProYardimci::LogInews(const QString &IP, const QString &Baslik, const QString &Metin)
{
    Q_UNUSED(Baslik);
    // The empty name is never used: HaberLogYaz adds a title to ".xml" files only.
    return HaberLogYaz(QStringLiteral("Ftp"), IP, QString(), QStringLiteral(".txt"), Metin);
}
