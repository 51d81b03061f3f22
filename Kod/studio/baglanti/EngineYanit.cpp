/*
 * Reads the engine's replies by plain text search rather than with an XML parser, and computes the
 * position bar. An element is cut out by its start marker, an attribute is cut out of that
 * element, and the value is trimmed and unescaped, then converted where a number is wanted.
 * Missing pieces come through as empty strings or 0, so decoding a status never fails as a whole.
 * The functions share no state.
 */
#include "studio/baglanti/EngineYanit.h"

#include "Yardimci/Corvane/Yuvarla.h"

#include <QByteArray>
#include <algorithm>

namespace EngineYanit {

QString ElemanAl(const QString &Govde, const QString &Bas, int Baslangic, int *Son)
{
    // Searching "<NDI " in <A/><NDI Kanal="x"/> finds 4, the closing mark is at 18, and Son
    // becomes 20, just past it. When nothing is found Son keeps its value.
    const qsizetype i = Govde.indexOf(Bas, Baslangic);
    if (i < 0)
        return QString();
    const qsizetype j = Govde.indexOf(QStringLiteral("/>"), i + Bas.size());
    if (j < 0)
        return QString();
    if (Son)
        *Son = int(j + 2);
    return Govde.mid(i, j + 2 - i);
}

QStringList ElemanlarAl(const QString &Govde, const QString &Bas)
{
    QStringList l;
    int son = 0;
    for (;;) {
        // son is passed by value as the start and by address as the end, so each search begins
        // where the last one stopped. Every hit contains "/>", which moves son forward and lets
        // the loop end.
        const QString e = ElemanAl(Govde, Bas, son, &son);
        if (e.isEmpty())
            break;
        l << e;
    }
    return l;
}

QString XmlCoz(const QString &Metin)
{
    if (!Metin.contains(QLatin1Char('&')))
        return Metin;
    QString m = Metin;
    m.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    m.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    m.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    m.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    m.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    m.replace(QStringLiteral("&amp;"), QStringLiteral("&"));   // last: "&amp;lt;" stays "&lt;"
    return m;
}

QString OzellikAl(const QString &Eleman, const QString &Ad, bool bosluklu)
{
    // The leading blank keeps a short name from matching the tail of a longer one, such as Hiz
    // inside PrompterHiz.
    const QString bas = (bosluklu ? QStringLiteral(" ") : QString()) + Ad + QStringLiteral("=\"");
    const qsizetype i = Eleman.indexOf(bas);
    if (i < 0)
        return QString();
    const qsizetype b = i + bas.size();
    const qsizetype j = Eleman.indexOf(QLatin1Char('"'), b);
    if (j < 0)
        return QString();
    // Unescaped only after the closing quotation mark is found, so a &quot; inside the value does
    // not cut it short.
    return XmlCoz(Eleman.mid(b, j - b).trimmed());
}

int SayiAl(const QString &Eleman, const QString &Ad, bool bosluklu)
{
    bool tamam = false;
    const int n = OzellikAl(Eleman, Ad, bosluklu).toInt(&tamam);
    // A missing value and a real 0 look alike here; HizAl converts for itself because it has to
    // tell them apart.
    return tamam ? n : 0;
}

TDurum DurumCoz(const QString &Govde)
{
    TDurum d;
    // Without this element du is empty, and the fields read from it stay 0 or empty.
    const QString du = ElemanAl(Govde, QStringLiteral("<DURUM "));
    d.PrompterHiz = SayiAl(du, QStringLiteral("PrompterHiz"));
    d.PrompterKonumYuzde = SayiAl(du, QStringLiteral("PrompterKonumOran"));
    d.PrompterAktifHaber = OzellikAl(du, QStringLiteral("PrompterAktifHaber"));
    const QString cc = OzellikAl(du, QStringLiteral("CC"));
    // The caption is UTF-8 text in Base64, so it can hold quotation marks and line breaks without
    // upsetting the attribute search.
    if (!cc.isEmpty())
        d.CC = QString::fromUtf8(QByteArray::fromBase64(cc.toLatin1()));
    d.YayinCerceveYuk = SayiAl(du, QStringLiteral("YayinCerceveYuk"));
    d.YayinKayanYuk = SayiAl(du, QStringLiteral("YayinKayanYuk"));
    d.YayinKayanKonum = SayiAl(du, QStringLiteral("YayinKayanKonum"));
    d.Monitor = SayiAl(du, QStringLiteral("Monitor"));

    const QString ndi = ElemanAl(Govde, QStringLiteral("<NDI "));
    d.NdiKanal = OzellikAl(ndi, QStringLiteral("Kanal"));
    d.NdiYayinAdi = OzellikAl(ndi, QStringLiteral("YayinAdi"));
    d.NdiYayinAdres = OzellikAl(ndi, QStringLiteral("YayinAdres"));
    d.NdiAktif = OzellikAl(ndi, QStringLiteral("Aktif")) == QLatin1String("1");

    // "<KUMANDA " never matches the longer names: they have no blank after KUMANDA.
    const auto satir = [](const QString &e, bool elcik) {
        TKumandaSatir s;
        // Looked up without the leading blank, so an attribute after a tab or line break is found
        // too. A longer name with the same ending must not come before it in the row.
        s.Tip = OzellikAl(e, QStringLiteral("Tip"), false);
        s.Model = OzellikAl(e, QStringLiteral("Model"), false);
        s.Durum = OzellikAl(e, QStringLiteral("Durum"), false);
        if (elcik) {
            s.Mesafe = OzellikAl(e, QStringLiteral("Mesafe"), false);
            s.Pil = OzellikAl(e, QStringLiteral("Pil"), false);
        }
        return s;
    };
    // Three passes group the rows by kind, whatever their order in the reply.
    for (const QString &e : ElemanlarAl(Govde, QStringLiteral("<KUMANDA ")))
        d.Kumandalar << satir(e, false);
    for (const QString &e : ElemanlarAl(Govde, QStringLiteral("<KUMANDAELCIK ")))
        d.Kumandalar << satir(e, true);
    for (const QString &e : ElemanlarAl(Govde, QStringLiteral("<KUMANDAUSB ")))
        d.Kumandalar << satir(e, false);
    return d;
}

TKonumCubuk KonumCubukHesapla(double H, int CerceveYuk, int KayanYuk, int KayanKonum)
{
    TKonumCubuk k;
    // Guards the divisions below; the result keeps Gecerli false and zeros.
    if (KayanYuk <= 0 || CerceveYuk <= 0)
        return k;
    k.Gecerli = true;
    // With H 200, a frame of 500, a text of 2000 and a position of 1000, the bar is 50 high, its
    // top is at 100 and the percentage is 50.
    k.Yukseklik = std::max(10.0, H * CerceveYuk / KayanYuk);
    // A position above the text's top or past its end keeps the bar beside the speed bar.
    k.Ust = std::clamp(H * KayanKonum / KayanYuk, 0.0, std::max(0.0, H - std::min(k.Yukseklik, H)));
    // Taken from the raw position, not from the clamped top: at position 1800 in that example the
    // top stops at 150 while the percentage is 90.
    k.Yuzde = std::clamp(int(Yuvarla(double(KayanKonum) * 100.0 / KayanYuk)), 0, 100);
    return k;
}

bool HizAl(const QString &Govde, int &Hiz)
{
    bool tamam = false;
    const int n = OzellikAl(ElemanAl(Govde, QStringLiteral("<DURUM ")), QStringLiteral("Hiz")).toInt(&tamam);
    // On a missing, malformed or out-of-range value Hiz is left untouched, so the caller keeps its
    // previous speed.
    if (!tamam || n < -15 || n > 15)
        return false;
    Hiz = n;
    return true;
}

}   // namespace EngineYanit
