/*
 * Runs FTP logins, folder checks, listings and downloads as blocking calls on libcurl. Each
 * operation goes through Calistir, which sets up the easy handle afresh and lets Yurut drive it
 * inside a multi handle, whose cache keeps the control connection for the next call. During a
 * transfer the callbacks gather data, the last server reply and signs of life in members, from
 * which Calistir makes the result or the text in FHata. As those members are shared, one object
 * can serve one call at a time. Hazirla must supply the settings before Baglan can succeed.
 */
#include "newsroom/FtpOturum.h"

#include <QUrl>
#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace {

// libcurl's global set-up must come before its other calls and run once per process, even when
// sessions are created on several threads at the same time.
std::once_flag curlBaslat;

// Failures after which the control connection is still usable.
bool BaglantiKaldi(CURLcode kod)
{
    switch (kod) {
    case CURLE_REMOTE_ACCESS_DENIED:   // CWD refused
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR: return true;
    // Time-outs, size stops and login failures end up here, and Calistir then drops the
    // connection.
    default: return false;
    }
}

// The reply time-out option takes whole seconds. Rounding up keeps it from being shorter than the
// setting: 1500 ms gives 2, and 200 ms gives 1.
long Saniye(int msn) { return std::max(1L, static_cast<long>(std::ceil(msn / 1000.0))); }

}   // namespace

