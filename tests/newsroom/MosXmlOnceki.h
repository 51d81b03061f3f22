/*
 * Finds elements in MOS and story text by plain string search, without building a tree, and cuts,
 * removes or rewrites what it finds. acilisBul and kapanisBul locate the two tags, MosOgeBul joins
 * them into a TMosOgeYer of offsets, and most of the other functions work from those offsets.
 * XmlYukle walks the children of the mos element into a TMosXml, while VeriDuzelt runs the story
 * clean-up in a fixed order. Text goes in by value or const reference and comes back as a new
 * string; XmlYukle alone fills an object of the caller.
 */
#pragma once
// Reference for the equivalence tests: the MOS cutter and the story clean-up
// as they stood before they were made linear, copied unchanged apart from
// names. They rebuild or search the whole text per element, so they are for
// comparing results on small texts only. Never used by the program.

#include "newsroom/MosXml.h"

#include "Yardimci/Ayar.h"

#include <array>

namespace Onceki {

inline bool bosluk(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index of the '>' that ends a tag, or -1. Quoted values are stepped over: in b="1>2"> the result
// is 7, not 4. The search has to start outside quotes, which is why acilisBul passes the position
// right after the tag name.
inline int etiketSonu(const QString &m, int i)
{
    QChar tirnak;
    for (const int n = int(m.size()); i < n; ++i) {
        const QChar c = m[i];
        // Only the quote character that opened a value closes it, so an apostrophe inside double
        // quotes changes nothing. A value that is never closed runs to the end and gives -1.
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

// Returns where the opening tag starts and sets son to the index of its '>', not past it. The
// character after the name must end the name, so a search for p passes over pi.
inline int acilisBul(const QString &m, int bas, const QString &ad, int &son)
{
    const QString isaret = "<" + ad;
    for (int i = m.indexOf(isaret, bas); i >= 0; i = m.indexOf(isaret, i + 1)) {
        const int j = i + int(isaret.size());
        if (j >= m.size())
            return -1;
        const QChar c = m[j];
        if (c == '>' || c == '/' || bosluk(c)) {
            son = etiketSonu(m, j);
            // A matching tag without an end gives up the whole search; later tags of that name are
            // not tried.
            return son < 0 ? -1 : i;
        }
    }
    return -1;
}

// Here son is one past the '>', unlike in acilisBul. Whitespace between the name and the '>' is
// accepted.
inline int kapanisBul(const QString &m, int bas, const QString &ad, int &son)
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

// Yer gets the tag start, the content start, the content end and the position after the element;
// it is written only on success. The first closing tag after the opening one ends the element, so
// nesting of the same name is not counted.
inline bool MosOgeBul(const QString &Metin, int Baslangic, const QString &Ad, TMosOgeYer &Yer)
{
    if (Ad.isEmpty())
        return false;
    int acSon = -1;
    const int bas = acilisBul(Metin, qMax(0, Baslangic), Ad, acSon);
    if (bas < 0)
        return false;
    // A self-closing tag has no content: the last three offsets coincide, and cutting the content
    // out gives an empty string.
    if (Metin[acSon - 1] == '/') {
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

// Gives an empty string both for a missing element and for one without content; callers cannot
// tell the two apart.
inline QString MosOgeIc(const QString &Metin, const QString &Ad)
{
    TMosOgeYer y;
    if (!Onceki::MosOgeBul(Metin, 0, Ad, y))
        return {};
    return Metin.mid(y.IcBas, y.IcSon - y.IcBas);
}

inline QString ogeleriSil(QString m, const QString &ad)
{
    TMosOgeYer y;
    int bas = 0;
    while (Onceki::MosOgeBul(m, bas, ad, y)) {
        m.remove(y.Bas, y.Son - y.Bas);
        // After the cut, the text that followed the element begins at y.Bas, so the search goes on
        // there without skipping anything.
        bas = y.Bas;
    }
    return m;
}

// Replaces each stretch from BasIsaret to the nearest SonIsaret after it. With marks A and B and
// an empty Yeni, "AxBy" becomes "y" if Tamami is set and "ABy" if not. Without Hepsi only the
// first stretch changes.
inline QString AraliklariDegistir(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret,
                                  const QString &Yeni, bool Hepsi, bool Tamami)
{
    if (Metin.isEmpty() || BasIsaret.isEmpty() || SonIsaret.isEmpty())
        return Metin;
    QString sonuc = Metin;
    const QString eklenen = Tamami ? Yeni : BasIsaret + Yeni + SonIsaret;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype s = sonuc.indexOf(BasIsaret, konum);
        if (s < 0)
            break;
        const qsizetype e = sonuc.indexOf(SonIsaret, s + BasIsaret.size());
        if (e < 0)
            break;
        sonuc.replace(s, e + SonIsaret.size() - s, eklenen);
        if (!Hepsi)
            break;
        // Going on after the inserted text guarantees progress: when the marks are put back, a
        // search from s would find the same opening mark for ever.
        konum = s + eklenen.size();
    }
    return sonuc;
}

// Fails before x is touched when there is no mos element with content; past that check x is
// cleared and refilled, and the result is true even if no known message type is found.
inline bool XmlYukle(TMosXml &x, const QString &Metin)
{
    static const std::array<const char *, 16> turTablosu = {
        "roCreate",      "roReplace",   "roDelete",       "roReadyToAir",   "roMetadataReplace", "roReq",
        "roReqAll",      "roList",      "roListAll",      "roStorySend",    "roStoryDelete",     "roStoryInsert",
        "roStoryAppend", "roStoryMove", "roStoryReplace", "roElementAction"};
    int acSon = -1;
    const int s = acilisBul(Metin, 0, QStringLiteral("mos"), acSon);
    const int e = Metin.lastIndexOf(QStringLiteral("</mos>"));
    if (s < 0 || e < 0 || e < acSon + 1 || Metin[acSon - 1] == '/')
        return false;
    x.Temizle();
    x.Xml = Metin;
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
        // A child without a closing tag inside the mos element is stored with an empty Deger, and
        // the walk goes on right behind its tag, so what it contains is read as further children.
        if (!oge.Etiket.isEmpty() && k >= 0 && k + kapanis.size() <= e && k > gt) {
            oge.Deger = Metin.mid(gt + 1, k - gt - 1);
            w = k + int(kapanis.size());
        } else {
            w = gt + 1;
        }
        x.Ogeler.push_back(std::move(oge));
    }
    x.VeriMosID = x.OgeDeger(QStringLiteral("mosID"));
    x.VeriNcsID = x.OgeDeger(QStringLiteral("ncsID"));
    x.VeriMsgID = x.OgeDeger(QStringLiteral("messageID"));
    // The first child in text order whose name is in the table decides the type, and roID is
    // looked up inside that child only. If none matches, the last child's name serves as the type.
    for (const TXmlOge &o : x.Ogeler) {
        for (const char *t : turTablosu) {
            if (o.Etiket == QLatin1String(t)) {
                x.VeriTur = o.Etiket;
                x.VeriRoID = Onceki::MosOgeIc(o.Deger, QStringLiteral("roID"));
                return true;
            }
        }
    }
    if (!x.Ogeler.isEmpty())
        x.VeriTur = x.Ogeler.last().Etiket;
    return true;
}

// Hidden passages go first, so a comment bracket inside one is gone before brackets are paired.
inline QString GizliVeYorumDuzelt(const QString &Metin, const TAyar &Ayarlar)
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
    if (Ayarlar.Mos_YorumAyiraclar && !Corvane::Kirp(a).isEmpty() && !Corvane::Kirp(b).isEmpty()) {
        int ara = 0;
        for (;;) {
            const int ap = m.indexOf(a, ara);
            if (ap < 0)
                break;
            const int bp = m.indexOf(b, ap + int(a.size()));
            if (bp < 0)
                break;
            QString ic = m.mid(ap + a.size(), bp - ap - a.size());
            int son = -1;
            // A comment may reach over several paragraphs. Opening pi again after each opening p,
            // and closing it before each closing p, keeps the elements properly nested.
            for (int i = 0; acilisBul(ic, i, QStringLiteral("p"), son) >= 0;) {
                if (ic[son - 1] != '/') {
                    ic.insert(son + 1, QStringLiteral("<pi>"));
                    // The inserted tag is four characters long; son moves past it so that the next
                    // search starts behind it.
                    son += 4;
                }
                i = son + 1;
            }
            ic.replace(QStringLiteral("</p>"), QStringLiteral("</pi></p>"));
            const QString yeni = "<pi>" + ic + "</pi>";
            m = m.left(ap) + yeni + m.mid(bp + b.size());
            ara = ap + int(yeni.size());
        }
    }
    return m;
}

// The character references must become real brackets before GizliVeYorumDuzelt runs, or a comment
// bracket written as a reference would not be recognised.
inline QString VeriDuzelt(const QString &Metin, const TAyar &Ayarlar)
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
        while (Onceki::MosOgeBul(m, ara, oge, y)) {
            const QString ozet = Onceki::MosOgeIc(m.mid(y.IcBas, y.IcSon - y.IcBas), QStringLiteral("mosAbstract"));
            if (!ozet.isEmpty()) {
                const QString yeni = "<storyItem>&#x25B6;&#xFE0F;" + ozet + "</storyItem>";
                m.replace(y.Bas, y.Son - y.Bas, yeni);
                // Eleven is the length of the opening storyItem tag, so the search resumes inside
                // the new content and also treats items within the abstract.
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

}   // namespace Onceki
