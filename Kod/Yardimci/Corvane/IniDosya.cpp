/*
 * Keeps a settings file in memory as a list of lines, each with its raw text and, for headers and
 * keys, a parsed name and value. Loading decodes the bytes and metniAyristir cuts the text into
 * that list; readers search it on each call, writers change lines and set degisti_, and saving
 * joins the raw lines again, so comments and untouched lines keep their text. A failed load sets
 * yuklenemedi_, which makes Kaydet refuse to replace that file. KilitliGuncelle runs load, change
 * and save under a lock file. Errors go to hata_ and to a hook shared by all objects.
 */
#include "Yardimci/Corvane/IniDosya.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

#include <limits>
#include <mutex>

namespace {

// Settings and language files are small; anything far bigger is not one.
constexpr qint64 EnBuyukBoyut = 16 * 1024 * 1024;
constexpr int KilitAdimMs = 5;

// Guards the hook below, which objects on different threads may set and read at once.
std::mutex kancaKilit;
// Created on first use, so it does not depend on the order in which static objects are built. Take
// kancaKilit before touching the result.
std::function<void(const QString &)> &Kanca()
{
    static std::function<void(const QString &)> kanca;
    return kanca;
}

bool Esit(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Signed decimal; "$FF" / "0xFF" hexadecimal up to 32 bits (wrapping, as the
// profile functions of the original platform did).
bool SayiCoz(const QString &metin, int &sonuc)
{
    if (metin.isEmpty())
        return false;
    bool ok = false;
    const qlonglong d = metin.toLongLong(&ok, 10);
    if (ok) {
        // A decimal outside the int range is refused, not wrapped: "3000000000" is no number here,
        // while "$FFFFFFFF" below gives -1.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        sonuc = int(d);
        return true;
    }
    QString s = metin;
    bool eksi = false;
    if (s.startsWith(u'-')) {
        eksi = true;
        s.remove(0, 1);
    }
    if (s.startsWith(u'$'))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        s.remove(0, 2);
    else
        return false;
    // A minus may stand before the prefix ("-$10" gives -16) but no sign after it, so "$-10" is
    // refused, as is a prefix without digits.
    if (s.isEmpty() || s.startsWith(u'+') || s.startsWith(u'-'))
        return false;
    const qulonglong h = s.toULongLong(&ok, 16);
    if (!ok || h > 0xFFFFFFFFull)
        return false;
    const quint32 u = quint32(h);
    // Negated as unsigned, where wrapping is well defined; negating the int could overflow for
    // 0x80000000.
    sonuc = eksi ? int(0u - u) : int(u);
    return true;
}

}   // namespace

TIniDosya::TIniDosya() = default;

TIniDosya::TIniDosya(const QString &dosya) { Yukle(dosya); }

void TIniDosya::GunlukKancasiAta(std::function<void(const QString &)> kanca)
{
    std::lock_guard<std::mutex> k(kancaKilit);
    Kanca() = std::move(kanca);
}

// The hook is copied under the lock and called after it is released, so a hook that sets another
// hook or causes a new report does not deadlock on the non-recursive mutex.
void TIniDosya::hataBildir(const QString &hata)
{
    hata_ = hata;
    std::function<void(const QString &)> kanca;
    {
        std::lock_guard<std::mutex> k(kancaKilit);
        kanca = Kanca();
    }
    if (kanca)
        kanca(QStringLiteral("INI: ") + hata);
}

// A missing file is a success with no lines, so every read gives its default and a later save
// creates the file. All state is reset first, so a failed load also leaves the object empty;
// dosya_ is set even then, because Kaydet compares its target with it.
bool TIniDosya::Yukle(const QString &dosya)
{
    dosya_ = dosya;
    hata_.clear();
    satirlar_.clear();
    bom_ = false;
    crlf_ = false;
    degisti_ = false;
    yuklenemedi_ = false;

    const QFileInfo bilgi(dosya);
    if (!bilgi.exists())
        return true;
    if (bilgi.isDir()) {
        return yuklenemedi(QStringLiteral("\"%1\" is a folder, not a settings file").arg(dosya));
    }
    // A pipe or device would block the reader or never end.
    if (!bilgi.isFile()) {
        return yuklenemedi(QStringLiteral("\"%1\" is not a regular file; defaults used").arg(dosya));
    }
    if (bilgi.size() > EnBuyukBoyut) {
        return yuklenemedi(QStringLiteral("\"%1\" is too large for a settings file; defaults used").arg(dosya));
    }
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        return yuklenemedi(QStringLiteral("\"%1\" could not be read (%2); defaults used").arg(dosya, f.errorString()));
    }
    QByteArray veri = f.read(EnBuyukBoyut + 1);
    if (f.error() != QFileDevice::NoError) {
        return yuklenemedi(QStringLiteral("\"%1\" could not be read (%2); defaults used").arg(dosya, f.errorString()));
    }
    QString metin;
    // Windows editors save "Unicode" as UTF-16 with its BOM; without one,
    // UTF-16 is told by nothing but its NUL bytes and counts as damaged.
    const bool utf16le = veri.startsWith("\xFF\xFE"), utf16be = veri.startsWith("\xFE\xFF");
    if (utf16le || utf16be) {
        // Stateless makes an incomplete sequence at the end an error instead of keeping it for a
        // next call that never comes.
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        metin = utf16(veri.mid(2));
        // The BOM takes two bytes, so an odd total size means the last code unit was cut in half.
        if (utf16.hasError() || veri.size() % 2 != 0 || metin.contains(QChar(0)))
            return yuklenemedi(QStringLiteral("\"%1\" is damaged (broken UTF-16); defaults used").arg(dosya));
        // Only the presence of a BOM is remembered, not the encoding: Kaydet writes such a file
        // back as UTF-8 with a BOM.
        bom_ = true;
    } else {
        if (veri.contains('\0'))
            return yuklenemedi(QStringLiteral("\"%1\" is damaged (binary content); defaults used").arg(dosya));
        if (veri.startsWith("\xEF\xBB\xBF")) {
            bom_ = true;
            veri.remove(0, 3);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        metin = utf8(veri);
        if (utf8.hasError()) {
            // An older file in a single-byte code page: keep its characters rather than lose the lines.
            metin = QString::fromLatin1(veri);
            // Only a warning: hata_ is filled, but yuklenemedi_ stays false and the load succeeds,
            // so the file may be saved, then as UTF-8.
            hataBildir(QStringLiteral("\"%1\" is not UTF-8; read as Latin-1").arg(dosya));
        }
    }
    metniAyristir(metin);
    return true;
}

bool TIniDosya::yuklenemedi(const QString &hata)
{
    yuklenemedi_ = true;
    hataBildir(hata);
    return false;
}

// Leaves dosya_ as it was, so Kaydet without a name still goes to the file named earlier. A
// leading U+FEFF counts as the BOM and is written again on saving.
void TIniDosya::MetindenYukle(const QString &metin)
{
    hata_.clear();
    yuklenemedi_ = false;
    satirlar_.clear();
    bom_ = false;
    crlf_ = false;
    degisti_ = false;
    QString m = metin;
    if (m.startsWith(QChar(0xFEFF))) {
        bom_ = true;
        m.remove(0, 1);
    }
    metniAyristir(m);
}

void TIniDosya::metniAyristir(const QString &metin)
{
    // One CR LF anywhere selects CR LF for the whole file; Metin() then ends every line that way,
    // also in a file with mixed endings.
    crlf_ = metin.contains(QLatin1String("\r\n"));
    QStringList parcalar = metin.split(u'\n');
    // "a=1\n" splits into "a=1" and an empty rest. Without dropping that rest, each load and save
    // would add a blank line at the end.
    if (!parcalar.isEmpty() && parcalar.last().isEmpty())
        parcalar.removeLast();
    for (QString ham : std::as_const(parcalar)) {
        if (ham.endsWith(u'\r'))
            ham.chop(1);
        Satir s;
        s.ham = ham;
        const QString t = ham.trimmed();
        if (t.isEmpty()) {
            s.tur = Tur::Bos;
        } else if (t.startsWith(u';') || t.startsWith(u'#')) {
            s.tur = Tur::Yorum;
        } else if (t.startsWith(u'[')) {
            const int son = t.indexOf(u']');
            s.tur = Tur::Bolum;
            // Text after "]" is ignored, and without a "]" the rest of the line is the name: "[ A
            // ] x" and "[A" both give "A".
            s.ad = (son < 0 ? t.mid(1) : t.mid(1, son - 1)).trimmed();
        } else {
            // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c". A line with
            // no "=" or no name before it is not a key, but its raw text is still kept for saving.
            const int esit = t.indexOf(u'=');
            const QString ad = esit < 0 ? QString() : t.left(esit).trimmed();
            if (!ad.isEmpty()) {
                s.tur = Tur::Anahtar;
                s.ad = ad;
                s.deger = t.mid(esit + 1).trimmed();
            }
        }
        satirlar_.append(s);
    }
}

// Index of the first header with this name, ignoring case, or -1. When a name is repeated, the
// lookups built on this see only the first section.
int TIniDosya::bolumBul(const QString &bolum) const
{
    for (int i = 0; i < satirlar_.size(); ++i)
        if (satirlar_[i].tur == Tur::Bolum && Esit(satirlar_[i].ad, bolum))
            return i;
    return -1;
}

// Index just past the section's last line: the next header, or the list size for the last section.
int TIniDosya::bolumSonu(int baslik) const
{
    int i = baslik + 1;
    while (i < satirlar_.size() && satirlar_[i].tur != Tur::Bolum)
        ++i;
    return i;
}

// Takes the -1 of bolumBul as it comes, so the two calls can be nested. Keys above the first
// header belong to no section and are never found.
int TIniDosya::anahtarBul(int baslik, const QString &anahtar) const
{
    if (baslik < 0)
        return -1;
    const int son = bolumSonu(baslik);
    for (int i = baslik + 1; i < son; ++i)
        if (satirlar_[i].tur == Tur::Anahtar && Esit(satirlar_[i].ad, anahtar))
            return i;
    return -1;
}

bool TIniDosya::BolumVar(const QString &bolum) const { return bolumBul(bolum) >= 0; }

bool TIniDosya::AnahtarVar(const QString &bolum, const QString &anahtar) const
{
    return anahtarBul(bolumBul(bolum), anahtar) >= 0;
}

QStringList TIniDosya::Bolumler() const
{
    QStringList sonuc;
    for (const Satir &s : satirlar_)
        if (s.tur == Tur::Bolum && !sonuc.contains(s.ad, Qt::CaseInsensitive))
            sonuc.append(s.ad);
    return sonuc;
}

// Lists the first section of this name only, like the single-value readers; a repeated key appears
// once, in its first spelling.
QStringList TIniDosya::Anahtarlar(const QString &bolum) const
{
    QStringList sonuc;
    const int b = bolumBul(bolum);
    if (b < 0)
        return sonuc;
    const int son = bolumSonu(b);
    for (int i = b + 1; i < son; ++i)
        if (satirlar_[i].tur == Tur::Anahtar && !sonuc.contains(satirlar_[i].ad, Qt::CaseInsensitive))
            sonuc.append(satirlar_[i].ad);
    return sonuc;
}

// Unlike Anahtarlar, gathers the keys of every section with this name and keeps duplicates. For
// [A] x=1, [B] y=2, [a] x=3, asking for "A" gives x=1 and x=3, while MetinOku gives 1.
QList<TIniDosya::TSatir> TIniDosya::BolumSatirlari(const QString &bolum) const
{
    QList<TSatir> sonuc;
    bool icinde = false;
    for (const Satir &s : satirlar_) {
        if (s.tur == Tur::Bolum)
            icinde = Esit(s.ad, bolum);
        else if (icinde && s.tur == Tur::Anahtar)
            sonuc.append({s.ad, s.deger});
    }
    return sonuc;
}

// The default stands in for a missing key only; a key with nothing after "=" gives an empty text.
QString TIniDosya::MetinOku(const QString &bolum, const QString &anahtar, const QString &varsayilan) const
{
    const int i = anahtarBul(bolumBul(bolum), anahtar);
    return i < 0 ? varsayilan : satirlar_[i].deger;
}

int TIniDosya::SayiOku(const QString &bolum, const QString &anahtar, int varsayilan) const
{
    const int i = anahtarBul(bolumBul(bolum), anahtar);
    int sonuc = varsayilan;
    if (i < 0 || !SayiCoz(satirlar_[i].deger, sonuc))
        return varsayilan;
    return sonuc;
}

// Any number but 0 is true. Words such as "true" are not numbers, so they give the default.
bool TIniDosya::MantiksalOku(const QString &bolum, const QString &anahtar, bool varsayilan) const
{
    return SayiOku(bolum, anahtar, varsayilan ? 1 : 0) != 0;
}

void TIniDosya::MetinYaz(const QString &bolum, const QString &anahtar, const QString &deger)
{
    QString d = deger;
    // A value must stay on one line, or its rest would be read back as separate lines. CR LF goes
    // first so that it becomes one blank, not two.
    d.replace(QLatin1String("\r\n"), QLatin1String(" "));
    d.replace(u'\r', u' ');
    d.replace(u'\n', u' ');
    d = d.trimmed();

    int b = bolumBul(bolum);
    if (b < 0) {
        if (!satirlar_.isEmpty() && satirlar_.last().tur != Tur::Bos)
            satirlar_.append(Satir{QString(), Tur::Bos, {}, {}});
        Satir baslik;
        baslik.tur = Tur::Bolum;
        baslik.ad = bolum;
        baslik.ham = QLatin1Char('[') + bolum + QLatin1Char(']');
        satirlar_.append(baslik);
        b = satirlar_.size() - 1;
    }
    const int i = anahtarBul(b, anahtar);
    if (i >= 0) {
        Satir &s = satirlar_[i];
        // An equal value returns before degisti_ is set, so KilitliGuncelle can skip the save.
        if (s.deger == d)
            return;
        s.deger = d;
        // Only this line is rebuilt: the key keeps its spelling, but indentation and blanks around
        // "=" are lost.
        s.ham = s.ad + QLatin1Char('=') + d;
    } else {
        // New keys go above the blank lines that end the section. With the header at 0, a key at
        // 1, a blank at 2 and the next header at 3, yer drops from 3 to 2 and the blank still
        // separates the sections.
        int yer = bolumSonu(b);
        while (yer - 1 > b && satirlar_[yer - 1].tur == Tur::Bos)
            --yer;
        Satir s;
        s.tur = Tur::Anahtar;
        s.ad = anahtar;
        s.deger = d;
        s.ham = anahtar + QLatin1Char('=') + d;
        satirlar_.insert(yer, s);
    }
    degisti_ = true;
}

void TIniDosya::SayiYaz(const QString &bolum, const QString &anahtar, int deger)
{
    MetinYaz(bolum, anahtar, QString::number(deger));
}

void TIniDosya::MantiksalYaz(const QString &bolum, const QString &anahtar, bool deger)
{
    MetinYaz(bolum, anahtar, deger ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniDosya::AnahtarSil(const QString &bolum, const QString &anahtar)
{
    const int i = anahtarBul(bolumBul(bolum), anahtar);
    if (i >= 0) {
        satirlar_.removeAt(i);
        degisti_ = true;
    }
}

// Searches again after each removal, since the name may be repeated and the indexes have shifted.
// Comments and blank lines up to the next header go too.
void TIniDosya::BolumSil(const QString &bolum)
{
    for (;;) {
        const int b = bolumBul(bolum);
        if (b < 0)
            return;
        satirlar_.erase(satirlar_.begin() + b, satirlar_.begin() + bolumSonu(b));
        degisti_ = true;
    }
}

// The file name, BOM and line ending are kept, so a following save writes the same file in the
// same form.
void TIniDosya::Temizle()
{
    if (!satirlar_.isEmpty())
        degisti_ = true;
    satirlar_.clear();
}

QString TIniDosya::Metin() const
{
    const QLatin1String son = crlf_ ? QLatin1String("\r\n") : QLatin1String("\n");
    QString m;
    for (const Satir &s : satirlar_) {
        m += s.ham;
        m += son;
    }
    return m;
}

bool TIniDosya::Kaydet(const QString &dosya)
{
    const QString hedef = dosya.isEmpty() ? dosya_ : dosya;
    hata_.clear();
    if (hedef.isEmpty()) {
        hataBildir(QStringLiteral("no file name to save to"));
        return false;
    }
    // After a failed load, saving under another name is allowed, and so is the same name once the
    // file is gone, for instance moved away by KenaraAl.
    const QFileInfo bilgi(hedef);
    // What is in memory is not that file: writing would replace every line it has.
    if (yuklenemedi_ && bilgi.exists() && bilgi.absoluteFilePath() == QFileInfo(dosya_).absoluteFilePath()) {
        hataBildir(QStringLiteral("\"%1\" was not read; it is not saved over").arg(hedef));
        return false;
    }
    if (!QDir().mkpath(bilgi.absolutePath())) {
        hataBildir(QStringLiteral("folder \"%1\" could not be created").arg(bilgi.absolutePath()));
        return false;
    }
    // The rename of an atomic save would replace a file the user made read-only.
    // The owner's write bit is checked too: as root, isWritable() is always true.
    if (bilgi.exists() && (bilgi.isDir() || !bilgi.isWritable() || !(bilgi.permissions() & QFileDevice::WriteOwner))) {
        hataBildir(QStringLiteral("\"%1\" is not writable").arg(hedef));
        return false;
    }
    QSaveFile f(hedef);
    if (!f.open(QIODevice::WriteOnly)) {
        hataBildir(QStringLiteral("\"%1\" could not be written (%2)").arg(hedef, f.errorString()));
        return false;
    }
    QByteArray veri;
    if (bom_)
        veri = "\xEF\xBB\xBF";
    veri += Metin().toUtf8();
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failure up to there
    // leaves the old file as it was.
    if (f.write(veri) != veri.size() || !f.commit()) {
        hataBildir(QStringLiteral("\"%1\" could not be written (%2)").arg(hedef, f.errorString()));
        f.cancelWriting();
        return false;
    }
    // Updated only after the commit: a failed save keeps degisti_ set and the old name, so it can
    // be tried again. Success makes the target the current file.
    dosya_ = hedef;
    degisti_ = false;
    yuklenemedi_ = false;
    return true;
}

// Renames the file within its folder and returns the new path, or an empty text on failure. A
// second file set aside within the same second gets "-2", then "-3".
QString TIniDosya::KenaraAl(const QString &dosya, QString *hata)
{
    const QFileInfo bilgi(dosya);
    const QString damga = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString yeni = bilgi.absoluteFilePath() + QStringLiteral(".unreadable-") + damga;
    for (int n = 2; QFileInfo::exists(yeni); ++n)
        yeni = bilgi.absoluteFilePath() + QStringLiteral(".unreadable-") + damga + u'-' + QString::number(n);
    if (QFile::rename(dosya, yeni))
        return yeni;
    if (hata)
        *hata = QStringLiteral("\"%1\" could not be moved aside").arg(dosya);
    return {};
}

bool TIniDosya::KilitliGuncelle(const QString &dosya, const std::function<void(TIniDosya &)> &degistir, QString *hata,
                                int kilitBekleMs)
{
    const QFileInfo bilgi(dosya);
    // The lock file lies beside the target, so the folder must exist before locking.
    QDir().mkpath(bilgi.absolutePath());
    QLockFile kilit(dosya + QStringLiteral(".lock"));
    // A lock file older than 30 seconds may be taken over by a waiting program, so degistir should
    // finish well within that time.
    kilit.setStaleLockTime(30000);
    // Polled at a short, fixed step: QLockFile's own wait doubles its sleep,
    // and a waiter asleep for seconds loses the lock to a program that saves
    // again and again.
    QElapsedTimer sure;
    sure.start();
    bool kilitli = kilit.tryLock(0);
    while (!kilitli && sure.elapsed() < kilitBekleMs) {
        QThread::msleep(KilitAdimMs);
        kilitli = kilit.tryLock(0);
    }
    if (!kilitli) {
        // Nothing is loaded yet; this empty object only passes the message to the hook and hands
        // back its text.
        TIniDosya bos;
        bos.hataBildir(QStringLiteral("\"%1\" is locked by another program").arg(dosya));
        if (hata)
            *hata = bos.Hata();
        return false;
    }
    // Read only after the lock is held, so the changes build on what the previous holder saved.
    // The lock is released when kilit goes out of scope, after the save.
    TIniDosya ini(dosya);
    degistir(ini);
    bool tamam = true;
    // A missing file is created even if degistir changed nothing; an existing one is rewritten
    // only after a real change.
    if (ini.Degisti() || !bilgi.exists())
        tamam = ini.Kaydet();
    if (!tamam && hata)
        *hata = ini.Hata();
    return tamam;
}
