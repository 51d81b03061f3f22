/*
 * Decides whether the page and the engine use the same face by comparing the width of one sample
 * line in both. For the font lists, Adaylar collects names, SayfaOlcumleri makes a script from
 * them, and Ortak filters the same names by the script's result. For one CSS value the path is
 * SayfaOlcumu, SayfaGenisligi, then Uyusur against MotorGenislik. The scripts are only built here;
 * the caller runs them in the page and brings the result back.
 */
#include "studio/editor/FontDenetim.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <cmath>

namespace {
const QRegularExpression &YapimciEki()
{
    // Matches a bracketed part at the very end with the blanks before it: "Name [maker]" becomes
    // "Name".
    static const QRegularExpression ek(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return ek;
}
}   // namespace

QString TFontDenetim::MotorAilesi(const QString &Aile)
{
    return QFontInfo(MotorFont({Aile}, 100)).family().remove(YapimciEki());
}

QStringList TFontDenetim::Adaylar()
{
    QStringList l;
    for (const QString &ad : QFontDatabase::families()) {
        // Bitmap faces do not scale to a prompter's sizes, and the page draws none.
        if (QFontDatabase::isPrivateFamily(ad) || !QFontDatabase::isSmoothlyScalable(ad))
            continue;
        // Works on a copy because remove() changes the string in place. Two makers of one family
        // now give the same name, which the contains() test below lets in once.
        const QString aile = QString(ad).remove(YapimciEki());
        // A name the engine resolves to another family (an alias such as
        // "Serif") is a stand-in of its own, which the page need not share.
        if (!aile.isEmpty() && !l.contains(aile) && MotorAilesi(aile) == aile)
            l << aile;
    }
    return l;
}

QString TFontDenetim::SayfaOlcumleri(const QStringList &Aileler)
{
    QJsonArray l;
    for (const QString &a : Aileler)
        l.append(QStringLiteral("100px \"") + QString(a).remove(u'"') + u'"');
    // Compact JSON is also a valid JavaScript literal, so it can stand as the function's argument
    // and its escaping covers names and sample alike. In the script d[0] is the font list and d[1]
    // the sample.
    const QString degerler =
        QString::fromUtf8(QJsonDocument(QJsonArray{l, Ornek()}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(d){const c=document.createElement('canvas').getContext('2d');"
                          "return d[0].map(f=>{c.font=f;return c.measureText(d[1]).width;});})(%1)")
        .arg(degerler);
}

QStringList TFontDenetim::Ortak(const QStringList &Aileler, const QVariant &Sonuc)
{
    const QVariantList genislik = Sonuc.toList();
    QStringList l;
    // Widths belong to families by position alone, so a list of another length cannot be matched.
    // A failed script, whose result converts to an empty list, ends here too.
    if (genislik.size() != Aileler.size())
        return l;
    for (int i = 0; i < Aileler.size(); ++i) {
        const std::optional<double> g = SayfaGenisligi(genislik[i]);
        if (g && Uyusur(*g, MotorGenislik({Aileler[i]})))
            l << Aileler[i];
    }
    return l;
}

QStringList TFontDenetim::Aileler(const QString &CssDeger)
{
    QStringList l;
    for (const QString &a : CssDeger.split(u',', Qt::SkipEmptyParts)) {
        QString t = a.trimmed();
        // The length test keeps a lone quote character from counting as its own closing quote.
        if (t.size() >= 2 && (t.front() == u'"' || t.front() == u'\'') && t.back() == t.front())
            t = t.mid(1, t.size() - 2).trimmed();
        if (!t.isEmpty())
            l << t;
    }
    return l;
}

QString TFontDenetim::StilAilesi(const QString &Stil)
{
    // The name must stand at the start or follow a brace or white space, so a "tbody" rule is not
    // taken for "body".
    static const QRegularExpression govde(QStringLiteral("(?:^|[}\\s])body\\s*\\{([^}]*)\\}"));
    static const QRegularExpression aile(QStringLiteral("font-family\\s*:\\s*([^;]+)"));
    const QRegularExpressionMatch g = govde.match(Stil);
    if (!g.hasMatch())
        return {};
    const QRegularExpressionMatch a = aile.match(g.captured(1));
    return a.hasMatch() ? a.captured(1).trimmed() : QString();
}

QFont TFontDenetim::MotorFont(const QStringList &Aileler, int PikselBoyut)
{
    // As the engine's writer sets a run's font.
    QTextCharFormat f;
    // The size is set in pixels, as in the page's "100px", so the two widths can be compared
    // without the screen's resolution coming in.
    f.setProperty(QTextFormat::FontPixelSize, PikselBoyut);
    if (!Aileler.isEmpty())
        f.setFontFamilies(Aileler);
    return f.font();
}

QString TFontDenetim::Ornek() { return QStringLiteral("Good evening, this is the news at nine: 0123456789 WMQ ijl"); }

double TFontDenetim::MotorGenislik(const QStringList &Aileler)
{
    return QFontMetricsF(MotorFont(Aileler, 100)).horizontalAdvance(Ornek());
}

bool TFontDenetim::Uyusur(double EditorGenislik, double MotorGenislik)
{
    if (EditorGenislik <= 0 || MotorGenislik <= 0)
        return false;
    // The tolerance follows the engine's width: at 800 pixels, a difference of up to 4 passes.
    return std::abs(EditorGenislik - MotorGenislik) <= 0.005 * MotorGenislik;
}

QString TFontDenetim::SayfaOlcumu(const QString &CssDeger)
{
    // A canvas measures with the page's font matching and leaves the document alone.
    const QString degerler = QString::fromUtf8(
        QJsonDocument(QJsonArray{QStringLiteral("100px ") + CssDeger, Ornek()}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(d){const c=document.createElement('canvas').getContext('2d');"
                          "c.font=d[0];return c.measureText(d[1]).width;})(%1)")
        .arg(degerler);
}

std::optional<double> TFontDenetim::SayfaGenisligi(const QVariant &Sonuc)
{
    const int tur = Sonuc.typeId();
    if (tur != QMetaType::Double && tur != QMetaType::Int && tur != QMetaType::LongLong)
        return std::nullopt;
    const double g = Sonuc.toDouble();
    if (!std::isfinite(g) || g <= 0)
        return std::nullopt;
    return g;
}

QString TFontDenetim::FarkMetni(const QString &CssDeger, const QString &MotorYuzu)
{
    return QStringLiteral("The editor and the engine draw \"%1\" in different faces (the engine: %2): the lines on "
                          "air break elsewhere than in the editor.")
        .arg(CssDeger, MotorYuzu);
}
