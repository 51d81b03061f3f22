#pragma once
// Whether the editor page and the engine draw the script's style in one face:
// only then does the operator see the presenter's line breaks. The engine lays
// out with QTextDocument through fontconfig, the page with the browser's own
// font matching, which takes only metric-compatible stand-ins for a missing
// family and otherwise falls to the next one. UI thread.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TFontDenetim {
public:
    TFontDenetim() = delete;

    // The installed families the font lists may offer: as fontconfig names
    // them, once each (Qt tells a family of two makers apart as "Name [maker]",
    // a name the page knows nothing of), scalable, and drawn by the engine
    // under their own name.
    static QStringList Adaylar();
    // The script that measures Ornek() at 100 px in the page for each family.
    static QString SayfaOlcumleri(const QStringList &Aileler);
    // Of those families, the ones the page drew as wide as the engine does:
    // only these are offered. Nothing when the script failed.
    static QStringList Ortak(const QStringList &Aileler, const QVariant &Sonuc);
    // The family the engine draws for that name, without Qt's maker suffix.
    static QString MotorAilesi(const QString &Aile);
    // The families of a CSS font-family value, quotes removed.
    static QStringList Aileler(const QString &CssDeger);
    // The font-family value of the style's body rule; empty when it gives none.
    static QString StilAilesi(const QString &Stil);
    // The font the engine draws those families in at that pixel size, on this machine.
    static QFont MotorFont(const QStringList &Aileler, int PikselBoyut);
    // A line whose width at 100 px tells faces apart.
    static QString Ornek();
    // The engine's width of Ornek() at 100 px.
    static double MotorGenislik(const QStringList &Aileler);
    // Widths of Ornek() within half a percent: the same face (two faces differ by several).
    static bool Uyusur(double EditorGenislik, double MotorGenislik);
    // The script that measures Ornek() at 100 px in the page, for those families.
    static QString SayfaOlcumu(const QString &CssDeger);
    // The width the page's script gave; none when the script failed (no number,
    // or nothing drawn), which tells nothing about the faces.
    static std::optional<double> SayfaGenisligi(const QVariant &Sonuc);
    // The status bar's words when the engine draws the family in another face.
    static QString FarkMetni(const QString &CssDeger, const QString &MotorYuzu);
};
