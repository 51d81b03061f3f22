/*
 * Reads the slide entries of a PowerPoint ZIP into a tree of slides, shapes, paragraphs and text
 * runs, and writes that tree as one HTML page. DosyaYukle checks and unpacks each entry and hands
 * its XML to SlaytOku, which stores the slide under its number. The MetinGetir methods then build
 * the page from the inside out, each level leaving out children that gave no text. Loading must
 * come first: a page made before it has an empty body.
 */
#include "studio/dosya/PptxBelge.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "studio/dosya/XmlYardimci.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <zip.h>

namespace {

const QString UzayP = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString UzayR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString UzayA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString SatirSonu = QStringLiteral("\r\n");

// Missing, malformed or overflowing numbers become 0, which the callers treat as "not given" or as
// slide 0.
int Sayi(const QString &metin)
{
    bool tamam = false;
    const int n = metin.trimmed().toInt(&tamam);
    return tamam ? n : 0;
}

QString Deger(const QString &metin) { return THtmlBelge::DegerKodla(metin); }

void Gunluk(const QString &dosya, const QString &neden)
{
    TProYardimci::GunlukYaz(QStringLiteral("PowerPoint import: %1: %2").arg(dosya, neden));
}

// Closes the archive on every return of the loader, early ones included.
struct TZip {
    zip_t *z = nullptr;
    ~TZip()
    {
        if (z)
            zip_discard(z);
    }   // read only: nothing to write back
};

}   // namespace

// The empty test comes first, so a line break must carry some text to be written at all; SlaytOku
// gives it CR LF for that reason, though only the br element is output.
QString TPptxBelge::TMetinParca::MetinGetir() const
{
    if (Yazi.isEmpty())
        return QString();
    if (YaziBR)
        return QStringLiteral("<br>");
    QString stil;
    if (!PrFont.isEmpty())
        stil += QStringLiteral(" font-family:") + PrFont + u';';
    if (PrFontBoyut > 0)
        stil += QStringLiteral(" font-size:%1px;").arg(PrFontBoyut);
    if (PrBold)
        stil += QStringLiteral(" font-weight:bold;");
    if (PrItalik)
        stil += QStringLiteral(" font-style:italic;");
    if (PrAltCizgi)
        stil += QStringLiteral(" text-decoration: underline;");
    // Five pixels a level: level 2 gives a margin of 10px.
    if (PrGirinti > 0)
        stil += QStringLiteral(" margin-left:%1px;").arg(PrGirinti * 5);
    if (!PrRenk.isEmpty())
        stil += QStringLiteral(" color:#") + PrRenk + u';';
    QString s = QStringLiteral("<span");
    if (!PrLang.isEmpty())
        s += QStringLiteral(" lang=\"") + Deger(PrLang) + u'"';
    // The font name comes straight from the document, so the finished style is encoded as a whole;
    // a quote in the name cannot end the attribute.
    if (!stil.isEmpty())
        s += QStringLiteral(" style=\"") + Deger(stil) + u'"';
    return s + u'>' + Corvane::HtmlKodla(Yazi) + QStringLiteral("</span>");
}

QString TPptxBelge::TParagraf::MetinGetir() const
{
    QString parcalar;
    for (const TMetinParca &p : MetinParcalar)
        parcalar += p.MetinGetir();
    // Checked before the bullet is added, so a paragraph with a bullet but no text leaves no lone
    // bullet behind.
    if (parcalar.isEmpty())
        return QString();
    QString s;
    if (!PrBuChar.isEmpty()) {
        // A private-use code means something only in its symbol font, which
        // the editor and the engine rarely have: a bullet the text's font draws.
        const QList<uint> kodlar = PrBuChar.toUcs4();
        const bool ozel = std::any_of(kodlar.begin(), kodlar.end(),
                                      [](uint k) { return QChar::category(char32_t(k)) == QChar::Other_PrivateUse; });
        s = QStringLiteral("<span");
        if (!PrBuFont.isEmpty() && !ozel)
            s += QStringLiteral(" style=\"font-family:") + Deger(PrBuFont) + u'"';
        s += u'>' + (ozel ? QStringLiteral("\u2022") : Corvane::HtmlKodla(PrBuChar))
             + QStringLiteral("</span>&nbsp;&nbsp;&nbsp;");
    }
    return s + parcalar + QStringLiteral("<br>") + SatirSonu;
}

