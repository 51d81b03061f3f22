/*
 * Does the arithmetic and text work behind the editor's font, colour and zoom controls, as free
 * functions that keep no state between calls. Typed or computed values are brought into a fixed
 * range instead of being refused, so a caller gets a usable number even from bad input. The last
 * two functions walk plain text one UTF-16 unit at a time, one to count it and one to turn it into
 * HTML.
 */
#include "studio/editor/EditorBicim.h"

#include <Qt>

namespace TEditorBicim {

const QVector<int> &FontBoyutlari()
{
    static const QVector<int> l{10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 250, 300};
    return l;
}

int FontBoyutSinirla(const QString &metin, QString *gosterilecek)
{
    const QString t = metin.trimmed();
    bool tamam = false;
    int n = t.toInt(&tamam);
    if (!tamam)
        n = 0;
    // Any size in the range is kept, in the list or not: "35" gives 35, "abc" gives 10 and "999"
    // gives 300.
    n = qBound(FontBoyutlari().first(), n, FontBoyutlari().last());
    if (gosterilecek)
        *gosterilecek = t == QString::number(n) ? QString() : QString::number(n);
    return n;
}

QVector<quint32> Palet(bool sayfa)
{
    QVector<quint32> p;
    if (sayfa)
        p << 0xFF000000 << 0xFFFFFFFF;
    else
        p << 0xFFFFFFFF << 0xFF000000;
    p << 0xFFC3C3C3 << 0xFF585858 << 0xFF88001B << 0xFFEC1C24 << 0xFFFF7F27 << 0xFFFFCA18 << 0xFFFDECA6 << 0xFFFFF200
      << 0xFFC4FF0E << 0xFF0ED145 << 0xFF8CFFFB << 0xFF00A8F3 << 0xFF3F48CC << 0xFFB83DBA << 0xFFFFAEC8 << 0;
    return p;
}

int GriDeger(quint32 renk)
{
    const int r = (renk >> 16) & 0xFF, g = (renk >> 8) & 0xFF, b = renk & 0xFF;
    // In hundredths, so a mid grey of 128 stays 128 rather than 127.999.
    return (30 * r + 59 * g + 11 * b) / 100;
}

quint32 KarsitRenk(quint32 degisen, quint32 diger)
{
    if (degisen != diger)
        return diger;
    // Two equal colours of 0xFF00A8F3 have the grey (59 * 168 + 11 * 243) / 100 = 125, below 128,
    // so the answer is white.
    return GriDeger(degisen) >= 128 ? 0xFF000000 : 0xFFFFFFFF;
}

int FontListeTus(int sira, int adet, int tus)
{
    if (adet <= 0)
        return -1;
    switch (tus) {
    case Qt::Key_PageUp: sira -= 10; break;
    case Qt::Key_PageDown: sira += 10; break;
    case Qt::Key_Up: sira -= 1; break;
    case Qt::Key_Down: sira += 1; break;
    case Qt::Key_Home: sira = 0; break;
    case Qt::Key_End: sira = adet - 1; break;
    // Returned without the bound below, so an index of -1 (no row) survives an unrelated key.
    default: return sira;
    }
    return qBound(0, sira, adet - 1);
}

int OlcekSinirla(int deger) { return qBound(OlcekEnAz, deger, OlcekEnCok); }

int OlcekSigan(int genislik)
{
    // The integer division rounds down to whole steps. A view 1000 wide gives 98400 / 9500 = 10
    // steps, so 50, and the line then takes 950 of the 984 pixels. Zero steps become 1 in
    // OlcekSinirla.
    const int adim = qMax(0, genislik - SeritGenislik) * 100 / (SatirGenislik * OlcekAdim);
    return OlcekSinirla(adim * OlcekAdim);
}

QPair<int, int> HarfKelime(const QString &metin)
{
    auto ayirac = [](ushort c) {
        return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 191);
    };
    int harf = 0, kelime = 0;
    bool icinde = false;
    for (const QChar c : metin) {
        if (ayirac(c.unicode())) {
            icinde = false;
            continue;
        }
        ++harf;
        // A word is counted at its first letter. "it's 5" gives 4 letters and 3 words, as the
        // apostrophe (39) separates and digits count as letters.
        if (!icinde)
            ++kelime;
        icinde = true;
    }
    return {harf, kelime};
}

QString MetinHtml(const QString &metin)
{
    QString s;
    s.reserve(metin.size() + 16);
    for (int i = 0; i < metin.size(); ++i) {
        const QChar c = metin[i];
        switch (c.unicode()) {
        case '&': s += QLatin1String("&amp;"); break;
        case '<': s += QLatin1String("&lt;"); break;
        case '>': s += QLatin1String("&gt;"); break;
        case '"': s += QLatin1String("&quot;"); break;
        case '\r':
            // Skips the second half of a CR LF pair, which would otherwise give two breaks.
            if (i + 1 < metin.size() && metin[i + 1] == u'\n')
                ++i;
            s += QLatin1String("<br>");
            break;
        case '\n': s += QLatin1String("<br>"); break;
        default: s += c;
        }
    }
    return s;
}

}   // namespace TEditorBicim
