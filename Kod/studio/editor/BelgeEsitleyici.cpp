/*
 * Edits an HTML document as a numbered list of units under Kap(), a unit being an element, a
 * comment or a run of neighbouring text nodes, and describes changes as operations another copy
 * can replay. Page edits, story moves and hiding are kept as records holding forward and backward
 * operations, which GeriAl and Yinele apply and return. Unit indexes hold only for the state they
 * were counted in, so operations must be applied in list order. FOzetler caches one digest per
 * unit; a change must either patch it or clear FOzetGecerli, or Ozet() would describe an older
 * tree.
 */
#include "studio/editor/BelgeEsitleyici.h"

#include <QJsonValue>

#include <algorithm>

namespace {

// An h1 starts a story; it and the units up to the next h1 are moved or hidden together.
bool Baslik(const THtmlDugum *d) { return d && d->OgeMi() && d->AdEsit(u"h1"); }

// Unit indexes of children, computed once per parent while a batch of paths is built.
class TYolBulucu {
public:
    explicit TYolBulucu(const THtmlDugum *kap) : FKap(kap) {}
    // Climbs from the node to FKap and prepends its unit index at each level: the first child unit
    // of the second unit is [1, 0]. The result is empty for FKap itself, for a node outside it and
    // for a text node that is not the first of its run. The cached indexes go stale when units are
    // added, removed or moved, so an instance must not outlive such a change; attribute changes do
    // no harm.
    QJsonArray Yol(const THtmlDugum *oge)
    {
        QJsonArray yol;
        const THtmlDugum *d = oge;
        while (d && d != FKap) {
            const THtmlDugum *e = d->Ebeveyn();
            if (!e)
                return {};
            auto it = FSira.find(e);
            if (it == FSira.end()) {
                QHash<const THtmlDugum *, int> h;
                const auto b = TBelgeEsitleyici::CocukBirimleri(e);
                for (int i = 0; i < b.size(); ++i)
                    h.insert(b[i].Ilk, i);
                it = FSira.insert(e, h);
            }
            const int k = it->value(d, -1);
            if (k < 0)
                return {};
            yol.prepend(k);
            d = e;
        }
        return d ? yol : QJsonArray();
    }

private:
    const THtmlDugum *FKap;
    QHash<const THtmlDugum *, QHash<const THtmlDugum *, int>> FSira;
};

// Returns a finished list, so callers can detach or move the nodes while looping over it;
// following Sonraki() during that work would lose the chain. Empty text nodes between Ilk and Son
// are included.
QList<THtmlDugum *> Dugumleri(const TBelgeEsitleyici::TBirim &b)
{
    QList<THtmlDugum *> l;
    for (THtmlDugum *d = b.Ilk; d; d = d->Sonraki()) {
        l.append(d);
        if (d == b.Son)
            break;
    }
    return l;
}

class TOzetci {
public:
    // Each character is xored in before the multiplication, so its position counts; quint32 wraps
    // on overflow.
    void Yaz(QStringView s)
    {
        for (const QChar c : s)
            FH = (FH ^ c.unicode()) * 0x01000193u;
    }
    void Birimler(const QVector<TBelgeEsitleyici::TBirim> &u)
    {
        for (const TBelgeEsitleyici::TBirim &b : u) {
            // The control characters mark kinds and bounds. Without one between name and value,
            // a="bc" and ab="c" would feed the same characters. A text run gets a single mark, so
            // its digest does not depend on how the text is divided among nodes.
            if (b.Metin) {
                Yaz(u"\u0001");
                for (THtmlDugum *d : Dugumleri(b))
                    if (d->MetinMi())
                        Yaz(d->Metin());
            } else if (!b.Ilk->OgeMi()) {
                Yaz(u"\u0002");
                Yaz(b.Ilk->Metin());
            } else {
                Yaz(u"\u0003");
                Yaz(b.Ilk->Ad().toLower());
                QList<QPair<QString, QString>> oz;
                for (const THtmlOznitelik &o : b.Ilk->Oznitelikler())
                    oz.append({o.Ad.toLower(), o.Deger});
                // Attribute order and the letter case of names must not change the digest, so the
                // lowered names are sorted; the stable sort keeps equal names in their written
                // order.
                std::stable_sort(oz.begin(), oz.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
                for (const auto &[ad, deger] : oz) {
                    Yaz(u"\u0004");
                    Yaz(ad);
                    Yaz(u"\u0005");
                    Yaz(deger);
                }
                Yaz(u"\u0006");
                Birimler(TBelgeEsitleyici::CocukBirimleri(b.Ilk));
                Yaz(u"\u0007");
            }
        }
    }
    quint32 Sonuc() const { return FH; }

private:
    quint32 FH = 0x811c9dc5u;
};

// Starts from a fresh state and knows nothing of position or neighbours, which lets the cached
// digest of a unit move along with it.
quint32 BirimOzet(const TBelgeEsitleyici::TBirim &b)
{
    TOzetci o;
    o.Birimler({b});
    return o.Sonuc();
}

}   // namespace

QJsonObject TBirimIslem::Json() const
{
    QJsonObject o;
    // Just the fields the kind uses are written; the reader below fills the rest with zero, empty
    // or false.
    switch (Tur) {
    case Degistir:
        o["tur"] = "degistir";
        o["bas"] = Bas;
        o["silinen"] = Silinen;
        o["html"] = QJsonArray::fromStringList(Html);
        break;
    case Tasi:
        o["tur"] = "tasi";
        o["bas"] = Bas;
        o["adet"] = Adet;
        o["hedef"] = Hedef;
        break;
    case Ozn:
        o["tur"] = "ozn";
        o["yol"] = Yol;
        o["ad"] = Ad;
        o["deger"] = Deger;
        o["sil"] = Sil;
        break;
    }
    return o;
}

TBirimIslem TBirimIslem::Json(const QJsonObject &o)
{
    TBirimIslem i;
    const QString tur = o["tur"].toString();
    // A missing or unknown "tur" is read as Degistir.
    i.Tur = tur == "tasi" ? Tasi : tur == "ozn" ? Ozn : Degistir;
    i.Bas = o["bas"].toInt();
    i.Silinen = o["silinen"].toInt();
    for (const QJsonValue v : o["html"].toArray())
        i.Html.append(v.toString());
    i.Adet = o["adet"].toInt();
    i.Hedef = o["hedef"].toInt();
    i.Yol = o["yol"].toArray();
    i.Ad = o["ad"].toString();
    i.Deger = o["deger"].toString();
    i.Sil = o["sil"].toBool();
    return i;
}

TBelgeEsitleyici::TBelgeEsitleyici()
{
    FGecen.start();
    // The clock counts milliseconds since construction, which is enough because the history
    // compares only differences.
    FSaat = [this] { return FGecen.elapsed(); };
}

void TBelgeEsitleyici::Yukle(const QString &html)
{
    ++FNesil;
    FOzetGecerli = false;
    FBelge.Yukle(html);
    // Recorded operations address units of the previous document and would hit the wrong ones in
    // this one.
    GecmisTemizle();
}

// Defines the numbering that paths, operations and digests share. The children "a", "", "b" and a
// p element give two units: a run from "a" to "b", and the p. Empty text nodes at the edges of a
// run are left out of it, and a run with no text gives no unit. A node of another kind gets no
// number, yet it still parts the text before it from the text after it.
QVector<TBelgeEsitleyici::TBirim> TBelgeEsitleyici::CocukBirimleri(const THtmlDugum *oge)
{
    QVector<TBirim> u;
    if (!oge)
        return u;
    THtmlDugum *c = oge->IlkCocuk();
    while (c) {
        if (c->MetinMi()) {
            TBirim b;
            b.Metin = true;
            while (c && c->MetinMi()) {
                if (!c->Metin().isEmpty()) {
                    if (!b.Ilk)
                        b.Ilk = c;
                    b.Son = c;
                }
                c = c->Sonraki();
            }
            if (b.Ilk)
                u.append(b);
            continue;
        }
        if (c->OgeMi() || c->Tur() == THtmlDugumTur::Yorum)
            u.append({c, c, false});
        c = c->Sonraki();
    }
    return u;
}

QVector<TBelgeEsitleyici::TBirim> TBelgeEsitleyici::Birimler() const { return CocukBirimleri(Kap()); }

quint32 TBelgeEsitleyici::Ozet() const
{
    if (!FOzetGecerli) {
        FOzetler.clear();
        for (const TBirim &b : Birimler())
            FOzetler.append(BirimOzet(b));
        FOzetGecerli = true;
    }
    quint32 h = 0x811c9dc5u;
    // Each 32-bit digest is folded in as two halves, the low 16 bits first. With no units the
    // result is the start value.
    for (const quint32 x : std::as_const(FOzetler))
        h = ((h ^ (x & 0xffffu)) * 0x01000193u ^ (x >> 16)) * 0x01000193u;
    return h;
}

QString TBelgeEsitleyici::BirimYaz(const TBirim &b)
{
    if (!b.Metin)
        return THtmlBelge::Yaz(b.Ilk);
    // The run is joined before it is encoded, so it gives one string however many nodes hold it.
    QString s;
    for (THtmlDugum *d : Dugumleri(b))
        if (d->MetinMi())
            s += d->Metin();
    return THtmlBelge::MetinKodla(s);
}

QStringList TBelgeEsitleyici::BirimHtmlleri() const
{
    QStringList l;
    for (const TBirim &b : Birimler())
        l.append(BirimYaz(b));
    return l;
}

QString TBelgeEsitleyici::GovdeIcHtml() const
{
    QString s;
    s.reserve(1 << 16);
    for (const TBirim &b : Birimler()) {
        if (b.Metin)
            s += BirimYaz(b);
        else
            THtmlBelge::Yaz(b.Ilk, s);
    }
    return s;
}

// Replaces silinen units from bas by html, which must hold one string per new unit. u may pass the
// current units to save counting them again; when empty they are counted here. False has two
// meanings: for a bad range the tree is untouched, but when the html parses into another number of
// units the change has been made. ["a", "b"], for example, becomes one run "ab", one unit instead
// of two.
bool TBelgeEsitleyici::DegistirUygula(int bas, int silinen, const QStringList &html, QVector<TBirim> u)
{
    ++FNesil;
    if (u.isEmpty())
        u = Birimler();
    if (bas < 0 || silinen < 0 || bas + silinen > u.size())
        return false;
    THtmlDugum *kap = Kap();
    // The first node behind the range is the insertion point. It is fetched before the removal and
    // stays in place; null means the range reaches the last unit.
    THtmlDugum *ref = bas + silinen < u.size() ? u[bas + silinen].Ilk : nullptr;
    for (int i = bas; i < bas + silinen; ++i)
        for (THtmlDugum *d : Dugumleri(u[i]))
            d->Ayir();
    bool uydu = true;
    if (!html.isEmpty()) {
        const THtmlBelge parca(html.join(QString()));
        uydu = CocukBirimleri(parca.Kok()).size() == html.size();
        for (THtmlDugum *c = parca.Kok()->IlkCocuk(); c; c = c->Sonraki()) {
            // parca owns its nodes and ends with this block, so copies made by FBelge go into the
            // tree.
            THtmlDugum *yeni = FBelge.Kopyala(c, true);
            // The page writes the jump marker with an end tag; ours is "<promptercursor/>".
            for (THtmlDugum *n = yeni; n; n = n->SonrakiSira(yeni))
                if (n->OgeMi() && !n->CocukVar() && n->AdEsit(u"promptercursor"))
                    n->KendiKapaliAyarla(true);
            kap->OnuneEkle(yeni, ref);
        }
    }
    if (FOzetGecerli) {
        // The new units' digests in place of the old ones, unless text runs
        // met at a seam and the units are numbered anew.
        const QVector<TBirim> sonra = Birimler();
        // Removing the p between two text runs shows why the count is checked: three units should
        // become two, but the runs meet and one is left. Patching the list would then shift the
        // digests against the units, so the cache is dropped.
        if (!uydu || FOzetler.size() != u.size() || sonra.size() != u.size() - silinen + html.size()) {
            FOzetGecerli = false;
        } else {
            FOzetler.remove(bas, silinen);
            for (int i = 0; i < html.size(); ++i)
                FOzetler.insert(bas + i, BirimOzet(sonra[bas + i]));
        }
    }
    return uydu;
}

// hedef is counted before the move and names the unit the block goes in front of; the number of
// units means the end. A target within the block or at its edges changes nothing and still returns
// true.
bool TBelgeEsitleyici::TasiUygula(int bas, int adet, int hedef)
{
    ++FNesil;
    const QVector<TBirim> u = Birimler();
    if (bas < 0 || adet < 0 || bas + adet > u.size() || hedef < 0 || hedef > u.size())
        return false;
    if (hedef >= bas && hedef <= bas + adet)
        return true;
    THtmlDugum *ref = hedef < u.size() ? u[hedef].Ilk : nullptr;
    // The nodes are gathered first because the indexes in u describe the order before the move.
    QList<THtmlDugum *> tasinan;
    for (int i = bas; i < bas + adet; ++i)
        tasinan += Dugumleri(u[i]);
    for (THtmlDugum *d : tasinan)
        Kap()->OnuneEkle(d, ref);
    if (FOzetGecerli) {
        if (FOzetler.size() != u.size() || Birimler().size() != u.size()) {
            FOzetGecerli = false;
        } else {
            const QVector<quint32> parca = FOzetler.mid(bas, adet);
            FOzetler.remove(bas, adet);
            // With the block taken out, a target behind it lies adet places lower. Moving units 1
            // and 2 of five in front of 4 gives yer = 4 - 2 = 2 and the order 0, 3, 1, 2, 4.
            const int yer = hedef > bas ? hedef - adet : hedef;
            for (int i = 0; i < parca.size(); ++i)
                FOzetler.insert(yer + i, parca[i]);
        }
    }
    return true;
}

// Goes down one level per number. A text run, a comment, an index out of range or a value that is
// no number gives null, and so does an empty path: Kap() itself is never returned.
THtmlDugum *TBelgeEsitleyici::OgeBul(const QJsonArray &yol) const
{
    THtmlDugum *el = Kap();
    for (const QJsonValue v : yol) {
        const auto u = CocukBirimleri(el);
        const int k = v.toInt(-1);
        if (k < 0 || k >= u.size() || u[k].Metin || !u[k].Ilk->OgeMi())
            return nullptr;
        el = u[k].Ilk;
    }
    return el == Kap() ? nullptr : el;
}

// Changes the tree alone; marking the document as changed and keeping the history are left to the
// callers.
bool TBelgeEsitleyici::Uygula(const TBirimIslem &i)
{
    switch (i.Tur) {
    case TBirimIslem::Degistir: return DegistirUygula(i.Bas, i.Silinen, i.Html);
    case TBirimIslem::Tasi: return TasiUygula(i.Bas, i.Adet, i.Hedef);
    case TBirimIslem::Ozn: {
        ++FNesil;
        FOzetGecerli = false;
        THtmlDugum *o = OgeBul(i.Yol);
        if (!o)
            return false;
        // An empty "disabled" is set in its valueless form. The operations HaberGizle builds rely
        // on this, as they carry no value.
        if (i.Sil)
            o->OznSil(i.Ad);
        else if (i.Deger.isEmpty() && i.Ad.compare(u"disabled", Qt::CaseInsensitive) == 0)
            o->OznAyarlaDegersiz(i.Ad);
        else
            o->OznAyarla(i.Ad, i.Deger);
        return true;
    }
    }
    return false;
}

bool TBelgeEsitleyici::SayfaDegisti(int bas, int silinen, const QStringList &html, const QJsonArray &imlecOnce,
                                    const QJsonArray &imlecSonra, bool oncekiyle)
{
    const QVector<TBirim> u = Birimler();
    if (bas < 0 || silinen < 0 || bas + silinen > u.size())
        return false;
    // The old html is written out before the change, since it is what the backward operation puts
    // back.
    QStringList eski;
    for (int i = bas; i < bas + silinen; ++i)
        eski.append(BirimYaz(u[i]));
    const bool uydu = DegistirUygula(bas, silinen, html, u);
    FBelge.DegistiAyarla(true);
    const qint64 simdi = FSaat();
    TBirimIslem ileri;
    ileri.Bas = bas;
    ileri.Silinen = silinen;
    ileri.Html = html;
    TBirimIslem geri;
    // The backward operation starts at the same unit and swaps the counts: if two units at 3
    // became one, undoing replaces one unit at 3 by the two old strings.
    geri.Bas = bas;
    geri.Silinen = html.size();
    geri.Html = eski;
    // Joining is possible only while nothing is undone; otherwise the last record in FGeri is not
    // the state this change started from. Yazim is cleared so that later typing does not overwrite
    // the forward operation of a joined step.
    if (oncekiyle && !FGeri.isEmpty() && FIleri.isEmpty()) {
        // Undone in the reverse order of the changes.
        TKayit &son = FGeri.last();
        son.Ileri.append(ileri);
        son.Geri.prepend(geri);
        son.ImlecSonra = imlecSonra;
        son.Yazim = false;
        son.Zaman = simdi;
        return uydu;
    }
    // Typing in one place is one step of the history, until a pause.
    if (!FGeri.isEmpty() && FIleri.isEmpty()) {
        TKayit &son = FGeri.last();
        // The edit must replace exactly the units the last one wrote, less than 1500 ms after it.
        // The forward html is then overwritten while the backward html keeps the oldest text: "a"
        // typed to "ab" and then "abc" is one step from "a" to "abc". Renewing Zaman measures the
        // pause from the latest edit, not from the first.
        if (son.Yazim && simdi - son.Zaman < 1500 && son.Ileri.size() == 1 && son.Ileri[0].Bas == bas
            && son.Ileri[0].Html.size() == silinen) {
            son.Ileri[0].Html = html;
            son.Geri[0].Silinen = html.size();
            son.ImlecSonra = imlecSonra;
            son.Zaman = simdi;
            return uydu;
        }
    }
    TKayit k;
    k.Ileri = {ileri};
    k.Geri = {geri};
    k.ImlecOnce = imlecOnce;
    k.ImlecSonra = imlecSonra;
    k.Yazim = true;
    k.Zaman = simdi;
    KayitEkle(k);
    return uydu;
}

void TBelgeEsitleyici::TumunuAyarla(const QStringList &html)
{
    const QStringList eski = BirimHtmlleri();
    DegistirUygula(0, BirimSayisi(), html);
    // What we missed came with the last edit: it joins that step, so the
    // operator's undo still goes back over it and over every step before.
    if (FGeri.isEmpty()) {
        GecmisTemizle();
        return;
    }
    // The common head and tail are cut off so that the joined operation covers just the
    // difference. From [A, B, C, D] to [A, X, D], p and s are both 1, and two units at 1 are
    // replaced by X. Stopping at en - p keeps head and tail from overlapping: [A, A] to [A] gives
    // p = 1 and s = 0.
    const int en = qMin(eski.size(), html.size());
    int p = 0;
    while (p < en && eski[p] == html[p])
        ++p;
    int s = 0;
    while (s < en - p && eski[eski.size() - 1 - s] == html[html.size() - 1 - s])
        ++s;
    // The redo steps are dropped even when both lists turn out equal.
    FIleri.clear();
    if (p == eski.size() && p == html.size())
        return;
    TBirimIslem ileri;
    ileri.Bas = p;
    ileri.Silinen = eski.size() - p - s;
    ileri.Html = html.mid(p, html.size() - p - s);
    TBirimIslem geri;
    geri.Bas = p;
    geri.Silinen = ileri.Html.size();
    geri.Html = eski.mid(p, eski.size() - p - s);
    TKayit &son = FGeri.last();
    son.Ileri.append(ileri);
    son.Geri.prepend(geri);
    son.Yazim = false;
}

void TBelgeEsitleyici::KayitEkle(TKayit kayit)
{
    // A Zaman of 0 counts as not set.
    if (kayit.Zaman == 0)
        kayit.Zaman = FSaat();
    // Redo steps assume the state before this new change; their indexes would no longer fit.
    FIleri.clear();
    FGeri.append(std::move(kayit));
}

void TBelgeEsitleyici::GecmisTemizle()
{
    FGeri.clear();
    FIleri.clear();
}

QList<TBirimIslem> TBelgeEsitleyici::GeriAl(QJsonArray *imlec)
{
    if (FGeri.isEmpty())
        return {};
    TKayit k = FGeri.takeLast();
    // Geri is already stored in the order of undoing, last change first, so it is applied from the
    // front. The same list is returned for the other copy to replay.
    for (const TBirimIslem &i : k.Geri)
        Uygula(i);
    FBelge.DegistiAyarla(true);
    if (imlec)
        *imlec = k.ImlecOnce;
    const QList<TBirimIslem> sonuc = k.Geri;
    // Once undone, the step is closed: after a redo, new typing starts a record of its own.
    k.Yazim = false;
    FIleri.append(k);
    return sonuc;
}

QList<TBirimIslem> TBelgeEsitleyici::Yinele(QJsonArray *imlec)
{
    if (FIleri.isEmpty())
        return {};
    TKayit k = FIleri.takeLast();
    for (const TBirimIslem &i : k.Ileri)
        Uygula(i);
    FBelge.DegistiAyarla(true);
    if (imlec)
        *imlec = k.ImlecSonra;
    const QList<TBirimIslem> sonuc = k.Ileri;
    // Appended directly, because KayitEkle would clear the redo steps that remain.
    FGeri.append(k);
    return sonuc;
}

// Each range runs from its h1 up to, but not including, the next one. The units p, h1, p, h1, p
// give (1, 3) and (3, 5); what stands before the first h1 belongs to no range.
QVector<QPair<int, int>> TBelgeEsitleyici::HaberAraliklari() const
{
    const QVector<TBirim> u = Birimler();
    QVector<QPair<int, int>> a;
    for (int i = 0; i < u.size(); ++i)
        if (!u[i].Metin && Baslik(u[i].Ilk)) {
            if (!a.isEmpty())
                a.last().second = i;
            a.append({i, int(u.size())});
        }
    return a;
}

QList<TBirimIslem> TBelgeEsitleyici::BasliklariDuzlestir()
{
    // Nested headers are looked for first, so a document that is already flat keeps its history
    // and digests and yields no operation.
    bool ic = false;
    const THtmlDugum *kap = Kap();
    for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(FBelge))
        if (h->Ebeveyn() != kap) {
            ic = true;
            break;
        }
    if (!ic)
        return {};
    const int eskiSayi = BirimSayisi();
    if (!THtmlEditor_Yardimci::BasliklariDuzlestir(FBelge))
        return {};
    ++FNesil;
    FOzetGecerli = false;
    // Flattening renumbers the units, so the recorded steps cannot be applied any more. One
    // operation that replaces all the old units, counted beforehand, brings the other copy into
    // line.
    GecmisTemizle();
    TBirimIslem i;
    i.Bas = 0;
    i.Silinen = eskiSayi;
    i.Html = BirimHtmlleri();
    return {i};
}