// The whole shape becomes one element, its paragraphs parted by the br each ends with, so a title
// of two paragraphs stays a single h1. Every placeholder type other than the three title kinds,
// and none at all, gives a p.
QString TPptxBelge::TSlaytBolum::MetinGetir() const
{
    QString metin;
    for (const TParagraf &p : Paragraflar)
        metin += p.MetinGetir();
    if (metin.isEmpty())
        return QString();
    QString etiket = QStringLiteral("p");
    if (PrBaslikTuru == u"ctrTitle" || PrBaslikTuru == u"title")
        etiket = QStringLiteral("h1");
    else if (PrBaslikTuru == u"subTitle")
        etiket = QStringLiteral("h2");
    return u'<' + etiket + u'>' + metin + QStringLiteral("</") + etiket + u'>' + SatirSonu + SatirSonu;
}

QString TPptxBelge::TSlayt::MetinGetir() const
{
    QString s;
    for (const TSlaytBolum &b : SlaytBolumler) {
        const QString m = b.MetinGetir();
        if (!m.isEmpty())
            s += m + QStringLiteral("<p/>");
    }
    return s;
}

// Slides come out in the order of their numbers, whatever order the archive held them in. Gaps in
// the list yield no text and so no separator.
QString TPptxBelge::MetinGetir() const
{
    QString slaytlar;
    for (const TSlayt &s : Slaytlar) {
        const QString m = s.MetinGetir();
        if (!m.isEmpty())
            slaytlar += m + SatirSonu + QStringLiteral("<p/>") + SatirSonu;
    }
    return QStringLiteral("<html>\r\n<head>\r\n  <meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=utf-8\" />\r\n</head>\r\n<body>\r\n\r\n")
           + slaytlar + SatirSonu + QStringLiteral("</body>") + SatirSonu + QStringLiteral("</html>") + SatirSonu;
}

