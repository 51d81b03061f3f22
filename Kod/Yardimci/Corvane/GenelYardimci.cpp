/*
 * Cuts, searches, escapes and converts texts, and reads, writes and lists files. The marker
 * functions build on AralikBul, which reports 1-based positions that aralikParca turns back into
 * 0-based cuts; AraliklariDegistir runs its own 0-based search. DosyaOku and DosyaYaz first settle
 * the byte order through acik, then take the matching mark from bom, and both report failures
 * through hata as DosyaHatasi. The two listing functions share girdiler for reading a folder, but
 * only DosyaListele filters the entries by the bits nitelikler computes.
 */
#include "Yardimci/Corvane/GenelYardimci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace Corvane {

namespace {

// Control characters such as TAB, CR and LF count as blank here, while a no-break space (code 160)
// does not and survives Kirp.
bool kirpilir(QChar c) { return c.unicode() <= 32; }

// Splits "folder/pattern" at the last separator; the folder keeps no separator.
void maskeAyir(const QString &maske, QString &dizin, QString &desen)
{
    const int p = std::max(maske.lastIndexOf(u'/'), maske.lastIndexOf(u'\\'));
    dizin = p < 0 ? QStringLiteral(".") : maske.left(p);
    if (dizin.isEmpty())
        dizin = QStringLiteral("/");
    desen = maske.mid(p + 1);
    // Windows "*.*" also matches names without a dot.
    if (desen == QLatin1String("*.*"))
        desen = QStringLiteral("*");
}

int nitelikler(const QFileInfo &fi)
{
    int a = 0;
    if (fi.isDir())
        a |= faDirectory;
    else if (fi.isFile())
        a |= faArchive;
    else
        a |= faSysFile;   // sockets, pipes, devices, dangling links
    if (fi.fileName().startsWith(u'.'))
        a |= faHidden;
    // A dangling link doesn't exist to QFileInfo and has no target permissions to read, so the
    // exists() test keeps it from being marked read-only.
    if (fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner))
        a |= faReadOnly;
    return a;
}

// A missing folder gives an empty list rather than an error. QDir::IgnoreCase affects only the
// sort order; the pattern itself ignores case too, because QDir does so unless QDir::CaseSensitive
// is in the filter.
QFileInfoList girdiler(const QString &dizin, const QString &desen, QDir::Filters filtre)
{
    QDir d(dizin);
    if (!d.exists())
        return {};
    return d.entryInfoList(QStringList{desen}, filtre | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

[[noreturn]] void hata(const QString &dosya, const QString &neden)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is not
    // replaced by the reason.
    throw DosyaHatasi(QStringLiteral("%1: %2").arg(dosya, neden).toStdString());
}

QByteArray bom(QStringConverter::Encoding k)
{
    // The lengths are given explicitly because the UTF-32 marks contain zero bytes, where a plain
    // C string would end. Encodings without a mark give an empty array, which both callers treat
    // as nothing to skip or write.
    switch (k) {
    case QStringConverter::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case QStringConverter::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf32LE: return QByteArray("\xFF\xFE\0\0", 4);
    case QStringConverter::Utf32BE: return QByteArray("\0\0\xFE\xFF", 4);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    case QStringConverter::Utf16: return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf32: return QByteArray("\xFF\xFE\0\0", 4);
#else
    case QStringConverter::Utf16: return QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf32: return QByteArray("\0\0\xFE\xFF", 4);
#endif
    default: return {};
    }
}

// Utf16/Utf32 without an explicit order mean the host order here; no
// detection from the content takes place.
QStringConverter::Encoding acik(QStringConverter::Encoding k)
{
    const bool le = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (k == QStringConverter::Utf16)
        return le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    if (k == QStringConverter::Utf32)
        return le ? QStringConverter::Utf32LE : QStringConverter::Utf32BE;
    return k;
}

}   // namespace

// ---- Cutting and splitting ----

QString IlkParcaAl(QString &Kaynak, const QString &Ayrac, bool Kes)
{
    const qsizetype p = Ayrac.isEmpty() ? -1 : Kaynak.indexOf(Ayrac);
    if (p < 0) {
        // The copy is taken before Kaynak is cleared, so the caller still gets the whole text.
        // Calling repeatedly with Kes walks through a list: "a;b;c" returns "a" and leaves "b;c",
        // and the last call returns "c" and leaves an empty source.
        QString sonuc = Kaynak;
        if (Kes)
            Kaynak.clear();
        return sonuc;
    }
    QString sonuc = Kaynak.left(p);
    if (Kes)
        Kaynak.remove(0, p + Ayrac.size());
    return sonuc;
}