QList<TBirimIslem> TBelgeEsitleyici::KodlariDuzelt(bool ogeler, QList<TBirimIslem> *geri)
{
    struct TEski {
        THtmlDugum *oge;
        QString kod;
        bool vardi;
    };
    // The ids are noted before the helper runs, and the operations come from comparing them with
    // those found afterwards. The entries hold node pointers, so this relies on the helper leaving
    // the nodes alive.
    QVector<TEski> once;
    auto topla = [&] {
        if (!ogeler) {
            for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(FBelge))
                once.append({h, h->Ozn(u"id"), h->OznVar(u"id")});
            return;
        }
        for (THtmlDugum *d = FBelge.Kok(); d; d = d->SonrakiSira())
            if (d->OgeMi() && (d->AdEsit(u"h1") || d->AdEsit(u"p")))
                once.append({d, d->Ozn(u"id"), d->OznVar(u"id")});
    };
    topla();
    if (ogeler)
        THtmlEditor_Yardimci::OgeKodlariDuzelt(FBelge);
    else
        THtmlEditor_Yardimci::BaslikKodlariDuzelt(FBelge);
    QList<TBirimIslem> sonuc;
    TYolBulucu bulucu(Kap());
    for (const TEski &e : once) {
        if (e.vardi && e.oge->Ozn(u"id") == e.kod)
            continue;
        TBirimIslem i;
        i.Tur = TBirimIslem::Ozn;
        i.Yol = bulucu.Yol(e.oge);
        i.Ad = QStringLiteral("id");
        i.Deger = e.oge->Ozn(u"id");
        if (i.Yol.isEmpty())
            continue;
        sonuc.append(i);
        // Prepending makes the backward list run in reverse. An element that had no id gets a
        // removal there, not an empty id.
        if (geri) {
            TBirimIslem g = i;
            g.Deger = e.kod;
            g.Sil = !e.vardi;
            geri->prepend(g);
        }
    }
    if (!sonuc.isEmpty())
        NesilArttir();
    return sonuc;
}

