#include "newsroom/MosXml.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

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
// tag stays and ends the search. A search only looks forward, so searching on
// after the element in the untouched text is searching the shortened one.
QString ogeleriSil(const QString &m, const QString &ad)
{
    TMosOgeYer y;
    QString sonuc;
    int kalan = 0;   // m before it is in sonuc
    while (MosOgeBul(m, kalan, ad, y)) {
        sonuc += QStringView(m).mid(kalan, y.Bas - kalan);
        kalan = y.Son;
    }
    if (kalan == 0)
        return m;
    sonuc += QStringView(m).mid(kalan);
    return sonuc;
}

// Every `eski` replaced by `yeni`, left to right, as QString::replace does;
// that one moves the whole tail once per thousand hits.
QString hepsiniDegistir(const QString &m, QLatin1String eski, QLatin1String yeni)
{
    QString sonuc;
    qsizetype kalan = 0;
    for (qsizetype i; (i = m.indexOf(eski, kalan)) >= 0; kalan = i + eski.size()) {
        sonuc += QStringView(m).mid(kalan, i - kalan);
        sonuc += yeni;
    }
    if (kalan == 0)
        return m;
    sonuc += QStringView(m).mid(kalan);
    return sonuc;
}

// The comment's inner text with "<pi>" after each opening "<p>" tag and
// "</pi>" before each "</p>", appended to `hedef`. A "</p>" never spans the
// end of an opening tag, so each piece between tags is replaced on its own.
void yorumIciEkle(QString &hedef, const QString &ic)
{
    const QLatin1String kapanis("</p>");
    int yazilan = 0;
    auto yaz = [&](int son) {
        const QStringView parca = QStringView(ic).left(son);
        for (qsizetype i; (i = parca.indexOf(kapanis, yazilan)) >= 0; yazilan = int(i + kapanis.size())) {
            hedef += parca.mid(yazilan, i - yazilan);
            hedef += QLatin1String("</pi></p>");
        }
        hedef += parca.mid(yazilan);
        yazilan = son;
    };
    int son = -1;
    for (int i = 0; acilisBul(ic, i, QStringLiteral("p"), son) >= 0; i = son + 1) {
        if (ic[son - 1] != '/') {
            yaz(son + 1);
            hedef += QLatin1String("<pi>");
        }
    }
    yaz(int(ic.size()));
}

// Where "</name>" stands for every name at once, for a message with many
// tags that never close: looking each one up in the text would read the rest
// of the message per tag. Built from a hash of every run of characters up to
// a ">" or white space; a hit is compared in full, so a collision costs time
// only.
class TKapanisDizini {
public:
    // Every closing tag that starts at `bas` or later and whose ">" lies
    // before `son`.
    TKapanisDizini(const QString &m, int bas, int son) : FMetin(m)
    {
        FTaban = (QRandomGenerator::global()->generate64() % (Mod - 1024)) + 512;
        quint64 h1 = 0, h2 = 0, h = 0;   // hashes of the runs at i+2, i+1, i
        int uz = 0;                      // length of the run at i
        bool kapanir = false;            // that run ends at a ">" before son
        int uz1 = 0, uz2 = 0;
        for (int i = son - 1; i >= bas; --i) {
            const QChar c = m[i];
            if (c == '>' || bosluk(c)) {
                h = 0;
                uz = 0;
                kapanir = c == '>';
            } else {
                h = karistir(h, c);
                ++uz;
            }
            if (c == '<' && i + 1 < son && m[i + 1] == '/' && uz2 > 0 && kapanir)
                FYerler.push_back({h2, uz2, i});
            h2 = h1;
            uz2 = uz1;
            h1 = h;
            uz1 = uz;
        }
        std::sort(FYerler.begin(), FYerler.end());
    }