QString IlkParcaAl(const QString &Kaynak, const QString &Ayrac)
{
    QString kopya = Kaynak;
    return IlkParcaAl(kopya, Ayrac, false);
}

void ListeyeBol(QStringList &Liste, const QString &Metin, QChar Ayrac, bool Kirp_)
{
    if (Metin.isEmpty())
        return;
    // The assignment discards what Liste held, whereas the early return above keeps it, so a
    // caller reusing a list must clear it itself if empty text should give an empty list.
    Liste = Metin.split(Ayrac, Qt::KeepEmptyParts);
    if (Kirp_)
        std::transform(Liste.begin(), Liste.end(), Liste.begin(), Kirp);
}

int MetinBol(const QString &Metin, const QString &Ayrac, TMetinDizi &Dizi)
{
    Dizi.clear();
    if (Metin.isEmpty())
        return 0;
    // An empty delimiter makes the whole text one item; without this case split() would cut
    // between all characters.
    if (Ayrac.isEmpty()) {
        Dizi.append(Metin);
        return 1;
    }
    Dizi = Metin.split(Ayrac, Qt::KeepEmptyParts);
    // A delimiter at the very end closes the last item; it opens no new one.
    if (Dizi.size() > 1 && Metin.endsWith(Ayrac))
        Dizi.removeLast();
    return int(Dizi.size());
}

QString SatirlaraBol(const QString &Metin, int Genislik, const QString &Onek)
{
    // A step of zero or less would never get past the end of the text, hence the minimum of 1.
    // "abcdefg" with width 3 and prefix "> " gives "> abc", "> def" and "> g"; the prefix doesn't
    // count towards the width.
    const int w = std::max(1, Genislik);
    QStringList satirlar;
    for (qsizetype i = 0; i < Metin.size(); i += w)
        satirlar.append(Onek + Metin.mid(i, w));
    return satirlar.join(QStringLiteral("\r\n"));
}

QString SatirlariBirlestir(const QString &Metin, const QString &Onek)
{
    static const QRegularExpression satirSonu(QStringLiteral("\r\n|\r|\n"));
    QStringList satirlar = Metin.split(satirSonu);
    // Only one Onek is taken from each line, so text that itself began with the prefix before
    // SatirlaraBol added another keeps its own.
    for (QString &s : satirlar) {
        if (!Onek.isEmpty() && s.startsWith(Onek))
            s.remove(0, Onek.size());
    }
    return satirlar.join(QString());
}

QString DiziBirlestir(const TMetinDizi &Dizi, const QString &Ayrac)
{
    if (Dizi.isEmpty())
        return QString();
    return Dizi.join(Ayrac) + Ayrac;
}