// Applies attribute operations and returns those that restore the old state, without adding to the
// history. Each old value is read just before its own operation: for an id going from a to b to c,
// the result sets b and then a, and so ends at the start.
QList<TBirimIslem> TBelgeEsitleyici::OznUygula(const QList<TBirimIslem> &islemler)
{
    QList<TBirimIslem> geri;
    for (const TBirimIslem &i : islemler) {
        const THtmlDugum *o = OgeBul(i.Yol);
        if (!o)
            continue;   // the page finds nothing there either
        TBirimIslem g = i;
        g.Sil = !o->OznVar(i.Ad);
        g.Deger = o->Ozn(i.Ad);
        Uygula(i);
        geri.prepend(g);
    }
    return geri;
}

// kaynak and hedef count stories, not units. The returned list may hold the flattening operation
// even when no move follows, because the tree has then changed already; oldu tells whether the
// move itself was accepted.
QList<TBirimIslem> TBelgeEsitleyici::HaberTasi(int kaynak, int hedef, bool *oldu)
{
    if (oldu)
        *oldu = false;
    QList<TBirimIslem> sonuc = BasliklariDuzlestir();
    // Headers are at body level now, so one pass over the units gives the
    // stories and their ids; the move follows the helper's rule (stories found
    // by trimmed id, the first match) without walking the whole tree again.
    const QVector<TBirim> u = Birimler();
    QVector<int> basliklar;
    QStringList kodlar;
    for (int i = 0; i < u.size(); ++i)
        if (!u[i].Metin && Baslik(u[i].Ilk)) {
            basliklar.append(i);
            kodlar.append(u[i].Ilk->Ozn(u"id").trimmed());
        }
    if (kaynak < 0 || kaynak >= kodlar.size() || hedef < 0)
        return sonuc;
    const QString a = kodlar[kaynak];
    // A hedef past the last story leaves b empty and hs at -1, which sends the story to the end.
    const QString b = hedef < kodlar.size() ? kodlar[hedef] : QString();
    if (a.isEmpty() || a == b)
        return sonuc;
    const int ks = kodlar.indexOf(a);
    int hs = -1;
    for (int i = 0; i < kodlar.size() && !b.isEmpty(); ++i)
        if (i != ks && kodlar[i] == b) {
            hs = i;
            break;
        }
    const int bas = basliklar[ks];
    // A story ends where the next header stands or at the last unit: with headers at 0, 3 and 5
    // among 8 units, the second has 5 - 3 = 2 units and the third 8 - 5 = 3.
    const int adet = (ks + 1 < basliklar.size() ? basliklar[ks + 1] : u.size()) - bas;
    const int hedefBirim = hs >= 0 ? basliklar[hs] : u.size();
    if (!TasiUygula(bas, adet, hedefBirim))
        return sonuc;
    FBelge.DegistiAyarla(true);

    TBirimIslem ileri;
    ileri.Tur = TBirimIslem::Tasi;
    ileri.Bas = bas;
    ileri.Adet = adet;
    ileri.Hedef = hedefBirim;
    TBirimIslem geri = ileri;
    // The way back is counted in the order after the move. Two units taken from 1 to 6 now start
    // at 6 - 2 = 4 and return in front of 1. Two units taken from 5 to 1 start at 1 and return in
    // front of 5 + 2 = 7, since the block itself now stands before its old place.
    if (hedefBirim > bas) {
        geri.Bas = hedefBirim - adet;
        geri.Hedef = bas;
    } else {
        geri.Bas = hedefBirim;
        geri.Hedef = bas + adet;
    }
    TKayit k;
    k.Ileri = {ileri};
    k.Geri = {geri};
    KayitEkle(k);
    sonuc.append(ileri);
    if (oldu)
        *oldu = true;
    return sonuc;
}