    // First "</" + the text's [bas, bas + uz) + ">" that starts after
    // `sonra`; -1 when none.
    int Bul(int bas, int uz, int sonra) const
    {
        quint64 h = 0;
        for (int i = bas + uz - 1; i >= bas; --i)
            h = karistir(h, FMetin[i]);
        const QStringView ad = QStringView(FMetin).mid(bas, uz);
        for (auto y = std::upper_bound(FYerler.begin(), FYerler.end(), TYer{h, uz, sonra});
             y != FYerler.end() && y->Ozet == h && y->Uzunluk == uz; ++y)
            if (QStringView(FMetin).mid(y->Konum + 2, uz) == ad)
                return y->Konum;
        return -1;
    }

private:
    static constexpr quint64 Mod = (quint64(1) << 61) - 1;
    struct TYer {
        quint64 Ozet;
        int Uzunluk;
        int Konum;   // its "<"
        bool operator<(const TYer &o) const
        {
            return std::tie(Ozet, Uzunluk, Konum) < std::tie(o.Ozet, o.Uzunluk, o.Konum);
        }
    };
    // The hash of c followed by a run whose hash is h.
    quint64 karistir(quint64 h, QChar c) const
    {
        const unsigned __int128 x = (unsigned __int128)h * FTaban + c.unicode() + 1;
        quint64 r = quint64(x & Mod) + quint64(x >> 61);
        r = (r & Mod) + (r >> 61);
        return r >= Mod ? r - Mod : r;
    }

    const QString &FMetin;
    quint64 FTaban = 0;
    std::vector<TYer> FYerler;
};

const std::array<QLatin1String, 16> &turTablosu()
{
    static const std::array<QLatin1String, 16> t = {
        QLatin1String("roCreate"),          QLatin1String("roReplace"),
        QLatin1String("roDelete"),          QLatin1String("roReadyToAir"),
        QLatin1String("roMetadataReplace"), QLatin1String("roReq"),
        QLatin1String("roReqAll"),          QLatin1String("roList"),
        QLatin1String("roListAll"),         QLatin1String("roStorySend"),
        QLatin1String("roStoryDelete"),     QLatin1String("roStoryInsert"),
        QLatin1String("roStoryAppend"),     QLatin1String("roStoryMove"),
        QLatin1String("roStoryReplace"),    QLatin1String("roElementAction")};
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
    // Looking a closing tag up reads on to it, or to the end when there is
    // none; past a few readings of the message the index takes over.
    std::optional<TKapanisDizini> dizin;
    // Names repeat: one shared copy of each of the first few saves an
    // allocation per element.
    QHash<QStringView, QString> adlar;
    int ilkTur = -1, ilkMosID = -1, ilkNcsID = -1, ilkMsgID = -1;
    qint64 okunan = 0;
    const qint64 okumaSiniri = 2 * qint64(e - w) + 4096;
    while (w < e) {
        const int lt = Metin.indexOf('<', w);
        if (lt < 0 || lt >= e)
            break;
        const int gt = Metin.indexOf('>', lt + 1);
        if (gt < 0 || gt >= e)
            break;
        if (Metin[lt + 1] == '/')
            break;
        int ad = lt + 1;
        while (ad < gt && !bosluk(Metin[ad]))
            ++ad;
        ad -= lt + 1;
        TXmlOge oge;
        const QStringView adMetni = QStringView(Metin).mid(lt + 1, ad);
        const auto bilinen = adlar.constFind(adMetni);
        if (bilinen != adlar.cend()) {
            oge.Etiket = *bilinen;
        } else {
            oge.Etiket = adMetni.toString();
            if (adlar.size() < 256)
                adlar.insert(adMetni, oge.Etiket);
        }
        if (lt + 1 + ad < gt)
            oge.Parametre = Metin.mid(lt + 2 + ad, gt - lt - 2 - ad);
        // The first "</name>" after the opening "<" (none can come earlier:
        // it starts with "<"); it closes the element only after the tag.
        int k = -1;
        bool kapali = false;
        if (ad > 0) {
            if (dizin) {
                k = dizin->Bul(lt + 1, ad, lt);
                kapali = k > gt;
            } else {
                const QString kapanis = "</" + oge.Etiket + ">";
                k = int(Metin.indexOf(kapanis, w));
                kapali = k >= 0 && k + kapanis.size() <= e && k > gt;
                if (!kapali) {
                    okunan += (k < 0 ? Metin.size() : k) - w;
                    if (okunan > okumaSiniri)
                        dizin.emplace(Metin, acSon + 1, e);
                }
            }
        }
        if (kapali) {
            oge.Deger = Metin.mid(gt + 1, k - gt - 1);
            w = k + ad + 3;
        } else {
            w = gt + 1;
        }
        // The first of each kind is noted while the element is at hand: a
        // second pass would read millions of elements back from memory.
        const int sira = int(Ogeler.size());
        if (ilkTur < 0 && std::find(turTablosu().begin(), turTablosu().end(), oge.Etiket) != turTablosu().end())
            ilkTur = sira;
        if (ilkMosID < 0 && oge.Etiket == QLatin1String("mosID"))
            ilkMosID = sira;
        if (ilkNcsID < 0 && oge.Etiket == QLatin1String("ncsID"))
            ilkNcsID = sira;
        if (ilkMsgID < 0 && oge.Etiket == QLatin1String("messageID"))
            ilkMsgID = sira;
        Ogeler.push_back(std::move(oge));
    }
    auto deger = [this](int sira) { return sira < 0 ? QString() : Ogeler[sira].Deger; };
    VeriMosID = deger(ilkMosID);
    VeriNcsID = deger(ilkNcsID);
    VeriMsgID = deger(ilkMsgID);
    if (ilkTur >= 0) {
        VeriTur = Ogeler[ilkTur].Etiket;
        VeriRoID = MosOgeIc(Ogeler[ilkTur].Deger, QStringLiteral("roID"));
        return true;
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
        // Each search carries on after the comment just made, in the text as
        // it came: brackets that look like parts of "<pi>" would otherwise
        // match the inserted markup again and again.
        QString sonuc;
        int kalan = 0;   // m before it is in sonuc
        for (;;) {
            const int ap = int(m.indexOf(a, kalan));
            if (ap < 0)
                break;
            const int bp = int(m.indexOf(b, ap + int(a.size())));
            if (bp < 0)
                break;
            sonuc += QStringView(m).mid(kalan, ap - kalan);
            sonuc += QLatin1String("<pi>");
            // A comment that crosses paragraphs is closed and reopened at each boundary.
            yorumIciEkle(sonuc, m.mid(ap + a.size(), bp - ap - a.size()));
            sonuc += QLatin1String("</pi>");
            kalan = bp + int(b.size());
        }
        if (kalan > 0) {
            sonuc += QStringView(m).mid(kalan);
            m = sonuc;
        }
    }
    return m;
}

