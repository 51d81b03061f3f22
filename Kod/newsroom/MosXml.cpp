#include "newsroom/MosXml.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"

#include <array>

using namespace Corvane;

namespace {

bool bosluk(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index of the ">" that ends the tag whose name ends before `i`; quoted
// attribute values may hold ">". -1 when the tag never ends.
int etiketSonu(const QString &m, int i)
{
    QChar tirnak;
    for (const int n = int(m.size()); i < n; ++i) {
        const QChar c = m[i];
        if (!tirnak.isNull()) {
            if (c == tirnak)
                tirnak = QChar();
        } else if (c == '"' || c == '\'') {
            tirnak = c;
        } else if (c == '>') {
            return i;
        }
    }
    return -1;
}

// First "<ad" at or after `bas` that is a whole name; returns its index and
// the index of its ">" in `son`.
int acilisBul(const QString &m, int bas, const QString &ad, int &son)
{
    const QString isaret = "<" + ad;
    for (int i = m.indexOf(isaret, bas); i >= 0; i = m.indexOf(isaret, i + 1)) {
        const int j = i + int(isaret.size());
        if (j >= m.size())
            return -1;
        const QChar c = m[j];
        if (c == '>' || c == '/' || bosluk(c)) {
            son = etiketSonu(m, j);
            return son < 0 ? -1 : i;
        }
    }
    return -1;
}

// First "</ad>" (white space allowed before ">") at or after `bas`; its end
// index (after ">") in `son`.
int kapanisBul(const QString &m, int bas, const QString &ad, int &son)
{
    const QString isaret = "</" + ad;
    for (int i = m.indexOf(isaret, bas); i >= 0; i = m.indexOf(isaret, i + 1)) {
        int j = i + int(isaret.size());
        while (j < m.size() && bosluk(m[j]))
            ++j;
        if (j < m.size() && m[j] == '>') {
            son = j + 1;
            return i;
        }
    }
    return -1;
}

// Removes every element of that name; an opening tag without its closing
// tag stays and ends the search.
QString ogeleriSil(QString m, const QString &ad)
{
    TMosOgeYer y;
    int bas = 0;
    while (MosOgeBul(m, bas, ad, y)) {
        m.remove(y.Bas, y.Son - y.Bas);
        bas = y.Bas;
    }
    return m;
}

const std::array<const char *, 16> &turTablosu()
{
    static const std::array<const char *, 16> t = {
        "roCreate",      "roReplace",   "roDelete",       "roReadyToAir",   "roMetadataReplace", "roReq",
        "roReqAll",      "roList",      "roListAll",      "roStorySend",    "roStoryDelete",     "roStoryInsert",
        "roStoryAppend", "roStoryMove", "roStoryReplace", "roElementAction"};
    return t;
}

}   // namespace

bool MosOgeBul(const QString &Metin, int Baslangic, const QString &Ad, TMosOgeYer &Yer)
{
    if (Ad.isEmpty())
        return false;
    int acSon = -1;
    const int bas = acilisBul(Metin, qMax(0, Baslangic), Ad, acSon);
    if (bas < 0)
        return false;
    if (Metin[acSon - 1] == '/') {   // <x/> or <x a="1"/>
        Yer = {bas, acSon + 1, acSon + 1, acSon + 1};
        return true;
    }
    int son = -1;
    const int kap = kapanisBul(Metin, acSon + 1, Ad, son);
    if (kap < 0)
        return false;
    Yer = {bas, acSon + 1, kap, son};
    return true;
}

QString MosOgeIc(const QString &Metin, const QString &Ad)
{
    TMosOgeYer y;
    if (!MosOgeBul(Metin, 0, Ad, y))
        return {};
    return Metin.mid(y.IcBas, y.IcSon - y.IcBas);
}

TMetinDizi MosOgeler(const QString &Metin, const QString &Ad, bool Kirp)
{
    TMetinDizi d;
    TMosOgeYer y;
    int bas = 0;
    while (MosOgeBul(Metin, bas, Ad, y)) {
        d << (Kirp ? Metin.mid(y.IcBas, y.IcSon - y.IcBas) : Metin.mid(y.Bas, y.Son - y.Bas));
        bas = y.Son;
    }
    return d;
}

QString MosOznitelik(const QString &Parametre, const QString &Ad)
{
    for (int i = Parametre.indexOf(Ad); i >= 0; i = Parametre.indexOf(Ad, i + 1)) {
        if (i > 0 && !bosluk(Parametre[i - 1]))
            continue;
        int j = i + int(Ad.size());
        while (j < Parametre.size() && bosluk(Parametre[j]))
            ++j;
        if (j >= Parametre.size() || Parametre[j] != '=')
            continue;
        ++j;
        while (j < Parametre.size() && bosluk(Parametre[j]))
            ++j;
        if (j >= Parametre.size() || (Parametre[j] != '"' && Parametre[j] != '\''))
            continue;
        const int son = Parametre.indexOf(Parametre[j], j + 1);
        if (son < 0)
            return {};
        return Parametre.mid(j + 1, son - j - 1);
    }
    return {};
}

QString MosMetin(const QString &Ham)
{
    if (!Ham.contains('<') && !Ham.contains('&'))
        return Ham;
    THtmlBelge b(Ham);
    return b.Kok()->MetinIcerik();
}

void TMosXml::Temizle() { *this = TMosXml(); }

bool TMosXml::XmlYukle(const QString &Metin)
{
    int acSon = -1;
    const int s = acilisBul(Metin, 0, QStringLiteral("mos"), acSon);
    const int e = Metin.lastIndexOf(QStringLiteral("</mos>"));
    if (s < 0 || e < 0 || e < acSon + 1 || Metin[acSon - 1] == '/')
        return false;
    Temizle();
    Xml = Metin;
    // W is Metin[w, e); elements are cut off its front.
    int w = acSon + 1;
    while (w < e) {
        const int lt = Metin.indexOf('<', w);
        if (lt < 0 || lt >= e)
            break;
        const int gt = Metin.indexOf('>', lt + 1);
        if (gt < 0 || gt >= e)
            break;
        const QString etiket = Metin.mid(lt + 1, gt - lt - 1);
        if (etiket.startsWith('/'))
            break;
        int ad = 0;
        while (ad < etiket.size() && !bosluk(etiket[ad]))
            ++ad;
        TXmlOge oge;
        oge.Etiket = etiket.left(ad);
        oge.Parametre = ad < etiket.size() ? etiket.mid(ad + 1) : QString();
        const QString kapanis = "</" + oge.Etiket + ">";
        const int k = Metin.indexOf(kapanis, w);
        if (!oge.Etiket.isEmpty() && k >= 0 && k + kapanis.size() <= e && k > gt) {
            oge.Deger = Metin.mid(gt + 1, k - gt - 1);
            w = k + int(kapanis.size());
        } else {
            w = gt + 1;
        }
        Ogeler.push_back(std::move(oge));
    }
    VeriMosID = OgeDeger(QStringLiteral("mosID"));
    VeriNcsID = OgeDeger(QStringLiteral("ncsID"));
    VeriMsgID = OgeDeger(QStringLiteral("messageID"));
    for (const TXmlOge &o : Ogeler) {
        for (const char *t : turTablosu()) {
            if (o.Etiket == QLatin1String(t)) {
                VeriTur = o.Etiket;
                VeriRoID = MosOgeIc(o.Deger, QStringLiteral("roID"));
                return true;
            }
        }
    }
    if (!Ogeler.isEmpty())
        VeriTur = Ogeler.last().Etiket;
    return true;
}

int TMosXml::OgeBul(const QString &Etiket, int Kacinci) const
{
    int kalan = qMax(0, Kacinci);
    for (int i = 0; i < Ogeler.size(); ++i)
        if (Ogeler[i].Etiket == Etiket && kalan-- == 0)
            return i;
    return -1;
}

QString TMosXml::OgeDeger(const QString &Etiket, int Kacinci) const
{
    const int i = OgeBul(Etiket, Kacinci);
    return i < 0 ? QString() : Ogeler[i].Deger;
}

TXmlOgeDizi TMosXml::OgelerBul(const QString &Etiket) const
{
    TXmlOgeDizi d;
    for (const TXmlOge &o : Ogeler)
        if (o.Etiket == Etiket)
            d.push_back(o);
    return d;
}

QString TMosXml::TurDegerGetir() const { return VeriTur.isEmpty() ? QString() : OgeDeger(VeriTur); }

TXmlOge TMosXml::TurOgeGetir() const
{
    const int i = VeriTur.isEmpty() ? -1 : OgeBul(VeriTur);
    return i < 0 ? TXmlOge() : Ogeler[i];
}

QString TMosXml::TurAltOgeDeger(const QString &Etiket) const { return Kirp(MosOgeIc(TurDegerGetir(), Etiket)); }

TMetinDizi TMosXml::TurAltOgelerDizi(const QString &Etiket, bool Kirp) const
{
    return MosOgeler(TurDegerGetir(), Etiket, Kirp);
}

QString TMosXml::VeriDuzelt(const QString &Metin) const { return VeriDuzelt(Metin, Ayar); }

QString TMosXml::GizliVeYorumDuzelt(const QString &Metin, const TAyar &Ayarlar)
{
    QString m = Metin;
    if (Ayarlar.Mos_ParGizle && Ayarlar.Mos_ParGizleMetinAdet > 0 && !m.isEmpty()) {
        const int adet = qMin(Ayarlar.Mos_ParGizleMetinAdet, int(Ayarlar.Mos_ParGizleMetinDizi.size()));
        for (int i = 0; i < adet; ++i) {
            const auto &cift = Ayarlar.Mos_ParGizleMetinDizi[i];
            if (!cift.first.isEmpty() && !cift.second.isEmpty())
                m = AraliklariDegistir(m, cift.first, cift.second, QString(), true, true);
        }
    }
    const QString &a = Ayarlar.Mos_YorumAyiracA;
    const QString &b = Ayarlar.Mos_YorumAyiracB;
    if (Ayarlar.Mos_YorumAyiraclar && !Kirp(a).isEmpty() && !Kirp(b).isEmpty()) {
        int ara = 0;
        for (;;) {
            const int ap = m.indexOf(a, ara);
            if (ap < 0)
                break;
            const int bp = m.indexOf(b, ap + int(a.size()));
            if (bp < 0)
                break;
            QString ic = m.mid(ap + a.size(), bp - ap - a.size());
            // A comment that crosses paragraphs is closed and reopened at each boundary.
            int son = -1;
            for (int i = 0; acilisBul(ic, i, QStringLiteral("p"), son) >= 0;) {
                if (ic[son - 1] != '/') {
                    ic.insert(son + 1, QStringLiteral("<pi>"));
                    son += 4;
                }
                i = son + 1;
            }
            ic.replace(QStringLiteral("</p>"), QStringLiteral("</pi></p>"));
            const QString yeni = "<pi>" + ic + "</pi>";
            m = m.left(ap) + yeni + m.mid(bp + b.size());
            // Carry on after the inserted text: brackets that look like parts
            // of "<pi>" would otherwise match it again and again.
            ara = ap + int(yeni.size());
        }
    }
    return m;
}

QString TMosXml::VeriDuzelt(const QString &Metin, const TAyar &Ayarlar)
{
    QString m = ogeleriSil(Metin, QStringLiteral("storyPresenterRR"));
    m = ogeleriSil(m, QStringLiteral("colf"));
    m = ogeleriSil(m, QStringLiteral("colb"));
    m.replace(QStringLiteral("&#0091;"), QStringLiteral("["));
    m.replace(QStringLiteral("&#0093;"), QStringLiteral("]"));
    m = GizliVeYorumDuzelt(m, Ayarlar);
    const QString oge = QStringLiteral("storyItem");
    if (Ayarlar.Mos_EkMetinler) {
        TMosOgeYer y;
        int ara = 0;
        while (MosOgeBul(m, ara, oge, y)) {
            const QString ozet = MosOgeIc(m.mid(y.IcBas, y.IcSon - y.IcBas), QStringLiteral("mosAbstract"));
            if (!ozet.isEmpty()) {
                const QString yeni = "<storyItem>&#x25B6;&#xFE0F;" + ozet + "</storyItem>";
                m.replace(y.Bas, y.Son - y.Bas, yeni);
                ara = y.Bas + 11;
            } else {
                m.remove(y.Bas, y.Son - y.Bas);
                ara = y.Bas;
            }
        }
    } else {
        m = ogeleriSil(m, oge);
    }
    return m;
}