// Works on a local slide and stores it only at the end, so XML that fails to parse leaves Slaytlar
// as it was.
bool TPptxBelge::SlaytOku(int Sayfa, const QString &Xml)
{
    auto belge = XmlBelgeOlustur();
    try {
        belge->Yukle(Xml);
    } catch (const TBelgeHata &h) {
        Gunluk(QStringLiteral("slide %1").arg(Sayfa), QString::fromStdString(h.what()));
        return false;
    }
    // The paths below use these prefixes, so they must be bound before the first selection. What
    // counts is the namespace, not the prefix the document itself uses.
    belge->SecimAdUzayiAyarla(QStringLiteral("p"), UzayP);
    belge->SecimAdUzayiAyarla(QStringLiteral("r"), UzayR);
    belge->SecimAdUzayiAyarla(QStringLiteral("a"), UzayA);

    TSlayt slayt;
    slayt.Sayfa = Sayfa;
    // The path takes shapes that are direct children of the shape tree, in document order, which
    // also becomes the order of the text on the page.
    for (const TXmlDugum *sp : belge->Sec(nullptr, u"/p:sld/p:cSld/p:spTree/p:sp")) {
        TSlaytBolum bolum;
        const TXmlDugum *ph = belge->TekSec(sp, u"./p:nvSpPr/p:nvPr/p:ph");
        bolum.PrBaslikTuru = XmlOzellikMetniGetir(ph, QStringLiteral("type"));
        bolum.PrBaslikBoyut = XmlOzellikMetniGetir(ph, QStringLiteral("sz"));
        const TXmlDugum *off = belge->TekSec(sp, u"./p:spPr/a:xfrm/a:off");
        bolum.PrOffX = Sayi(XmlOzellikMetniGetir(off, QStringLiteral("x")));
        bolum.PrOffY = Sayi(XmlOzellikMetniGetir(off, QStringLiteral("y")));
        const TXmlDugum *ext = belge->TekSec(sp, u"./p:spPr/a:xfrm/a:ext");
        bolum.PrExtX = Sayi(XmlOzellikMetniGetir(ext, QStringLiteral("cx")));
        bolum.PrExtY = Sayi(XmlOzellikMetniGetir(ext, QStringLiteral("cy")));

        for (const TXmlDugum *p : belge->Sec(sp, u"./p:txBody/a:p")) {
            TParagraf paragraf;
            paragraf.PrIndent = XmlOzellikMetniGetir(belge->TekSec(p, u"./a:pPr"), QStringLiteral("indent"));
            paragraf.PrBuFont = XmlOzellikMetniGetir(belge->TekSec(p, u"./a:pPr/a:buFont"), QStringLiteral("typeface"));
            paragraf.PrBuChar = XmlOzellikMetniGetir(belge->TekSec(p, u"./a:pPr/a:buChar"), QStringLiteral("char"));
            // The children are walked one by one instead of selecting runs and breaks separately,
            // because their order is the order of the text. Elements other than breaks and runs
            // are passed over.
            for (const auto &c : p->Cocuklar) {
                if (c->Esit(UzayA, u"br")) {
                    TMetinParca br;
                    br.Yazi = SatirSonu;
                    br.YaziBR = true;
                    paragraf.MetinParcalar.append(br);
                } else if (c->Esit(UzayA, u"r")) {
                    TMetinParca r;
                    if (const TXmlDugum *t = belge->TekSec(c.get(), u"./a:t"))
                        r.Yazi = t->MetinIcerik();
                    if (const TXmlDugum *pr = belge->TekSec(c.get(), u"./a:rPr")) {
                        r.PrLang = XmlOzellikMetniGetir(pr, QStringLiteral("lang"));
                        r.PrBold = XmlOzellikMetniGetir(pr, QStringLiteral("b")) == u"1";
                        r.PrItalik = XmlOzellikMetniGetir(pr, QStringLiteral("i")) == u"1";
                        r.PrAltCizgi = XmlOzellikMetniGetir(pr, QStringLiteral("u")) == u"sng";
                        // The file gives sizes in hundredths of a point: 1800 becomes 18, and
                        // integer division makes 1050 a 10. A missing size ends as 0, for which no
                        // font-size is written.
                        r.PrFontBoyut = Sayi(XmlOzellikMetniGetir(pr, QStringLiteral("sz"))) / 100;
                        r.PrGirinti = Sayi(XmlOzellikMetniGetir(pr, QStringLiteral("lvl")));
                        r.PrFont = XmlOzellikMetniGetir(belge->TekSec(pr, u"./a:latin"), QStringLiteral("typeface"));
                        const QString renk =
                            XmlOzellikMetniGetir(belge->TekSec(pr, u"./a:solidFill/a:srgbClr"), QStringLiteral("val"))
                                .trimmed();
                        // Only a colour value may reach the style text.
                        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
                        if (hex.match(renk).hasMatch())
                            r.PrRenk = renk;
                    }
                    paragraf.MetinParcalar.append(r);
                }
            }
            bolum.Paragraflar.append(paragraf);
        }
        slayt.SlaytBolumler.append(bolum);
    }
    // Slides may arrive in any order. If slide 3 comes first the list grows to four entries, 0 to
    // 2 staying empty until their own slides fill them. A second slide with the same number
    // replaces the first.
    while (Slaytlar.size() <= Sayfa)
        Slaytlar.append(TSlayt());
    Slaytlar[Sayfa] = slayt;
    return true;
}