TFtpOturum::TFtpOturum()
{
    std::call_once(curlBaslat, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TFtpOturum::~TFtpOturum() { Kapat(); }

void TFtpOturum::Hazirla(const TFtpAyar &ayar)
{
    // Closed first, so a connection opened with the old server or login is not reused under the
    // new settings.
    Kapat();
    FAyar = ayar;
}

void TFtpOturum::Kapat()
{
    // The easy handle goes before the multi handle that holds its connection. FHata is left alone,
    // because Calistir calls this after setting the error text.
    if (FCurl) {
        curl_easy_cleanup(FCurl);
        FCurl = nullptr;
    }
    if (FCoklu) {
        // The connection lives in the multi handle's cache: this sends QUIT
        // on a live one and closes it.
        curl_multi_cleanup(FCoklu);
        FCoklu = nullptr;
    }
    FBagli = false;
    FGirisDizin.clear();
}

bool TFtpOturum::Baglan()
{
    if (FBagli)
        return true;
    if (FAyar.Guvenli && !FAyar.Pasif) {
        // libcurl does not start TLS on an active-mode data connection, so the
        // stories would travel in clear.
        FHata = QStringLiteral("Secure FTP needs passive mode: active-mode data connections "
                               "cannot be encrypted.");
        return false;
    }
    // An empty folder with no transfer amounts to a login that stays in the entry folder.
    if (!Calistir(TIs::Dizin, QString(), QString(), QString(), nullptr))
        return false;
    // The string belongs to the easy handle, so it is copied before a later reset or cleanup can
    // free it.
    char *giris = nullptr;
    if (curl_easy_getinfo(FCurl, CURLINFO_FTP_ENTRY_PATH, &giris) == CURLE_OK && giris)
        FGirisDizin = QString::fromUtf8(giris);
    FBagli = true;
    return true;
}

bool TFtpOturum::DizinDene(const QString &dizin) { return Calistir(TIs::Dizin, dizin, QString(), QString(), nullptr); }

bool TFtpOturum::Listele(const QString &dizin, const QString &komut, QByteArray &veri)
{
    return Calistir(TIs::Liste, dizin, QString(), komut, &veri);
}

bool TFtpOturum::IsimListele(const QString &dizin, QByteArray &veri)
{
    return Calistir(TIs::Isimler, dizin, QString(), QString(), &veri);
}

bool TFtpOturum::Indir(const QString &dizin, const QString &dosya, QByteArray &veri)
{
    // An empty name would leave a URL ending in a slash, which libcurl takes as a listing; a slash
    // in the name would shift the border between folder and file.
    if (dosya.isEmpty() || dosya.contains(QLatin1Char('/'))) {
        FHata = QStringLiteral("Invalid story file name: '%1'").arg(dosya);
        return false;
    }
    return Calistir(TIs::Dosya, dizin, dosya, QString(), &veri);
}

QString TFtpOturum::Url(const QString &dizin, const QString &dosya) const
{
    // Brackets a bare IPv6 address, so its colons are not taken for the port: ::1 becomes [::1].
    QString host = FAyar.Adres.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString d = dizin;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    // For the folder "/SHOW/A B/" and the file X1 on port 21 the URL ends in ":21//SHOW/A%20B/X1".
    // The second slash makes the path absolute; a folder without a leading slash is relative to
    // the login folder.
    QByteArray yol = QUrl::toPercentEncoding(d, "/");
    if (!yol.isEmpty() && !yol.endsWith('/'))
        yol += '/';
    yol += QUrl::toPercentEncoding(dosya);
    return QStringLiteral("ftp://%1:%2/").arg(host).arg(FAyar.Port) + QString::fromLatin1(yol);
}

size_t TFtpOturum::VeriYaz(char *p, size_t boyut, size_t adet, void *kullanici)
{
    auto *o = static_cast<TFtpOturum *>(kullanici);
    const size_t n = boyut * adet;
    if (o->FHedef) {
        // Checked before appending, so the buffer never grows past FtpAzamiBoyut; reaching it
        // exactly is still allowed.
        if (o->FHedef->size() + qint64(n) > FtpAzamiBoyut) {
            o->FTasti = true;
            return 0;   // libcurl ends the transfer with a write error
        }
        o->FHedef->append(p, static_cast<qsizetype>(n));
    }
    return n;
}

int TFtpOturum::Ilerleme(void *kullanici, curl_off_t, curl_off_t alinan, curl_off_t, curl_off_t gonderilen)
{
    auto *o = static_cast<TFtpOturum *>(kullanici);
    // Reply lines count as well as bytes, so a server that is only sending replies is not taken
    // for stalled. FYanitSayisi is not reset between calls, as only a change in the sum matters.
    const qint64 toplam = alinan + gonderilen + o->FYanitSayisi;
    if (toplam != o->FSonAlinan) {
        o->FSonAlinan = toplam;
        o->FSonHareket.start();
        return 0;
    }
    // The limit is on silence, not on the whole transfer: with 10000 ms, a byte after 9 seconds
    // starts a new 10 seconds. Returning 1 makes libcurl abort.
    if (o->FSonHareket.elapsed() > o->FAyar.ZamanAsimiMsn) {
        o->FDurdu = true;
        return 1;
    }
    return 0;
}

size_t TFtpOturum::BaslikYaz(char *p, size_t boyut, size_t adet, void *kullanici)
{
    auto *o = static_cast<TFtpOturum *>(kullanici);
    const size_t n = boyut * adet;
    QByteArray satir(p, static_cast<qsizetype>(n));
    satir = satir.trimmed();
    // libcurl calls this per reply line; the last line with text is kept, such as one starting
    // with 550, for the error message in Calistir.
    if (!satir.isEmpty())
        o->FSonYanit = satir;
    ++o->FYanitSayisi;
    return n;
}

bool TFtpOturum::Calistir(TIs is, const QString &dizin, const QString &dosya, const QString &komut, QByteArray *veri)
{
    if (FAyar.Adres.trimmed().isEmpty()) {
        FHata = QStringLiteral("No FTP server address is set.");
        return false;
    }
    if (!FCurl)
        FCurl = curl_easy_init();
    if (!FCoklu)
        FCoklu = curl_multi_init();
    if (!FCurl || !FCoklu) {
        FHata = QStringLiteral("The FTP client could not be created.");
        return false;
    }
    // Reset keeps the live connection; every call sets all of its options.
    curl_easy_reset(FCurl);
    const QByteArray url = Url(dizin, dosya).toUtf8();
    const QByteArray kullanici = FAyar.Kullanici.toUtf8();
    const QByteArray parola = FAyar.Parola.toUtf8();
    const QByteArray ca = FAyar.CaDosya.toLocal8Bit();
    const QByteArray ozel = komut.toUtf8();
    char hataTampon[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(FCurl, CURLOPT_URL, url.constData());
    curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(FCurl, CURLOPT_USERNAME, kullanici.constData());
    curl_easy_setopt(FCurl, CURLOPT_PASSWORD, parola.constData());
    // Keeps libcurl from using signals for its time-outs, which does not go with several threads.
    curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(FCurl, CURLOPT_PATH_AS_IS, 1L);
    // Sends one CWD with the full folder, not one per level.
    curl_easy_setopt(FCurl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FAyar.ZamanAsimiMsn));
    curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, Saniye(FAyar.ZamanAsimiMsn));
    curl_easy_setopt(FCurl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(FAyar.ZamanAsimiMsn));
    // No byte for the time-out counts as a read time-out (libcurl's low-speed
    // limit averages over seconds and would let a stall run much longer).
    FSonHareket.start();
    // No real sum is -1, so the first progress call counts as movement and restarts the clock.
    FSonAlinan = -1;
    FDurdu = false;
    FTasti = false;
    // Without this libcurl would not call Ilerleme, and the silence limit would have no effect.
    curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, &TFtpOturum::Ilerleme);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, hataTampon);
    curl_easy_setopt(FCurl, CURLOPT_HEADERFUNCTION, &TFtpOturum::BaslikYaz);
    curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &TFtpOturum::VeriYaz);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, this);
    // Setting a port switches libcurl to active mode, and "-" means the local address of the
    // control connection. Left unset, the mode is passive.
    if (!FAyar.Pasif)
        curl_easy_setopt(FCurl, CURLOPT_FTPPORT, "-");
    if (FAyar.Guvenli) {
        // CURLUSESSL_ALL makes the call fail when the server refuses TLS, where a weaker level
        // would go on in clear. VERIFYHOST 2 requires the certificate to carry the host's name.
        curl_easy_setopt(FCurl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(FCurl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca.isEmpty())
            curl_easy_setopt(FCurl, CURLOPT_CAINFO, ca.constData());
    }
    // The handle was reset, so each kind of work sets only what differs from a plain LIST: no
    // transfer, another list command, names only, or text instead of binary type.
    switch (is) {
    case TIs::Dizin: curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L); break;
    case TIs::Liste:
        if (!ozel.isEmpty())
            curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, ozel.constData());
        break;
    case TIs::Isimler: curl_easy_setopt(FCurl, CURLOPT_DIRLISTONLY, 1L); break;
    case TIs::Dosya: curl_easy_setopt(FCurl, CURLOPT_TRANSFERTEXT, FAyar.Ikili ? 0L : 1L); break;
    }

    // Data is collected here and handed over on success alone, so a failed call leaves the
    // caller's buffer as it was.
    QByteArray gelen;
    FHedef = &gelen;
    FSonYanit.clear();
    const CURLcode kod = Yurut();
    FHedef = nullptr;
    // The options point into locals of this call.
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, nullptr);

    if (kod == CURLE_OK) {
        if (veri)
            *veri = gelen;
        return true;
    }
    // When our own callbacks stopped the transfer, libcurl could only report an abort or a write
    // error, so the real reason is put in place of the last reply.
    if (FDurdu)
        FSonYanit = QByteArray("Read timed out: the server sent nothing for ") + QByteArray::number(FAyar.ZamanAsimiMsn)
                    + " ms.";
    if (FTasti)
        FSonYanit = QByteArray("The server sent more than ") + QByteArray::number(FtpAzamiBoyut / (1024 * 1024))
                    + " MiB; the transfer was stopped.";
    const char ilk = FSonYanit.isEmpty() ? '\0' : FSonYanit.at(0);
    // The server's own words come first when its last reply is a 4xx or 5xx. After a 226, say,
    // libcurl's text is used instead. The two flags are tested because our messages do not start
    // with a digit.
    if (ilk == '4' || ilk == '5' || FDurdu || FTasti)
        FHata = QString::fromUtf8(FSonYanit);
    else if (hataTampon[0])
        FHata = QString::fromUtf8(hataTampon);
    else
        FHata = QString::fromUtf8(curl_easy_strerror(kod));
    if (!BaglantiKaldi(kod))
        Kapat();
    return false;
}