QList<TBirimIslem> TBelgeEsitleyici::HaberGizle(const QString &kod, bool gizli, bool *oldu)
{
    if (oldu)
        *oldu = false;
    // Both repairs come first, so the id is looked up among the repaired ones and the header is a
    // direct child of Kap(). Their operations are returned even when no story matches, but they
    // are not part of the undo step.
    QList<TBirimIslem> sonuc = BasliklariDuzlestir();
    sonuc += KodlariDuzelt(true);
    const QString aranan = kod.trimmed();
    THtmlDugum *h = nullptr;
    for (THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(FBelge))
        if (b->Ozn(u"id").trimmed() == aranan) {
            h = b;
            break;
        }
    if (aranan.isEmpty() || !h)
        return sonuc;
    // Notes for the header and each sibling element up to the next h1 whether "disabled" was
    // there, so that only elements whose state really changed become operations.
    QVector<QPair<THtmlDugum *, bool>> once;
    THtmlDugum *n = h;
    do {
        if (n->OgeMi())
            once.append({n, n->OznVar(u"disabled")});
        n = n->Sonraki();
    } while (n && !Baslik(n));
    if (!THtmlEditor_Yardimci::HaberGizliAyarla(FBelge, aranan, gizli))
        return sonuc;
    NesilArttir();
    TYolBulucu bulucu(Kap());
    TKayit k;
    for (const auto &[oge, vardi] : once) {
        if (oge->OznVar(u"disabled") == vardi)
            continue;
        TBirimIslem i;
        i.Tur = TBirimIslem::Ozn;
        i.Yol = bulucu.Yol(oge);
        i.Ad = QStringLiteral("disabled");
        // An attribute that was there and has changed must be gone now, so the forward operation
        // removes it and the backward one sets it again.
        i.Sil = vardi;
        TBirimIslem g = i;
        g.Sil = !vardi;
        k.Ileri.append(i);
        k.Geri.prepend(g);
    }
    sonuc += k.Ileri;
    KayitEkle(k);
    if (oldu)
        *oldu = true;
    return sonuc;
}

