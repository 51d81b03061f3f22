#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// An INI file with the Windows profile rules, held in memory.
//  - Section and key names are matched without case; the value is what follows
//    the first "=", trimmed. Commas, backslashes and quotes stay as written.
//  - Reading: the first section of a name and the first key of a name win.
//    BolumSatirlari gives every name=value line of a section in file order, for
//    readers that want the last duplicate (language files).
//  - Writing rewrites the first matching line in place, appends a missing key at
//    the end of its section and a missing section at the end of the file; every
//    other line (comments, unknown keys, blank lines) is kept as it was.
//  - Integers are signed decimal ("$FF" and "0xFF" are accepted on reading); a
//    value that is no number, or is out of range, reads as the default. A Boolean
//    is an integer that is not 0, written "1"/"0".
//  - UTF-8 with an optional BOM (kept on save when the file had one), or
//    UTF-16 LE/BE with its BOM (saved as UTF-8 with a BOM, every line kept); a
//    file with NUL bytes otherwise counts as damaged and reads as empty. CR LF
//    or LF line ends are kept as the file had them.
//  - Kaydet writes through QSaveFile: the old file stays whole until the new one
//    is complete. A read-only file is not replaced.
// A file that is missing, unreadable or damaged reads as empty (defaults); the
// reason is in Hata() and goes to the diagnostic log through GunlukKancasi.
// A file that exists and was not read is never saved over (Yuklenemedi()):
// the owner moves it aside (KenaraAl) before a new one is written.
class TIniDosya {
public:
    struct TSatir {
        QString Ad;
        QString Deger;
    };

    TIniDosya();                                // empty, no file
    explicit TIniDosya(const QString &dosya);   // reads the file when present

    // Reads the file again (replacing the content in memory). False when the
    // file exists but could not be read or is damaged; a missing file is no error.
    bool Yukle(const QString &dosya);
    void MetindenYukle(const QString &metin);   // content from text (tests, in-memory use)

    QString DosyaAdi() const { return dosya_; }
    QString Hata() const { return hata_; }
    // The file exists but its lines are not in memory (damaged, unreadable).
    bool Yuklenemedi() const { return yuklenemedi_; }
    // Renames the file to "<name>.unreadable-<date>-<time>" beside it; the
    // new path, or empty (with hata) when it could not be renamed.
    static QString KenaraAl(const QString &dosya, QString *hata = nullptr);

    bool BolumVar(const QString &bolum) const;
    bool AnahtarVar(const QString &bolum, const QString &anahtar) const;
    QStringList Bolumler() const;                         // first spelling of each, file order
    QStringList Anahtarlar(const QString &bolum) const;   // keys of the first such section
    // Every name=value line of every section of that name, in file order.
    QList<TSatir> BolumSatirlari(const QString &bolum) const;

    QString MetinOku(const QString &bolum, const QString &anahtar, const QString &varsayilan = {}) const;
    int SayiOku(const QString &bolum, const QString &anahtar, int varsayilan) const;
    bool MantiksalOku(const QString &bolum, const QString &anahtar, bool varsayilan) const;

    // A CR or LF in a value would start a new line (a new key) in the file, so
    // each line break is written as one blank.
    void MetinYaz(const QString &bolum, const QString &anahtar, const QString &deger);
    void SayiYaz(const QString &bolum, const QString &anahtar, int deger);
    void MantiksalYaz(const QString &bolum, const QString &anahtar, bool deger);
    void AnahtarSil(const QString &bolum, const QString &anahtar);
    void BolumSil(const QString &bolum);
    void Temizle();   // no lines at all

    QString Metin() const;   // the content as it would be saved
    bool Degisti() const { return degisti_; }

    // Writes the content to DosyaAdi() (or to dosya), atomically. False with
    // Hata() set when the folder or file cannot be written.
    bool Kaydet(const QString &dosya = {});

    // Read-modify-write for files that two programs change at once (each in
    // its own section): takes a lock file beside the file, reads the file
    // again, applies degistir and saves, so a change of the other program
    // made in between is kept. False when the lock or the save fails.
    static bool KilitliGuncelle(const QString &dosya, const std::function<void(TIniDosya &)> &degistir,
                                QString *hata = nullptr, int kilitBekleMs = 5000);

    // Receives one text for every file that could not be read or saved (the
    // program points it at the diagnostic log at start). May be called on any thread.
    static void GunlukKancasiAta(std::function<void(const QString &)> kanca);

private:
    enum class Tur { Bos, Yorum, Bolum, Anahtar, Diger };
    struct Satir {
        QString ham;   // the line as read (kept for unknown lines)
        Tur tur = Tur::Diger;
        QString ad;      // section or key name, trimmed
        QString deger;   // value, trimmed
    };
    QList<Satir> satirlar_;
    QString dosya_;
    QString hata_;
    bool bom_ = false;
    bool crlf_ = false;
    bool degisti_ = false;
    bool yuklenemedi_ = false;

    int bolumBul(const QString &bolum) const;   // index of the header line, -1
    int bolumSonu(int baslik) const;            // index after the section's last line
    int anahtarBul(int baslik, const QString &anahtar) const;
    void metniAyristir(const QString &metin);
    void hataBildir(const QString &hata);
    bool yuklenemedi(const QString &hata);   // records the failed load, false
};
