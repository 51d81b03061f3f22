#pragma once
// What the File menu does with whole scripts, without the window: the file
// types and dialog filters, reading a script or importing another document
// into script HTML, saving, printing and PDF export. The main window shows the
// dialogs and messages and puts the result into the editor.
#include "studio/dosya/Ilerleme.h"
#include "Yardimci/BetikSinir.h"

#include <QMetaType>
#include <QString>

class QPagedPaintDevice;

enum class TAcmaDurum {
    Tamam,      // Html holds the script
    DosyaYok,   // the file does not exist: nothing to say, nothing changes
    Hata,       // Mesaj says why; the current document stays as it is
    Iptal,      // cancelled by the operator: nothing changes
};

struct TAcmaSonuc {
    TAcmaDurum Durum = TAcmaDurum::Hata;
    QString Dosya;          // the file asked for
    QString Html;           // the script to load (Tamam only), style attributes already cleaned
    bool Yerel = false;     // an own script (".pravio", ".prompt")
    QString GecerliDosya;   // the editor's current file afterwards: the path for an own script, empty for an import
    bool Degisti = true;    // the modified mark afterwards: false for an own script
    QString SonDosya;       // to put at the top of the recent files; empty: nothing to record
    QString Mesaj;          // the message to show (Hata), in the operator's language
};
Q_DECLARE_METATYPE(TAcmaSonuc)

struct TKayitSonuc {
    bool Tamam = false;
    QString Mesaj;   // the message to show when it failed
};

class TBetikDosya {
public:
    TBetikDosya() = delete;

    // Extension classes, the extension lower-cased with its dot: 1 allowed,
    // 0 refused (never opened), 2 other.
    static int UzantiDurumuGetir(const QString &Uzanti);
    // The extension of a path as UzantiDurumuGetir takes it (".txt"; "" for none).
    static QString Uzanti(const QString &Dosya);
    // Save-as refuses names ending in a document format it does not write.
    static bool KaydetUzantiGecerli(const QString &Dosya);
    // Files up to 1 GiB are opened.
    static constexpr qint64 EnBuyukDosya = 1073741824;
    static bool BoyutUygun(qint64 Boyut) { return Boyut <= EnBuyukDosya; }
    // A script (own or imported) at most this large in UTF-8: the engine
    // takes no larger one, so it could never go on air.
    static constexpr qint64 EnBuyukBetik = BetikSinir::BetikEnCok;
    // "The script holds 41.5 MB; the teleprompter takes at most 40.0 MB."
    static QString BetikBuyukMesaj(qint64 Bayt);

    // The file dialogs: the open dialog's title and filter, the save-as and the
    // PDF dialogs' filters, as Qt's filter strings; their default suffixes.
    static QString DosyaAcBaslik();
    static QString DosyaAcFiltre();
    static QString DosyaKaydetFiltre();
    static QString DosyaKaydetPdfFiltre();
    static QString VarsayilanUzanti() { return QStringLiteral("pravio"); }
    static QString PdfUzanti() { return QStringLiteral("pdf"); }
    // "Name|*.a;*.b|Other|*.*" to "Name (*.a *.b);;Other (*)".
    static QString FiltreCevir(const QString &Filtre);

    // Reads a script or imports a document as script HTML. Runs on any thread
    // (the import job runs it on a worker); the editor is not touched. Refused
    // extensions, oversized, empty, damaged, protected or misnamed files, a
    // missing or stuck converter all give Hata with a message (and a log line).
    static TAcmaSonuc DosyaAc(const QString &Dosya, const TIlerleme &ilerleme = {});

    // Plain text as HTML: escaped, every line end (CR LF, CR, LF) "<br>" CR LF.
    static QString DuzMetinHtml(const QString &Metin);

    // Save goes to the current file while its folder exists; otherwise save-as.
    static bool KaydetmeYeriVar(const QString &GecerliDosya);
    // Writes the script (UTF-8) atomically: the old file stays whole until the
    // new one is complete. UI thread.
    static TKayitSonuc BetikKaydet(const QString &Dosya, const QString &Html);

    // What print and PDF export lay out: the script without font sizes, so the
    // page uses the printer's sizes.
    static QString BaskiHtml(const QString &Html);
    // Lays the script out on the device (a QPrinter the print dialog set up, a
    // QPdfWriter) page by page. UI thread.
    static void BelgeYazdir(const QString &Html, QPagedPaintDevice &Hedef);
    // PDF of the script, written atomically (A4, 15 mm margins). UI thread.
    static TKayitSonuc PdfAktar(const QString &Html, const QString &Dosya);
};