QString TMosXml::VeriDuzelt(const QString &Metin, const TAyar &Ayarlar)
{
    QString m = ogeleriSil(Metin, QStringLiteral("storyPresenterRR"));
    m = ogeleriSil(m, QStringLiteral("colf"));
    m = ogeleriSil(m, QStringLiteral("colb"));
    m = hepsiniDegistir(m, QLatin1String("&#0091;"), QLatin1String("["));
    m = hepsiniDegistir(m, QLatin1String("&#0093;"), QLatin1String("]"));
    m = GizliVeYorumDuzelt(m, Ayarlar);
    const QString oge = QStringLiteral("storyItem");
    if (Ayarlar.Mos_EkMetinler) {
        // The text is sonuc followed by m[kalan, end). A new item is shorter
        // than the one it replaces, so the part after its "<storyItem>",
        // which the next search reads again, is written into m just before
        // the end of the old item.
        QString sonuc;
        int kalan = 0;
        TMosOgeYer y;
        while (MosOgeBul(m, kalan, oge, y)) {
            sonuc += QStringView(m).mid(kalan, y.Bas - kalan);
            const QString ozet = MosOgeIc(m.mid(y.IcBas, y.IcSon - y.IcBas), QStringLiteral("mosAbstract"));
            if (!ozet.isEmpty()) {
                sonuc += QLatin1String("<storyItem>");
                const QString kuyruk = "&#x25B6;&#xFE0F;" + ozet + "</storyItem>";
                kalan = y.Son - int(kuyruk.size());
                std::copy(kuyruk.begin(), kuyruk.end(), m.begin() + kalan);
            } else {
                kalan = y.Son;
            }
        }
        if (kalan > 0) {
            sonuc += QStringView(m).mid(kalan);
            m = sonuc;
        }
    } else {
        m = ogeleriSil(m, oge);
    }
    return m;
}
