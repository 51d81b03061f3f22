#pragma once
// Stateless text and file helpers shared by both programs.
// Positions count UTF-16 code units from 1; 0 means "not found".
// Searches and comparisons are exact (case-sensitive) unless noted.

#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace Corvane {

using TMetinDizi = QStringList;    // growable, zero-based array of texts
using TBaytDizi = QList<quint8>;   // growable, zero-based array of bytes

// File errors that reach the caller (DosyaOku / DosyaYaz).
class DosyaHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Attribute bits for DosyaListele, with the Windows values the settings
// and callers use. On Linux: a regular file is faArchive, a folder
// faDirectory, a dot name faHidden, a file without the owner's write bit
// faReadOnly. Nothing maps to faSysFile.
enum DosyaNitelik : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// ---- Cutting and splitting ----

// The part of Kaynak before the first Ayrac. With Kes that part and the
// delimiter are removed from Kaynak. No delimiter (or an empty one / empty
// source): the whole source, and with Kes the source becomes empty.
QString IlkParcaAl(QString &Kaynak, const QString &Ayrac, bool Kes);
// Same without cutting (source untouched).
QString IlkParcaAl(const QString &Kaynak, const QString &Ayrac);

// Empty Metin: Liste untouched. Otherwise Liste is cleared and gets n+1
// items for n separators (trailing separator gives a final empty item).
void ListeyeBol(QStringList &Liste, const QString &Metin, QChar Ayrac, bool Kirp);

// Dizi is replaced; returns the item count. A trailing delimiter adds no
// empty item; leading/doubled delimiters do. Empty Metin gives 0 items.
int MetinBol(const QString &Metin, const QString &Ayrac, TMetinDizi &Dizi);

// Cuts Metin into pieces of Genislik characters, each prefixed with Onek,
// joined by CR LF. A width below 1 counts as 1.
QString SatirlaraBol(const QString &Metin, int Genislik, const QString &Onek);
// Inverse: splits at CR LF / CR / LF, strips a leading Onek from each line,
// joins with nothing.
QString SatirlariBirlestir(const QString &Metin, const QString &Onek);

// Every item followed by Ayrac ('a','b' with ';' give 'a;b;').
QString DiziBirlestir(const TMetinDizi &Dizi, const QString &Ayrac);

// TAB, LF, CR and space runs become one space; none at the ends.
QString BoslukSadelestir(const QString &Metin);

// Leading/trailing characters with code <= 32 removed.
QString Kirp(const QString &Metin);

// ---- Searching ----

// Non-overlapping occurrences of Aranan in Metin; 0 if either is empty.
int AltMetinSay(const QString &Metin, const QString &Aranan);
// Position of the last occurrence of Aranan in Metin; 0 when none/empty.
int SondanAra(const QString &Aranan, const QString &Metin);

// Marker search from position Baslangic (1-based). On success Bas is the
// start marker's first character and Son the end marker's last character.
bool AralikBul(const QString &Metin, int Baslangic, const QString &BasIsaret, const QString &SonIsaret, int &Bas,
               int &Son);
// The span AralikBul finds: inner part (Ic) or including both markers.
QString AraliktakiniAl(const QString &Metin, int Baslangic, const QString &BasIsaret, const QString &SonIsaret,
                       bool Ic);
// Appends every span (left to right, never overlapping); returns how many
// it appended. Dizi is not emptied first.
int AraliklariListele(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret, TMetinDizi &Dizi,
                      bool Ic);
// Replaces the first (or, with Hepsi, every) marked span. With Tamami the
// markers go too; otherwise only what lies between them is replaced.
// Replaced text is never searched again. An empty marker changes nothing.
QString AraliklariDegistir(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret,
                           const QString &Yeni, bool Hepsi, bool Tamami);

// ---- XML escaping ----

QString XmlKodla(const QString &Metin);    // & < > (in that order)
QString XmlKodCoz(const QString &Metin);   // &lt; &gt; &amp; (in that order)

// ---- Values ----

bool AraliktaMi(double Deger, double Alt, double Ust);   // bounds included; NaN gives false
int AralikliDeger(int Deger, int Alt, int Ust, int Varsayilan);
// Empty for a null/invalid value or a list; otherwise the value as text.
QString VaryantMetin(const QVariant &Deger);
// Random text of Uzunluk characters from the chosen alphabet (see .cpp).
// Empty when the alphabet is empty or Uzunluk < 1. Thread-safe.
QString RastgeleMetin(int Uzunluk, bool Rakam, bool Buyuk, bool Kucuk, bool Sembol, const QString &Ekler = QString());

// ---- File names and files ----

// File name (after the last "/", "\" or ":") without its last extension.
QString UzantisizAd(const QString &Yol);
// Text after the last "/" or "\"; empty when the path ends with one.
QString YolSonParca(const QString &Yol);
// Replaces each of the 15 file-name characters  " * + , / ; < = > ? [ \ ] ^ |
QString KarakterDegistir(const QString &Metin, QChar Yeni);

// Whole file decoded with Kodlama, skipping that encoding's BOM. Missing
// file: empty text. Other errors (no access, locked, bad bytes) throw
// DosyaHatasi.
QString DosyaOku(const QString &Dosya, QStringConverter::Encoding Kodlama = QStringConverter::Utf8);
// Creates/empties the file, writes the encoding's BOM (Unicode encodings)
// and the text. Errors throw DosyaHatasi.
void DosyaYaz(const QString &Dosya, const QString &Metin, QStringConverter::Encoding Kodlama = QStringConverter::Utf8);
// Size in bytes without opening; -1 when unreadable or missing; 0 for a folder.
qint64 DosyaBoyut(const QString &Dosya);

// Appends the bare names matching Maske (folder + wildcard, e.g.
// "dir/*.lang"; "*.*" matches every name) whose attribute bits all lie in
// Nitelik. Never "." or "..".
void DosyaListele(const QString &Maske, QStringList &Liste, int Nitelik);
// Appends every entry of Dizin (ending with "/") matching Maske, as
// Dizin + name (TamYol) or the bare name; with AltDizinler then descends
// depth first (symbolic links to folders are not followed).
void DosyaListeleAlt(const QString &Dizin, const QString &Maske, QStringList &Liste, bool AltDizinler, bool TamYol);

}   // namespace Corvane