QString BoslukSadelestir(const QString &Metin)
{
    static const QRegularExpression bosluk(QStringLiteral("[\\t\\n\\r ]+"));
    QString s = Metin;
    // After this step at most one space can stand at each end, which is why removing a single
    // character on either side is enough. A text of blanks only becomes one space and then empty.
    s.replace(bosluk, QStringLiteral(" "));
    if (s.startsWith(u' '))
        s.remove(0, 1);
    if (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QString Kirp(const QString &Metin)
{
    const auto bas = std::find_if_not(Metin.cbegin(), Metin.cend(), kirpilir);
    // The backward search stops at bas. For a text of blanks only bas is the end, the reverse
    // range is empty and the length comes out as 0; searching back to the start would give a
    // negative length.
    const auto son = std::find_if_not(Metin.crbegin(), std::make_reverse_iterator(bas), kirpilir).base();
    return QString(bas, son - bas);
}

// ---- Searching ----

int AltMetinSay(const QString &Metin, const QString &Aranan)
{
    if (Metin.isEmpty() || Aranan.isEmpty())
        return 0;
    int n = 0;
    // The search resumes after the whole match, so "aa" is counted once in "aaa".
    for (qsizetype p = Metin.indexOf(Aranan); p >= 0; p = Metin.indexOf(Aranan, p + Aranan.size()))
        ++n;
    return n;
}

int SondanAra(const QString &Aranan, const QString &Metin)
{
    if (Aranan.isEmpty())
        return 0;
    // lastIndexOf gives -1 for no match, which the added 1 turns into the 0 that means "not
    // found". An empty Aranan is answered earlier because lastIndexOf would report a match for it.
    return int(Metin.lastIndexOf(Aranan) + 1);
}

bool AralikBul(const QString &Metin, int Baslangic, const QString &BasIsaret, const QString &SonIsaret, int &Bas,
               int &Son)
{
    // Positions are 1-based here and indexOf is 0-based, hence the -1 and +1 around each search.
    // In "a[b]c" with "[" and "]", Bas is 2, the end search starts at position 3 and Son is 4. An
    // empty start marker sets Bas to 1, and an empty end marker sets Son to the text's length. On
    // failure only the position of the missing marker is set to 0, so callers must go by the
    // return value.
    const int baslangic = std::max(1, Baslangic);
    if (!BasIsaret.isEmpty()) {
        const qsizetype p = Metin.indexOf(BasIsaret, baslangic - 1);
        if (p < 0) {
            Bas = 0;
            return false;
        }
        Bas = int(p + 1);
    } else {
        Bas = 1;
    }
    if (SonIsaret.isEmpty()) {
        Son = int(Metin.size());
        return true;
    }
    // The end marker is searched behind the complete start marker, so two equal markers, such as
    // quotes, don't match the same character twice. Baslangic can exceed Bas only with an empty
    // start marker, and then the search begins at Baslangic although Bas stays 1.
    const int aramaBas = baslangic > Bas ? baslangic : Bas + int(BasIsaret.size());
    const qsizetype q = Metin.indexOf(SonIsaret, aramaBas - 1);
    if (q < 0) {
        Son = 0;
        return false;
    }
    Son = int(q + SonIsaret.size());
    return true;
}

namespace {
QString aralikParca(const QString &metin, int bas, int son, const QString &basIsaret, const QString &sonIsaret, bool ic)
{
    if (ic) {
        // For "a[b]c" with Bas 2 and Son 4 the length is 4 - 2 - 1 - 1 + 1 = 1, cut from index 2:
        // "b". The lower limit of 0 matters because mid() reads -1 as "up to the end".
        const qsizetype uzunluk = son - bas - basIsaret.size() - sonIsaret.size() + 1;
        return metin.mid(bas - 1 + basIsaret.size(), std::max<qsizetype>(0, uzunluk));
    }
    return metin.mid(bas - 1, son - bas + 1);
}
}   // namespace

QString AraliktakiniAl(const QString &Metin, int Baslangic, const QString &BasIsaret, const QString &SonIsaret, bool Ic)
{
    int bas = 0, son = 0;
    if (!AralikBul(Metin, Baslangic, BasIsaret, SonIsaret, bas, son))
        return QString();
    return aralikParca(Metin, bas, son, BasIsaret, SonIsaret, Ic);
}

int AraliklariListele(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret, TMetinDizi &Dizi,
                      bool Ic)
{
    QString kalan = Metin;
    int n = 0;
    int bas = 0, son = 0;
    while (!kalan.isEmpty() && AralikBul(kalan, 1, BasIsaret, SonIsaret, bas, son)) {
        Dizi.append(aralikParca(kalan, bas, son, BasIsaret, SonIsaret, Ic));
        ++n;
        // Each round drops everything up to the span's last character, and at least one character,
        // so the loop must end. With an empty start marker and ";" as end marker, "a;b;" yields
        // the inner parts "a" and "b".
        kalan.remove(0, std::max(1, son));
    }
    return n;
}

QString AraliklariDegistir(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret,
                           const QString &Yeni, bool Hepsi, bool Tamami)
{
    // An empty marker matches everywhere; there is no span to speak of.
    if (Metin.isEmpty() || BasIsaret.isEmpty() || SonIsaret.isEmpty())
        return Metin;
    const QString eklenen = Tamami ? Yeni : BasIsaret + Yeni + SonIsaret;
    // Built by appending: replacing in place moves the whole tail per span.
    // The search goes on in Metin after each span, which is where it went on
    // in the replaced text, so the result is the same.
    QString sonuc;
    qsizetype kalan = 0;   // Metin before it is in sonuc
    bool degisti = false;
    for (;;) {
        const qsizetype s = Metin.indexOf(BasIsaret, kalan);
        if (s < 0)
            break;
        const qsizetype e = Metin.indexOf(SonIsaret, s + BasIsaret.size());
        if (e < 0)
            break;
        // Each round copies the untouched text before the span, then the replacement, and moves
        // kalan behind the end marker. "x[a]y[b]z" with "Q", Hepsi and without Tamami gives
        // "x[Q]y[Q]z"; the final "z" is added after the loop. A start marker without an end marker
        // stops the loop and stays in that tail unchanged.
        sonuc += QStringView(Metin).mid(kalan, s - kalan);
        sonuc += eklenen;
        kalan = e + SonIsaret.size();
        degisti = true;
        if (!Hepsi)
            break;
    }
    if (!degisti)
        return Metin;
    sonuc += QStringView(Metin).mid(kalan);
    return sonuc;
}

// ---- XML escaping ----

QString XmlKodla(const QString &Metin)
{
    QString s = Metin;
    // The ampersand must go first; otherwise the "&" of a freshly written "&lt;" would be escaped
    // again into "&amp;lt;".
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    return s;
}

QString XmlKodCoz(const QString &Metin)
{
    QString s = Metin;
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand comes last, so that "&amp;lt;" decodes to the text "&lt;" and not on to "<".
    // This makes the function undo XmlKodla exactly.
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// ---- Values ----

bool AraliktaMi(double Deger, double Alt, double Ust)
{
    return Alt <= Deger && Deger <= Ust;   // false for any NaN
}

int AralikliDeger(int Deger, int Alt, int Ust, int Varsayilan)
{
    // A value outside the bounds is replaced by Varsayilan, not moved to the nearer bound: 12 in
    // 1..10 with default 5 gives 5. Varsayilan itself is not checked against the bounds.
    return (Alt <= Deger && Deger <= Ust) ? Deger : Varsayilan;
}

QString VaryantMetin(const QVariant &Deger)
{
    if (!Deger.isValid())
        return QString();
    switch (Deger.typeId()) {
    case QMetaType::Nullptr:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList: return QString();
    // Written out because QVariant's own text for a bool is lower case.
    case QMetaType::Bool: return Deger.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return Deger.toString();
    }
}

QString RastgeleMetin(int Uzunluk, bool Rakam, bool Buyuk, bool Kucuk, bool Sembol, const QString &Ekler)
{
    QString alfabe = Ekler;
    if (Rakam)
        alfabe += QLatin1String("0123456789");
    if (Buyuk)
        alfabe += QLatin1String("ABCDEFGHIJKLMNOPRSTUVYZQWX");
    if (Kucuk)
        alfabe += QLatin1String("abcdefghijklmnoprstuvyzqwx");
    if (Sembol)
        alfabe += QLatin1String("@$?+-*/\\&#%~|^_;:.,()[]{}<=>");
    QString sonuc;
    if (alfabe.isEmpty() || Uzunluk < 1)
        return sonuc;
    // One generator seeded once for the process (thread-safe): reseeding
    // from the clock per call repeats texts drawn within one clock tick.
    QRandomGenerator *uretec = QRandomGenerator::global();
    sonuc.reserve(Uzunluk);
    // bounded() excludes its upper limit, so the index stays inside the alphabet. A character of
    // Ekler that is also in a chosen group occurs twice in the alphabet and is drawn more often.
    for (int i = 0; i < Uzunluk; ++i)
        sonuc.append(alfabe.at(uretec->bounded(int(alfabe.size()))));
    return sonuc;
}

// ---- File names and files ----

QString UzantisizAd(const QString &Yol)
{
    // The path is cut off before the dot is searched, so a dot in a folder name doesn't count:
    // "a.b/c" gives "c". Only the last extension goes: "dir/a.tar.gz" gives "a.tar".
    const qsizetype ayrac = std::max({Yol.lastIndexOf(u'/'), Yol.lastIndexOf(u'\\'), Yol.lastIndexOf(u':')});
    const QString ad = Yol.mid(ayrac + 1);
    const qsizetype nokta = ad.lastIndexOf(u'.');
    return nokta < 0 ? ad : ad.left(nokta);
}

QString YolSonParca(const QString &Yol)
{
    const qsizetype ayrac = std::max(Yol.lastIndexOf(u'/'), Yol.lastIndexOf(u'\\'));
    return Yol.mid(ayrac + 1);
}

QString KarakterDegistir(const QString &Metin, QChar Yeni)
{
    // Both path separators are in the set, so a whole path passed in would lose its folder
    // structure; this is meant for a bare name.
    static const QString kume = QStringLiteral("\"*+,/;<=>?[\\]^|");
    QString s = Metin;
    std::replace_if(
        s.begin(), s.end(), [](QChar c) { return kume.contains(c); }, Yeni);
    return s;
}

QString DosyaOku(const QString &Dosya, QStringConverter::Encoding Kodlama)
{
    QFile f(Dosya);
    // A missing file and an empty one look the same to the caller: both give empty text.
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        hata(Dosya, f.errorString());
    // Writers that take the lock are kept out while we read.
    if (::flock(f.handle(), LOCK_SH | LOCK_NB) != 0)
        hata(Dosya, QStringLiteral("the file is locked"));
    QByteArray veri = f.readAll();
    // readAll() can't signal a failure through its result, so the error state is asked before the
    // bytes are used.
    if (f.error() != QFileDevice::NoError)
        hata(Dosya, f.errorString());
    // Closing also ends the shared lock, so decoding runs without holding off writers.
    f.close();

    const QStringConverter::Encoding kodlama = acik(Kodlama);
    const QByteArray isaret = bom(kodlama);
    if (!isaret.isEmpty() && veri.startsWith(isaret))
        veri.remove(0, isaret.size());
    // The mark was removed above, exactly once. The flag stops the decoder from dropping another
    // one, so a U+FEFF that belongs to the text is kept.
    QStringDecoder cozucu(kodlama, QStringConverter::Flag::ConvertInitialBom);
    QString metin = cozucu.decode(veri);
    if (cozucu.hasError())
        hata(Dosya, QStringLiteral("the text can't be decoded"));
    return metin;
}

void DosyaYaz(const QString &Dosya, const QString &Metin, QStringConverter::Encoding Kodlama)
{
    const QStringConverter::Encoding kodlama = acik(Kodlama);
    // The mark is put in by hand because the encoder's default flags write none.
    QByteArray veri = bom(kodlama);
    QStringEncoder kodlayici(kodlama, QStringConverter::Flag::Default);
    veri += QByteArray(kodlayici.encode(Metin));
    // Written aside and renamed, so a failed save never leaves half a file.
    QSaveFile f(Dosya);
    if (!f.open(QIODevice::WriteOnly))
        hata(Dosya, f.errorString());
    // The target is replaced only in commit(). When the write falls short or commit() fails, hata
    // throws and the QSaveFile destructor discards the temporary file, leaving the old content in
    // place.
    if (f.write(veri) != veri.size() || !f.commit())
        hata(Dosya, f.errorString());
}

qint64 DosyaBoyut(const QString &Dosya)
{
    const QFileInfo fi(Dosya);
    if (!fi.exists())
        return -1;
    return fi.isDir() ? 0 : fi.size();
}

void DosyaListele(const QString &Maske, QStringList &Liste, int Nitelik)
{
    QString dizin, desen;
    maskeAyir(Maske, dizin, desen);
    const QFileInfoList bulunan = girdiler(dizin, desen, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : bulunan) {
        // One bit outside Nitelik excludes the entry. A hidden regular file has 0x20 + 0x02, so
        // asking for faArchive (0x20) leaves 0x02 over and skips it, while faAnyFile (0x3F) covers
        // all the bits nitelikler can set.
        if ((nitelikler(fi) & ~Nitelik) == 0)
            Liste.append(fi.fileName());
    }
}

void DosyaListeleAlt(const QString &Dizin, const QString &Maske, QStringList &Liste, bool AltDizinler, bool TamYol)
{
    QString dizin = Dizin;
    if (!dizin.isEmpty() && !dizin.endsWith(u'/') && !dizin.endsWith(u'\\'))
        dizin += u'/';
    QString desen = Maske == QLatin1String("*.*") ? QStringLiteral("*") : Maske;
    // An empty Dizin reads the current folder, but dizin itself stays empty so that the listed
    // paths get no "./" in front.
    const QString okunan = dizin.isEmpty() ? QStringLiteral(".") : dizin;
    const QFileInfoList bulunan = girdiler(okunan, desen, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : bulunan)
        Liste.append(TamYol ? dizin + fi.fileName() : fi.fileName());
    if (!AltDizinler)
        return;
    // Subfolders are read with "*" instead of Maske; otherwise "*.lang" would only descend into
    // folders whose own names end in ".lang".
    const QFileInfoList altlar = girdiler(okunan, QStringLiteral("*"), QDir::Dirs | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : altlar) {
        // A link to a folder could lead back up the tree.
        if (fi.isDir() && !fi.isSymLink())
            DosyaListeleAlt(dizin + fi.fileName() + u'/', Maske, Liste, true, TamYol);
    }
}

}   // namespace Corvane
