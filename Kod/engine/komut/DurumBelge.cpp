/*
 * Builds the XML status text by joining strings from a record the caller has filled. Each
 * attribute goes through nit, which escapes text values and writes integers as they are. The ratio
 * and liveness helpers are not called by the builder; it writes the values it finds in the record.
 */
#include "engine/komut/DurumBelge.h"

#include "engine/kumanda/KumandaYardimci.h"

#include "Yardimci/Corvane/Yuvarla.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar CR(13);

// Only the value is escaped; the name goes in unchanged and must be a valid attribute name.
QString nit(const char *ad, const QString &deger)
{
    return QLatin1String(ad) + QStringLiteral("=\"") + DurumKacis(deger) + QLatin1Char('"');
}

QString nit(const char *ad, int deger)
{
    return QLatin1String(ad) + QStringLiteral("=\"") + QString::number(deger) + QLatin1Char('"');
}

}   // namespace

QString DurumKacis(const QString &metin)
{
    QString s;
    s.reserve(metin.size());
    // One pass over the source, so the ampersand of an entity just written is not escaped again.
    for (QChar c : metin) {
        switch (c.unicode()) {
        case '&': s += QLatin1String("&amp;"); break;
        case '<': s += QLatin1String("&lt;"); break;
        case '>': s += QLatin1String("&gt;"); break;
        case '"': s += QLatin1String("&quot;"); break;
        case '\'': s += QLatin1String("&apos;"); break;
        // XML 1.0 forbids most characters below 0x20 even as references, and one of them would
        // make the whole document unreadable to a strict parser.
        default: s += c.unicode() < 0x20 ? QChar(' ') : c;
        }
    }
    return s;
}

double DurumKonumOran(double kayanUst, double kayanYukseklik)
{
    // Written as a negated comparison so that a NaN height is caught too; a plain test for zero or
    // less would let it through.
    if (!(kayanYukseklik > 0) || !std::isfinite(kayanUst))
        return 0;
    // A top of -1500 in a block of 6000 gives 25; a block still below the frame's top gives 0.
    return std::clamp(-kayanUst * 100.0 / kayanYukseklik, 0.0, 100.0);
}

int DurumCanlilik(quint32 t, quint32 simdi) { return KumandaDurumKodu(t, simdi); }

QString DurumBelgeOlustur(const TDurumBilgi &b)
{
    QString d = QStringLiteral("<PRAVIO>") + CR;
    d += QStringLiteral("<DURUM ") + nit("PrompterHiz", Yuvarla(b.PrompterHiz)) + QLatin1Char(' ')
         + nit("PrompterKonumOran", Yuvarla(b.PrompterKonumOran)) + QLatin1Char(' ')
         + nit("PrompterAktifHaber", b.PrompterAktifHaber) + QLatin1Char(' ')
         + nit("YayinCerceveYuk", Yuvarla(b.YayinCerceveYuk)) + QLatin1Char(' ')
         + nit("YayinKayanYuk", Yuvarla(b.YayinKayanYuk)) + QLatin1Char(' ')
         + nit("YayinKayanKonum", Yuvarla(b.YayinKayanKonum)) + QLatin1Char(' ') + nit("Monitor", b.Monitor)
         + QStringLiteral(" />");
    // A missing element means there is no sender, while Aktif="0" means one exists but is
    // inactive. No CR follows this element or DURUM, so the first controller row continues on the
    // same line.
    if (b.Ndi) {
        const TDurumNdi &n = *b.Ndi;
        d += QStringLiteral("<NDI ") + nit("Aktif", n.Aktif ? 1 : 0) + QLatin1Char(' ') + nit("Kanal", n.Kanal)
             + QLatin1Char(' ') + nit("Fps", Yuvarla(n.Fps)) + QLatin1Char(' ') + nit("YayinAdi", n.YayinAdi)
             + QLatin1Char(' ') + nit("YayinAdres", n.YayinAdres) + QStringLiteral(" />");
    }
    for (const TDurumKumanda &k : b.Kumandalar)
        d += QStringLiteral("<KUMANDA ") + nit("Tip", k.Tip) + QLatin1Char(' ') + nit("TurAd", k.TurAd)
             + QLatin1Char(' ') + nit("Model", k.Model) + QLatin1Char(' ') + nit("Seri", k.Seri) + QLatin1Char(' ')
             + nit("Durum", k.Durum) + QStringLiteral(" />") + CR;
    // Pil and Mesafe are written even when they still hold their default of -1, so a reader must
    // accept that value.
    for (const TDurumElcik &e : b.Elcikler)
        d += QStringLiteral("<KUMANDAELCIK ") + nit("Tip", e.Tip) + QLatin1Char(' ') + nit("TurAd", e.TurAd)
             + QLatin1Char(' ') + nit("Model", e.Model) + QLatin1Char(' ') + nit("Seri", e.Seri) + QLatin1Char(' ')
             + nit("Pil", e.Pil) + QLatin1Char(' ') + nit("Mesafe", e.Mesafe) + QLatin1Char(' ') + nit("Durum", e.Durum)
             + QStringLiteral("/>") + CR;
    for (const TDurumUsb &u : b.Usbler)
        d += QStringLiteral("<KUMANDAUSB ") + nit("Tip", u.Tip) + QLatin1Char(' ') + nit("TurAd", u.TurAd)
             + QLatin1Char(' ') + nit("Model", u.Model) + QLatin1Char(' ') + nit("Seri", u.Seri) + QStringLiteral("/>")
             + CR;
    // No CR follows the closing tag, unlike the opening one.
    d += QStringLiteral("</PRAVIO>");
    return d;
}