// The last number of the path is a position and the ones before it lead down through the units. In
// a text run it is a character offset over the whole run, elsewhere a unit index.
THtmlKonum TBelgeEsitleyici::YolKonum(const QJsonArray &yol) const
{
    THtmlDugum *el = Kap();
    if (!el || yol.isEmpty())
        return {el, 0};
    for (int i = 0; i < yol.size() - 1; ++i) {
        const auto u = CocukBirimleri(el);
        const int k = yol[i].toInt(-1);
        if (k < 0 || k >= u.size())
            return {};
        if (u[k].Metin) {
            int o = yol.last().toInt();
            for (THtmlDugum *d : Dugumleri(u[k])) {
                if (!d->MetinMi())
                    continue;
                // With the nodes "abc" and "de", offset 4 becomes offset 1 in the second node.
                // Offset 3 stays at the end of the first, and an offset past the run is set to the
                // end of its last node.
                if (o <= d->Metin().size())
                    return {d, o};
                o -= d->Metin().size();
            }
            return {u[k].Son, int(u[k].Son->Metin().size())};
        }
        el = u[k].Ilk;
    }
    const auto u = CocukBirimleri(el);
    const int k = yol.last().toInt();
    if (k >= u.size())
        return {el, el->CocukSayisi()};
    // A unit index is not a child index, since each text node of a run is a child of its own:
    // after "a" and "b", the p that is unit 1 is child 2.
    int sira = 0;
    for (THtmlDugum *c = el->IlkCocuk(); c && c != u[k].Ilk; c = c->Sonraki())
        ++sira;
    return {el, sira};
}

