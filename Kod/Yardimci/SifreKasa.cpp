/*
 * Turns a password into marked text for a settings file and back again, with AES-256-GCM and a key
 * that lives in its own file. Koru reads the key, makes it on first need, encrypts and returns
 * mark plus Base64; Coz takes the same layout apart and hands back the text only after the tag has
 * matched. Both load the key from disk on each call that needs it and wipe it right after the
 * cipher step, so no key stays in memory between calls. Failures end in an empty string and a log
 * line.
 */
#include "Yardimci/SifreKasa.h"

#include "Yardimci/ProYardimci.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// AnahtarOku accepts a key file of exactly this size, so a change here makes existing key files
// unreadable.
constexpr int AnahtarBoy = 32;   // AES-256
// GCM in OpenSSL expects 12 bytes unless told otherwise, and no call here sets a length. Koru and
// Coz also cut the stored bytes by this value, so changing it breaks stored passwords.
constexpr int NonceBoy = 12;     // GCM standard nonce
constexpr int EtiketBoy = 16;    // GCM tag
// Binds the ciphertext to this use, so a blob made for something else fails.
const QByteArray Baglam = QByteArrayLiteral("pravio-sifre-1");

// Lets unique_ptr free the context on every way out of Koru and Coz; the free call also clears the
// key material inside it.
struct EvpSil {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using EvpPtr = std::unique_ptr<EVP_CIPHER_CTX, EvpSil>;

// OPENSSL_cleanse is used because a plain memset before release may be optimised away. data()
// detaches a shared array, so the wipe reaches the real bytes only when no other copy shares them.
void Unut(QByteArray &b)
{
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

// read() may deliver less than asked, so the loop continues from the bytes already there. A signal
// is retried; end of file before boy bytes counts as failure.
bool TamOku(int fd, char *hedef, int boy)
{
    int okunan = 0;
    while (okunan < boy) {
        ssize_t n = ::read(fd, hedef + okunan, size_t(boy - okunan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        okunan += int(n);
    }
    return true;
}

bool TamYaz(int fd, const char *kaynak, int boy)
{
    int yazilan = 0;
    while (yazilan < boy) {
        ssize_t n = ::write(fd, kaynak + yazilan, size_t(boy - yazilan));
        // An interrupted write has written nothing, so the same range is tried again; a short
        // write moves the start forward instead.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        yazilan += int(n);
    }
    return true;
}

// Creates the folder (0700) and its parents; tightens our own folder if it is open to others.
bool DizinHazirla(const QString &dizin)
{
    const QByteArray yol = QFile::encodeName(dizin);
    struct stat st {};
    if (::stat(yol.constData(), &st) != 0) {
        if (!QDir().mkpath(dizin))
            return false;
        if (::stat(yol.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // mkpath leaves the mode to the umask, often 0755. 0755 & 077 = 055 is not zero, so the mode
    // is then narrowed to 0700.
    if ((st.st_mode & 077) != 0)
        ::chmod(yol.constData(), 0700);
    return true;
}

}   // namespace

QString TSifreKasa::AnahtarDizin()
{
    QString kok = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME would make the key's place depend on the working folder, so it is
    // treated as unset.
    if (kok.isEmpty() || !QDir::isAbsolutePath(kok))
        kok = QDir::homePath() + QStringLiteral("/.config");
    if (!kok.endsWith(QLatin1Char('/')))
        kok += QLatin1Char('/');
    return kok + QStringLiteral("pravio/");
}

QString TSifreKasa::AnahtarDosya() { return AnahtarDizin() + QStringLiteral("kasa.key"); }

// Only the prefix is tested: "enc1:" with nothing behind it counts as protected, and Coz then
// turns it down for its length.
bool TSifreKasa::KorumaliMi(const QString &deger) { return deger.startsWith(Isaret); }

bool TSifreKasa::AnahtarOku(QByteArray &anahtar)
{
    const QByteArray yol = QFile::encodeName(AnahtarDosya());
    // O_NOFOLLOW makes the open fail when kasa.key is a symbolic link; O_CLOEXEC keeps the
    // descriptor out of programs started later.
    int fd = ::open(yol.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The checks use the open descriptor, not the path, so the file that is checked is also the
    // one that is read.
    bool tamam = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size == AnahtarBoy;
    if (tamam) {
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        anahtar.resize(AnahtarBoy);
        tamam = TamOku(fd, anahtar.data(), AnahtarBoy);
        // A partly read key must not reach the caller, which would otherwise hold a mix of key
        // bytes and filler.
        if (!tamam)
            Unut(anahtar);
    }
    ::close(fd);
    return tamam;
}

bool TSifreKasa::AnahtarOlustur(QByteArray &anahtar)
{
    if (!DizinHazirla(AnahtarDizin()))
        return false;
    QByteArray yeni(AnahtarBoy, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(yeni.data()), AnahtarBoy) != 1) {
        Unut(yeni);
        return false;
    }
    // Write a private temporary file, then link it into place: link() fails when
    // another process made the key first, and then both use that one.
    QByteArray gecici = QFile::encodeName(AnahtarDizin() + QStringLiteral("kasa.key.XXXXXX"));
    // mkstemp writes the real name over the X characters, so link() and unlink() below use that
    // same buffer. The file sits in the key's own folder because link() cannot cross file systems.
    int fd = ::mkstemp(gecici.data());
    if (fd < 0) {
        Unut(yeni);
        return false;
    }
    ::fchmod(fd, 0600);
    // The bytes are flushed before the link exists, so the final name is not given to a key still
    // waiting to be written.
    bool yazildi = TamYaz(fd, yeni.constData(), AnahtarBoy) && ::fsync(fd) == 0;
    ::close(fd);
    Unut(yeni);
    bool baglandi = false;
    if (yazildi) {
        const QByteArray hedef = QFile::encodeName(AnahtarDosya());
        baglandi = ::link(gecici.constData(), hedef.constData()) == 0 || errno == EEXIST;
    }
    ::unlink(gecici.constData());
    // The key is read back from the file instead of kept from yeni: after EEXIST the valid key is
    // the other process's. An existing file that AnahtarOku refuses is not replaced, and the
    // result is false.
    return baglandi && AnahtarOku(anahtar);
}

QString TSifreKasa::Koru(const QString &duz)
{
    if (duz.isEmpty())
        return QString();
    QByteArray anahtar;
    if (!AnahtarOku(anahtar) && !AnahtarOlustur(anahtar)) {
        TProYardimci::GunlukYaz(
            QStringLiteral("Password store: the key file could not be created, password not saved"));
        return QString();
    }
    QByteArray metin = duz.toUtf8();
    // One buffer holds nonce, ciphertext and tag. A password of 8 UTF-8 bytes takes 12 + 8 + 16 =
    // 36 bytes, which is 48 Base64 characters, or 53 with the mark.
    QByteArray cikis(NonceBoy + metin.size() + EtiketBoy, '\0');
    auto *p = reinterpret_cast<unsigned char *>(cikis.data());
    // A nonce must not repeat under one key in GCM, so each call draws a new one. The same
    // password therefore gives a different text each time.
    bool tamam = RAND_bytes(p, NonceBoy) == 1;
    EvpPtr ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order is fixed: key and nonce, then Baglam as authenticated data (null output), then the
    // text, then Final, and only then the tag. The ciphertext is as long as the text, hence the
    // test on n.
    tamam = tamam && ctx
            && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                  reinterpret_cast<const unsigned char *>(anahtar.constData()), p)
                   == 1
            && EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(Baglam.constData()),
                                 int(Baglam.size()))
                   == 1
            && EVP_EncryptUpdate(ctx.get(), p + NonceBoy, &n,
                                 reinterpret_cast<const unsigned char *>(metin.constData()), int(metin.size()))
                   == 1
            && n == metin.size() && EVP_EncryptFinal_ex(ctx.get(), p + NonceBoy + n, &n) == 1
            && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, EtiketBoy, p + NonceBoy + metin.size()) == 1;
    Unut(anahtar);
    Unut(metin);
    if (!tamam) {
        TProYardimci::GunlukYaz(QStringLiteral("Password store: encryption failed, password not saved"));
        return QString();
    }
    return Isaret + QString::fromLatin1(cikis.toBase64());
}

QString TSifreKasa::Coz(const QString &deger, bool *Eski)
{
    // Set before any return, so the caller gets a valid answer on the failure paths too; an empty
    // value is not old.
    if (Eski)
        *Eski = !deger.isEmpty() && !KorumaliMi(deger);
    if (!KorumaliMi(deger))
        return deger;

    auto coz =
        QByteArray::fromBase64Encoding(deger.mid(Isaret.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Below 28 bytes there is no room for nonce and tag, and boy further down would become
    // negative.
    if (!coz || coz.decoded.size() < NonceBoy + EtiketBoy) {
        TProYardimci::GunlukYaz(QStringLiteral("Password store: the stored password is damaged, it is ignored"));
        return QString();
    }
    QByteArray anahtar;
    // No key is created here: a new one could not open a value made with another key.
    if (!AnahtarOku(anahtar)) {
        TProYardimci::GunlukYaz(
            QStringLiteral("Password store: no key for the stored password (other user or PC), it is ignored"));
        return QString();
    }
    const QByteArray &veri = coz.decoded;
    const auto *p = reinterpret_cast<const unsigned char *>(veri.constData());
    const int boy = int(veri.size()) - NonceBoy - EtiketBoy;
    QByteArray metin(boy, '\0');
    auto *m = reinterpret_cast<unsigned char *>(metin.data());
    EvpPtr ctx(EVP_CIPHER_CTX_new());
    int n = 0, son = 0;
    // The tag is const in the data; OpenSSL's API wants a non-const pointer.
    QByteArray etiket = veri.right(EtiketBoy);
    // The tag has to be set before Final, which compares it. Until Final returns 1, metin holds
    // text that is not yet verified.
    bool tamam = ctx
                 && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                       reinterpret_cast<const unsigned char *>(anahtar.constData()), p)
                        == 1
                 && EVP_DecryptUpdate(ctx.get(), nullptr, &n,
                                      reinterpret_cast<const unsigned char *>(Baglam.constData()), int(Baglam.size()))
                        == 1
                 && EVP_DecryptUpdate(ctx.get(), m, &n, p + NonceBoy, boy) == 1
                 && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, EtiketBoy, etiket.data()) == 1
                 && EVP_DecryptFinal_ex(ctx.get(), m + n, &son) == 1;
    Unut(anahtar);
    if (!tamam) {
        // Decrypted bytes whose tag did not match are wiped and not returned.
        Unut(metin);
        TProYardimci::GunlukYaz(
            QStringLiteral("Password store: the stored password cannot be opened with this user's key, it is ignored"));
        return QString();
    }
    QString sonuc = QString::fromUtf8(metin.constData(), n + son);
    Unut(metin);
    return sonuc;
}