// One bad slide does not fail the load: it is logged and skipped. After a cancellation the slides
// read so far are still in Slaytlar, so use the contents only when this returns true.
bool TPptxBelge::DosyaYukle(const QString &Dosya, const TIlerleme &ilerleme)
{
    if (!QFileInfo(Dosya).isFile())
        return false;
    int hata = 0;
    TZip zip;
    zip.z = zip_open(QFile::encodeName(Dosya).constData(), ZIP_RDONLY, &hata);
    if (!zip.z) {
        zip_error_t z;
        zip_error_init_with_code(&z, hata);
        Gunluk(Dosya, QString::fromUtf8(zip_error_strerror(&z)));
        zip_error_fini(&z);
        return false;
    }
    const QString onek = QStringLiteral("ppt/slides/slide");
    const QString sonek = QStringLiteral(".xml");
    const zip_int64_t sayi = zip_get_num_entries(zip.z, 0);
    qint64 toplam = 0;
    for (zip_int64_t i = 0; i < sayi; ++i) {
        if (ilerleme.Iptal())
            return false;
        // Progress counts archive entries, not bytes: entry 20 of 80 reports 25. The full 100 is
        // sent only after the loop.
        ilerleme.Adim(i, sayi);
        const char *ham = zip_get_name(zip.z, i, 0);
        if (!ham)
            continue;
        const QString ad = QString::fromUtf8(ham);
        // Relationship entries such as "ppt/slides/_rels/slide1.xml.rels" fail this test, as do
        // layouts and masters, which lie in other folders.
        if (!ad.startsWith(onek) || !ad.endsWith(sonek) || ad.size() < onek.size() + sonek.size())
            continue;
        // The number comes from the entry name: "ppt/slides/slide12.xml" gives 12. The upper bound
        // matters because SlaytOku extends the list up to this number, so a huge one in a name
        // would otherwise allocate as many empty slides.
        const int no = std::clamp(Sayi(ad.mid(onek.size(), ad.size() - onek.size() - sonek.size())), 0, 10000);
        zip_stat_t st;
        zip_stat_init(&st);
        // The size must be known beforehand, as both the limits and the buffer depend on it.
        if (zip_stat_index(zip.z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            Gunluk(Dosya, ad + QStringLiteral(": no size"));
            continue;
        }
        // Tested before anything is unpacked. With 250 MiB already read, a slide of 10 MiB is
        // skipped, but a later one of 5 MiB still fits under the total of 256.
        if (qint64(st.size) > EnBuyukSlayt || toplam + qint64(st.size) > EnBuyukToplam) {
            Gunluk(Dosya, ad + QStringLiteral(": too large (%1 bytes), skipped").arg(qint64(st.size)));
            continue;
        }
        zip_file_t *f = zip_fopen_index(zip.z, i, 0);
        if (!f) {
            Gunluk(Dosya, ad + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip.z)));
            continue;
        }
        QByteArray bayt(qsizetype(st.size), Qt::Uninitialized);
        qsizetype okunan = 0;
        // zip_fread may deliver less than asked for, so it is called until the buffer is full. An
        // early end or an error leaves okunan short; the entry is then dropped below, and the
        // uninitialised rest of the buffer is never parsed.
        while (okunan < bayt.size()) {
            const zip_int64_t n = zip_fread(f, bayt.data() + okunan, zip_uint64_t(bayt.size() - okunan));
            if (n <= 0)
                break;
            okunan += qsizetype(n);
        }
        const int kapat = zip_fclose(f);   // also checks the entry's CRC
        const bool tamam = okunan == bayt.size() && kapat == 0;
        if (!tamam) {
            Gunluk(Dosya, ad + QStringLiteral(": damaged entry, skipped"));
            continue;
        }
        // Counted before parsing, so a slide whose XML turns out to be malformed still uses up its
        // share of the total.
        toplam += okunan;
        SlaytOku(no, QString::fromUtf8(bayt));
    }
    ilerleme.Yuzde(100);
    return true;
}