QJsonArray TBelgeEsitleyici::KonumYol(const THtmlKonum &k) const
{
    if (!k.Dugum)
        return {};
    QJsonArray yol;
    const THtmlDugum *ust = nullptr;
    // The reverse of YolKonum: the lengths of the run's earlier nodes are added, so offset 1 in
    // "de" after "abc" is stored as 4. An empty text node that belongs to no unit has no path.
    if (k.Dugum->MetinMi()) {
        ust = k.Dugum->Ebeveyn();
        const auto u = CocukBirimleri(ust);
        for (int i = 0; i < u.size() && yol.isEmpty(); ++i) {
            if (!u[i].Metin)
                continue;
            int onceki = 0;
            for (THtmlDugum *d : Dugumleri(u[i])) {
                if (d == k.Dugum) {
                    yol = {i, onceki + k.Ofset};
                    break;
                }
                if (d->MetinMi())
                    onceki += d->Metin().size();
            }
        }
        if (yol.isEmpty())
            return {};
    } else {
        ust = k.Dugum;
        int birim = 0, i = 0;
        // metinde stays set across neighbouring text nodes, so a run is counted once; an element
        // or a comment ends it.
        bool metinde = false;
        for (THtmlDugum *c = ust->IlkCocuk(); c && i < k.Ofset; c = c->Sonraki(), ++i) {
            if (c->MetinMi()) {
                if (!c->Metin().isEmpty() && !metinde) {
                    ++birim;
                    metinde = true;
                }
            } else if (c->OgeMi() || c->Tur() == THtmlDugumTur::Yorum) {
                ++birim;
                metinde = false;
            }
        }
        yol = {birim};
    }
    // Tested before the path is looked up, because Yol gives an empty path for Kap() as well as
    // for a node outside it.
    if (ust == Kap())
        return yol;
    TYolBulucu bulucu(Kap());
    const QJsonArray ustYol = bulucu.Yol(ust);
    if (ustYol.isEmpty())
        return {};
    QJsonArray tum = ustYol;
    for (const QJsonValue v : yol)
        tum.append(v);
    return tum;
}

QJsonArray TBelgeEsitleyici::OgeYol(const THtmlDugum *oge) const { return TYolBulucu(Kap()).Yol(oge); }