// curl_easy_perform waits up to a second between some FTP steps (seen with
// libcurl 7.88 before the data connection); our own loop polls in short steps.
CURLcode TFtpOturum::Yurut()
{
    if (curl_multi_add_handle(FCoklu, FCurl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode sonuc = CURLE_OK;
    bool bitti = false;
    while (!bitti) {
        int calisan = 0;
        if (curl_multi_perform(FCoklu, &calisan) != CURLM_OK) {
            sonuc = CURLE_FAILED_INIT;
            break;
        }
        int kalan = 0;
        while (CURLMsg *m = curl_multi_info_read(FCoklu, &kalan)) {
            if (m->msg == CURLMSG_DONE && m->easy_handle == FCurl) {
                // The message is valid only until the handle is removed, so the result is copied
                // out now.
                sonuc = m->data.result;
                bitti = true;
            }
        }
        if (!bitti && calisan == 0)
            break;
        if (bitti)
            break;
        long bekle = -1;
        curl_multi_timeout(FCoklu, &bekle);
        // libcurl's wait of -1 (none set) or 500 ms becomes 2 ms, 1 stays 1, and 0 loops again
        // without polling. Socket activity ends the poll earlier.
        if (bekle < 0 || bekle > 2)
            bekle = 2;
        if (bekle > 0)
            curl_multi_poll(FCoklu, nullptr, 0, int(bekle), nullptr);
    }
    // Frees the easy handle for the next call's options, while the connection stays in FCoklu.
    curl_multi_remove_handle(FCoklu, FCurl);
    return sonuc;
}
