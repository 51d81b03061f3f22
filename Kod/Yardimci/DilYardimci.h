#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class QObject;

// One entry of a window's translation table: a control found by its
// objectName, the property set, and the language key.
struct TDilGirdi {
    const char *Kontrol;   // objectName; "" or nullptr = the window itself
    const char
        *Ozellik;   // "Text", "Hint", "Caption", "Title", "Header", "TextPrompt", "Items[n]", "AutoOptionsMenuText"
    const char *Anahtar;   // "<Section>_<Name>"
    const char *Ek = "";   // appended to the looked-up text (e.g. an ellipsis)
};

// Localisation. The texts live in the program-wide settings head
// (AyarOrtakGetir): the active language code and an immutable snapshot of the
// loaded texts, swapped whole, so Dil may be called on any thread while the UI
// thread loads another language.
class TDil {
public:
    TDil() = delete;

    // Loads "<DizinProgram>Lang/<Dil>.lang". An empty code, a code that is not
    // letters only (with an optional "-"/"_" region part) or a missing file
    // leaves the texts loaded before.
    static void DilYukle(const QString &Dil);
    // The text for the key, else Varsayilan; "\n" (backslash, n) becomes CR LF.
    static QString Dil(const QString &Tanim, const QString &Varsayilan);
    // The user's language code, upper case ("TR"), "" when none is known.
    static QString DilVarsayilanGetir();
    // With no language chosen: the system language when its file exists, else
    // "EN" when that file exists, else none.
    static void DilOtoAyarla();

    // True when the code may name a language file.
    static bool DilKoduGecerli(const QString &Dil);
    // Folder of the language files, ending with "/".
    static QString DilDizin();
    // Sections read from a language file by this program, in order.
    static QStringList DilBolumleri();

    // Applies a table to a window: every entry, in order, gets
    // Dil(key, the control's current value). Nothing happens without loaded
    // texts; unknown controls are skipped. "Header" names a column: the view
    // (QTreeWidget/QTableWidget) carries the dynamic property "dilSutunlari", a
    // QStringList of the column names in order. "Text" on a tab page sets the
    // page's tab text; on a QMenu its title; on a QGroupBox its title.
    static void DilUygula(QObject *pencere, const QVector<TDilGirdi> &tablo);

    // The Studio's windows (their tables are in DilYardimci.cpp).
    static void DilUygula_StudioAna(QObject *pencere);
    static void DilUygula_StudioAyarlar(QObject *pencere);
    static void DilUygula_StudioLayout(QObject *pencere);
    static void DilUygula_StudioHakkinda(QObject *pencere);
    static const QVector<TDilGirdi> &Tablo_StudioAna();
    static const QVector<TDilGirdi> &Tablo_StudioAyarlar();
    static const QVector<TDilGirdi> &Tablo_StudioLayout();
    static const QVector<TDilGirdi> &Tablo_StudioHakkinda();

    // The engine's settings dialog (its main window keeps its built-in texts).
    static void DilUygula_EngineAyarlar(QObject *pencere);
    static const QVector<TDilGirdi> &Tablo_EngineAyarlar();
};
