/*
 * Works on the node tree of a script document: it finds, inserts, moves, hides and removes nodes,
 * cleans style attributes, writes the tree as XML and searches its text. No state is kept between
 * calls apart from constant lists, so the document passed in is all that the functions share. A
 * story is no object of its own but a run of siblings, and moving or hiding one therefore first
 * lifts nested headers to body level. Text search lays the text nodes out in one string and uses
 * their recorded positions to turn a match back into node and offset.
 */
#include "Yardimci/HtmlEditorYardimci.h"

#include "Yardimci/Corvane/GenelYardimci.h"

#include <QSet>

namespace {

bool Baslik(const THtmlDugum *d) { return d && d->AdEsit(u"h1"); }
// Accepts null, so a loop can test the result of Sonraki() or IlkCocuk() without a check of its
// own.
bool Imlec(const THtmlDugum *d) { return d && d->AdEsit(u"promptercursor"); }

// The place as (parent, the node to insert before); a text node is split when needed.
void KonumCoz(THtmlBelge &belge, THtmlKonum konum, THtmlDugum *&ust, THtmlDugum *&ref)
{
    THtmlDugum *d = konum.Dugum;
    // Without a node the place is the start of the story container, before its first child.
    if (!d) {
        ust = belge.HikayeKabi();
        ref = ust->IlkCocuk();
        return;
    }
    if (d->MetinMi() && d->Ebeveyn()) {
        const int n = int(d->Metin().size());
        const int o = std::clamp(konum.Ofset, 0, n);
        ust = d->Ebeveyn();
        // At either end of the text nothing is split, so no empty text node is left behind. A null
        // `ref` means "append to `ust`".
        if (o == 0) {
            ref = d;
        } else if (o >= n) {
            ref = d->Sonraki();
        } else {
            // Offset 2 in "abcdef" leaves "ab" in the old node and puts "cdef" in a new one right
            // after it, which becomes `ref`. The tail is taken before the old node is shortened,
            // and both halves keep the same Ham value.
            THtmlDugum *kuyruk = belge.MetinOlustur(d->Metin().mid(o));
            kuyruk->HamAyarla(d->Ham());
            d->MetinAyarla(d->Metin().left(o));
            ust->ArdinaEkle(kuyruk, d);
            ref = kuyruk;
        }
        return;
    }
    if (!d->OgeMi() && d->Tur() != THtmlDugumTur::Belge) {   // comment: before it
        // A node without a parent marks no place in the tree, so the insertion falls back to the
        // end of the story container.
        ust = d->Ebeveyn() ? d->Ebeveyn() : belge.HikayeKabi();
        ref = d->Ebeveyn() ? d : nullptr;
        return;
    }
    ust = d;
    ref = d->IlkCocuk();
    // An offset beyond the last child runs `ref` to null, which appends; a zero or negative one
    // stays at the first child.
    for (int i = 0; ref && i < konum.Ofset; ++i)
        ref = ref->Sonraki();
}

void KonumaEkle(THtmlDugum *ust, THtmlDugum *ref, THtmlDugum *yeni)
{
    // The parent is asked from `ref` and not taken from `ust`: PrompterImlecEkle unwraps old
    // markers between finding the place and using it, and `ref` may have moved up to another
    // parent by then.
    if (ref)
        ref->Ebeveyn()->OnuneEkle(yeni, ref);
    else
        ust->CocukEkle(yeni);
}

bool BlokOge(const THtmlDugum *d)
{
    static const QSet<QString> bloklar = {"p",    "div",  "h1",         "h2",  "h3",      "h4",      "h5",     "h6",
                                          "li",   "td",   "th",         "tr",  "table",   "ul",      "ol",     "dl",
                                          "dt",   "dd",   "blockquote", "pre", "section", "article", "header", "footer",
                                          "body", "html", "br",         "hr",  "caption"};
    if (!d->OgeMi())
        return false;
    // The name is tried as written first; a lower-case copy is made just for names that miss.
    if (bloklar.contains(d->Ad()))
        return true;
    return bloklar.contains(d->Ad().toLower());
}

const THtmlDugum *BlokAtasi(const THtmlDugum *d)
{
    // Text with no block above it gives nullptr. ZincirOlustur compares these results as pointers,
    // so two such runs count as lying in the same block.
    for (const THtmlDugum *a = d->Ebeveyn(); a; a = a->Ebeveyn())
        if (BlokOge(a))
            return a;
    return nullptr;
}

bool AranmazOge(const THtmlDugum *d)
{
    return d->AdEsit(u"head") || d->AdEsit(u"script") || d->AdEsit(u"style") || d->AdEsit(u"title");
}

// Id repair over the given elements with one seen list.
void KodlariDuzelt(THtmlBelge &belge, const QList<THtmlDugum *> &ogeler)
{
    QSet<QString> gorulen;
    bool yazildi = false;
    for (THtmlDugum *o : ogeler) {
        const QString kod = o->Ozn(u"id").trimmed();
        const QString anahtar = kod.toCaseFolded();
        // An id stays if it has at least 4 characters once trimmed and no earlier element holds
        // it, letter case ignored. With "AB12", "ab12" and "x1" in that order, the first is kept
        // and the other two get fresh codes.
        if (kod.size() >= 4 && !gorulen.contains(anahtar)) {
            gorulen.insert(anahtar);   // kept as written, blanks and all
            continue;
        }
        QString yeni;
        do {
            yeni = THtmlEditor_Yardimci::YeniKod();
        } while (gorulen.contains(yeni));
        o->OznAyarla(QStringLiteral("id"), yeni);
        gorulen.insert(yeni);
        yazildi = true;
    }
    if (yazildi && !belge.Degisti())
        belge.DegistiAyarla(true);
}

// --- XML text ---

bool XmlAdKarakteri(QChar c)
{
    const char16_t u = c.unicode();
    // Beyond ASCII, letters, digits and combining marks pass. Half of a surrogate pair is none of
    // these, so XmlAd turns such a character into two underscores.
    if (u >= 0x80)
        return c.isLetterOrNumber() || c.isMark();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
           || u == '_' || u == ':';
}

QString XmlAd(const QString &ad)
{
    QString s;
    s.reserve(ad.size() + 1);
    // An XML name may not start with a digit, a dot or a hyphen, so an underscore goes in front
    // unless the name starts with an ASCII letter or an underscore: "1a" gives "_1a", and an empty
    // name gives "_". Unfit characters inside are replaced one by one, "a b" becoming "a_b".
    const QChar ilk = ad.isEmpty() ? QChar() : ad[0];
    const char16_t u = ilk.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_'))
        s += u'_';
    for (QChar c : ad)
        s += XmlAdKarakteri(c) ? c : QChar(u'_');
    return s;
}

bool XmlGecerli(char16_t u) { return u >= 0x20 || u == 0x9 || u == 0xA || u == 0xD; }

void XmlMetinEkle(QStringView m, QString &s, bool deger)
{
    // Control characters that XML 1.0 cannot hold even as references are dropped, not replaced.
    // The quote is escaped just for attribute values, which XmlAcilis writes between double
    // quotes.
    for (QChar c : m) {
        const char16_t u = c.unicode();
        if (u == u'&')
            s += u"&amp;";
        else if (u == u'<')
            s += u"&lt;";
        else if (u == u'>')
            s += u"&gt;";
        else if (deger && u == u'"')
            s += u"&quot;";
        else if (u == 0xFFFE || u == 0xFFFF || !XmlGecerli(u))
            continue;
        else
            s += c;
    }
}

void XmlAcilis(const THtmlDugum *d, QString &s)
{
    // Text and comments are written whole here; an element gets its opening tag and is finished by
    // XmlKapanis.
    switch (d->Tur()) {
    case THtmlDugumTur::Metin: XmlMetinEkle(d->Metin(), s, false); return;
    case THtmlDugumTur::Yorum: {
        QString ic = d->Metin();
        ic.replace(QStringLiteral("--"), QStringLiteral("- -"));
        if (ic.endsWith(u'-'))
            ic += u' ';
        s += u"<!--";
        XmlMetinEkle(ic, s, false);
        s += u"-->";
        return;
    }
    case THtmlDugumTur::Bildirim:
    case THtmlDugumTur::Belge: return;
    case THtmlDugumTur::Oge: break;
    }
    s += u'<';
    s += XmlAd(d->Ad());
    // Holds the names after XmlAd, since two different names can become one: "x@" and "x#" both
    // give "x_". The first one wins.
    QSet<QString> yazilan;
    for (const THtmlOznitelik &o : d->Oznitelikler()) {
        const QString ad = XmlAd(o.Ad);
        if (yazilan.contains(ad))
            continue;   // a repeated name would make the XML invalid
        yazilan.insert(ad);
        s += u' ';
        s += ad;
        s += u"=\"";
        XmlMetinEkle(o.Deger, s, true);
        s += u'"';
    }
    // A childless element closes itself here. XmlKapanis makes the same CocukVar() test, and the
    // two must agree or tags would go unmatched.
    s += d->CocukVar() ? QStringView(u">") : QStringView(u"/>");
}

void XmlKapanis(const THtmlDugum *d, QString &s)
{
    if (!d->OgeMi() || !d->CocukVar())
        return;
    s += u"</";
    s += XmlAd(d->Ad());
    s += u'>';
}

void XmlYaz(const THtmlDugum *bas, QString &s)
{
    // Walks the tree without recursion, so deep nesting does not use up the call stack. For a p
    // holding "a" and a b with "c": open p, write "a", step to b, open it, write "c", then climb,
    // closing b and p. The climb stops at `bas`, so its siblings are not written.
    const THtmlDugum *d = bas;
    for (;;) {
        XmlAcilis(d, s);
        if (d->IlkCocuk()) {
            d = d->IlkCocuk();
            continue;
        }
        if (d != bas)
            XmlKapanis(d, s);
        while (d != bas && !d->Sonraki()) {
            d = d->Ebeveyn();
            XmlKapanis(d, s);
        }
        if (d == bas)
            break;
        d = d->Sonraki();
    }
}

// --- Style clean-up ---

QString StilTemizle(const QString &stil, const QStringList &silinecek, const QStringList *baslikIci)
{
    // Each declaration is judged by the trimmed name before its first colon, which must match a
    // list entry exactly. Dropping "color" from "color:red; width:5px" gives "width:5px".
    const QStringList bildirimler = stil.split(u';');
    QStringList kalan;
    bool dustu = false;
    for (const QString &b : bildirimler) {
        const qsizetype ik = b.indexOf(u':');
        const QString ad = (ik < 0 ? b : b.left(ik)).trimmed();
        if (silinecek.contains(ad) || (baslikIci && baslikIci->contains(ad))) {
            dustu = true;
            continue;
        }
        const QString t = b.trimmed();
        if (!t.isEmpty())
            kalan << t;
    }
    // With nothing dropped the text goes back untouched, spacing included, so
    // IceAktarimStilTemizle can tell by a plain comparison whether the attribute needs writing.
    if (!dustu)
        return stil;
    return kalan.join(u';');
}

}   // namespace

// ---------------------------------------------------------------------------------------

const QStringList &THtmlEditor_Yardimci::YerelSilinecekler()
{
    static const QStringList l = {"aria-hidden", "data-link", "white-space"};
    return l;
}

const QStringList &THtmlEditor_Yardimci::IthalSilinecekler()
{
    // Contains the three names of the local list as well, so the clean-up needs just one of the
    // two lists.
    static const QStringList l = {"aria-hidden", "data-link",   "white-space", "font-size", "color",
                                  "class",       "margin-left", "text-indent", "text-align"};
    return l;
}

const QStringList &THtmlEditor_Yardimci::BaslikIciSilinecekler()
{
    // Applied on top of the chosen list for elements in a header. It makes a difference for local
    // files, as the import list has font-size already.
    static const QStringList l = {"font-size"};
    return l;
}

QList<THtmlDugum *> THtmlEditor_Yardimci::EtiketOgeleriGetir(const THtmlBelge &belge, QStringView etiket)
{
    QList<THtmlDugum *> l;
    const THtmlDugum *kok = belge.Kok();
    THtmlDugum *d = kok->IlkCocuk();
    while (d) {
        if (d->AdEsit(etiket)) {
            l << d;
            // Jumps over the contents of a match, so an h1 inside an h1 is not reported.
            // HaberSiraTasi's story indexes count headers in this way.
            d = d->SonrakiSiraAtla(kok);
        } else {
            d = d->SonrakiSira(kok);
        }
    }
    return l;
}

QList<THtmlDugum *> THtmlEditor_Yardimci::BasliklariGetir(const THtmlBelge &belge)
{
    return EtiketOgeleriGetir(belge, u"h1");
}

QStringList THtmlEditor_Yardimci::BaslikKodlariGetir(const THtmlBelge &belge)
{
    QStringList l;
    for (const THtmlDugum *b : BasliklariGetir(belge))
        l << b->Ozn(u"id");
    return l;
}

bool THtmlEditor_Yardimci::BaslikIcindeMi(const THtmlDugum *dugum)
{
    // The node itself counts, so a header is "in a header" too.
    for (const THtmlDugum *a = dugum; a; a = a->Ebeveyn())
        if (Baslik(a))
            return true;
    return false;
}

THtmlDugum *THtmlEditor_Yardimci::UstEtiketBul(const THtmlDugum *imlec, QStringView etiket)
{
    // The tag is compared letter for letter here, unlike the AdEsit tests elsewhere, so "P" does
    // not find "p".
    for (const THtmlDugum *a = imlec; a; a = a->Ebeveyn())
        if (a->OgeMi() && a->Ad() == etiket)
            return const_cast<THtmlDugum *>(a);
    return nullptr;
}

bool THtmlEditor_Yardimci::BookmarkMi(const THtmlDugum *dugum)
{
    return dugum && dugum->AdEsit(u"span") && dugum->SinifVar(u"bookmark");
}

THtmlDugum *THtmlEditor_Yardimci::ImlectekiBookmark(const THtmlDugum *imlec)
{
    const THtmlDugum *d = imlec;
    // Climbs just past text and comments to the first element. With the caret in a b inside a
    // bookmark, that b is the answer and no bookmark is found.
    while (d && !d->OgeMi())
        d = d->Ebeveyn();
    return BookmarkMi(d) ? const_cast<THtmlDugum *>(d) : nullptr;
}

bool THtmlEditor_Yardimci::BookmarkSil(THtmlBelge &belge, const THtmlDugum *imlec)
{
    THtmlDugum *b = ImlectekiBookmark(imlec);
    if (!b)
        return false;
    // Takes the span out together with whatever it holds; its contents do not stay in the text.
    b->Ayir();
    belge.DegistiAyarla(true);
    return true;
}

THtmlDugum *THtmlEditor_Yardimci::BookmarkKoy(THtmlBelge &belge, THtmlKonum konum)
{
    THtmlDugum *ust = nullptr, *ref = nullptr;
    KonumCoz(belge, konum, ust, ref);
    THtmlDugum *b = belge.OgeOlustur(QStringLiteral("span"));
    b->OznAyarla(QStringLiteral("class"), QStringLiteral("bookmark type-bookmark"));
    // Makes an HTML editor treat the span as one fixed piece that cannot be typed into.
    b->OznAyarla(QStringLiteral("contenteditable"), QStringLiteral("false"));
    KonumaEkle(ust, ref, b);
    belge.DegistiAyarla(true);
    return b;
}

THtmlDugum *THtmlEditor_Yardimci::BookmarkDurakBul(const THtmlBelge &belge, const THtmlDugum *bas, bool ileri,
                                                   bool paragrafli)
{
    const THtmlDugum *kok = belge.Kok();
    auto durak = [paragrafli](const THtmlDugum *d) {
        if (!d->OgeMi())
            return false;
        if (BookmarkMi(d))
            return true;
        if (!paragrafli)
            return false;
        for (const char16_t *a : {u"p", u"br", u"h2", u"h3", u"h4", u"h5", u"h6"})
            if (d->AdEsit(a))
                return true;
        return false;
    };
    const THtmlDugum *d = bas ? bas : kok;
    for (;;) {
        // Steps before testing, so `bas` itself is not a candidate, and passing the last stop back
        // in leads on to the next one.
        d = ileri ? d->SonrakiSira(kok) : d->OncekiSira(kok);
        if (!d || d == kok)
            return nullptr;
        if (durak(d))
            return const_cast<THtmlDugum *>(d);
    }
}

int THtmlEditor_Yardimci::BookmarklariTemizle(THtmlBelge &belge)
{
    // Bookmarks inside bookmarks count as well, as each would be removed on its own.
    QList<THtmlDugum *> silinecek;
    const THtmlDugum *kok = belge.Kok();
    for (THtmlDugum *d = kok->IlkCocuk(); d; d = d->SonrakiSira(kok))
        if (BookmarkMi(d))
            silinecek << d;
    // Detached in a second pass: the walk above finds its next node from the current one and would
    // lose its way if that had left the tree.
    for (THtmlDugum *d : silinecek)
        d->Ayir();
    if (!silinecek.isEmpty())
        belge.DegistiAyarla(true);
    return int(silinecek.size());
}

QString THtmlEditor_Yardimci::YeniKod() { return Corvane::RastgeleMetin(12, true, false, true, false); }

void THtmlEditor_Yardimci::BaslikKodlariDuzelt(THtmlBelge &belge, const QList<THtmlDugum *> *basliklar)
{
    if (basliklar)
        KodlariDuzelt(belge, *basliklar);
    else
        KodlariDuzelt(belge, BasliklariGetir(belge));
}

void THtmlEditor_Yardimci::OgeKodlariDuzelt(THtmlBelge &belge)
{
    // Headers and paragraphs share one list, so a paragraph repeating a header's id is caught too,
    // the earlier of the two in the document keeping it. Unlike BasliklariGetir, this walk also
    // looks inside matches.
    QList<THtmlDugum *> l;
    const THtmlDugum *kok = belge.Kok();
    for (THtmlDugum *d = kok->IlkCocuk(); d; d = d->SonrakiSira(kok))
        if (d->AdEsit(u"h1") || d->AdEsit(u"p"))
            l << d;
    KodlariDuzelt(belge, l);
}

THtmlDugum *THtmlEditor_Yardimci::PrompterImlecEkle(THtmlBelge &belge, THtmlKonum konum)
{
    THtmlDugum *ust = nullptr, *ref = nullptr;
    KonumCoz(belge, konum, ust, ref);
    // The old markers go before the new one is placed: find where that place will be then.
    for (;;) {
        // A marker cannot serve as `ref`, since it is about to be unwrapped. Its first child will
        // take its place or, if it is empty, its next sibling.
        while (Imlec(ref))
            ref = ref->IlkCocuk() ? ref->IlkCocuk() : ref->Sonraki();
        // The place is at the end inside a marker, so it moves to just behind that marker. With
        // the caret after "abc" in a marker followed by "def", the new marker lands between "abc"
        // and "def".
        if (!ref && Imlec(ust)) {
            ref = ust->Sonraki();
            ust = ust->Ebeveyn();
            continue;
        }
        break;
    }
    PrompterImlecTemizle(belge);
    THtmlDugum *m = belge.OgeOlustur(QStringLiteral("promptercursor"));
    m->KendiKapaliAyarla(true);
    KonumaEkle(ust, ref, m);
    return m;
}

int THtmlEditor_Yardimci::PrompterImlecTemizle(THtmlBelge &belge)
{
    const QList<THtmlDugum *> l = EtiketOgeleriGetir(belge, u"promptercursor");
    // Markers inside markers are found after their outer one is unwrapped.
    int n = 0;
    for (THtmlDugum *m : l) {
        // Inner markers are gathered while `m` still encloses them, as `m` is the limit of this
        // walk. They count too: a marker holding another one adds 2 to the result.
        QList<THtmlDugum *> ic;
        for (THtmlDugum *d = m->IlkCocuk(); d; d = d->SonrakiSira(m))
            if (Imlec(d))
                ic << d;
        m->Coz();
        ++n;
        for (THtmlDugum *i : ic) {
            i->Coz();
            ++n;
        }
    }
    return n;
}

QString THtmlEditor_Yardimci::BelgeXmlMetni(const THtmlBelge &belge)
{
    const THtmlDugum *kok = belge.Kok();
    int ogeSayisi = 0;
    bool baskaMetin = false;
    // Blank text between top-level elements, such as line breaks, does not count as content.
    for (const THtmlDugum *c = kok->IlkCocuk(); c; c = c->Sonraki()) {
        if (c->OgeMi())
            ++ogeSayisi;
        else if (c->MetinMi() && !c->Metin().trimmed().isEmpty())
            baskaMetin = true;
    }
    QString s;
    // A single element without loose text beside it can be the XML root itself; top-level comments
    // and declarations are then left out. An h1 followed by a p makes two elements and takes the
    // wrapped way below, and so does an empty document, which gives an empty body.
    if (ogeSayisi == 1 && !baskaMetin) {
        const THtmlDugum *bas = kok->IlkOgeCocuk();
        // When a body starts with another body, the inner one becomes the root.
        if (bas->AdEsit(u"body") && bas->IlkCocuk() && bas->IlkCocuk()->AdEsit(u"body"))
            bas = bas->IlkCocuk();
        XmlYaz(bas, s);
        return s;
    }
    // A fragment: one root is needed for XML.
    s += u"<body>";
    for (const THtmlDugum *c = kok->IlkCocuk(); c; c = c->Sonraki())
        XmlYaz(c, s);
    s += u"</body>";
    return s;
}

bool THtmlEditor_Yardimci::IcBasliklariCikar(THtmlBelge &belge)
{
    // A header counts as nested while its parent is an element other than body or html.
    auto ic = [](const THtmlDugum *h) {
        const THtmlDugum *p = h->Ebeveyn();
        return p && p->OgeMi() && !p->AdEsit(u"body") && !p->AdEsit(u"html");
    };
    bool degisti = false;
    const THtmlDugum *kok = belge.Kok();
    THtmlDugum *d = kok->IlkCocuk();
    while (d) {
        if (!Baslik(d)) {
            d = d->SonrakiSira(kok);
            continue;
        }
        THtmlDugum *h = d;
        // Each pass lifts the header one level by splitting its parent around it. A div holding x,
        // h1(T), y becomes div(x), h1(div(T)), div(y), and the loop repeats while the new parent
        // still is an inner element.
        while (ic(h)) {
            THtmlDugum *p = h->Ebeveyn();
            THtmlDugum *g = p->Ebeveyn();
            // The title keeps the formatting of the element that enclosed it.
            THtmlDugum *c = belge.Kopyala(p, false);
            // Adding a child to `c` takes it away from `h`, and that is what ends this loop; the
            // one filling `p2` works the same way.
            while (h->IlkCocuk())
                c->CocukEkle(h->IlkCocuk());
            h->CocukEkle(c);
            // What followed the header goes into a second copy of the parent. The outer walk
            // continues there, so another h1 from the same parent is lifted in its turn.
            if (h->Sonraki()) {
                THtmlDugum *p2 = belge.Kopyala(p, false);
                g->ArdinaEkle(p2, p);
                while (h->Sonraki())
                    p2->CocukEkle(h->Sonraki());
            }
            // `p2` already stands right after `p`, so putting the header after `p` as well places
            // it between the two halves.
            g->ArdinaEkle(h, p);
            // A parent that held nothing but the header is empty now: b(h1(T)) ends as h1(b(T))
            // alone.
            if (!p->CocukVar())
                p->Ayir();
            degisti = true;
        }
        // Never inside a header: an h1 in an h1 is no header of its own.
        d = h->SonrakiSiraAtla(kok);
    }
    return degisti;
}

bool THtmlEditor_Yardimci::BasliklariDuzlestir(THtmlBelge &belge)
{
    const bool d = IcBasliklariCikar(belge);
    if (d)
        belge.DegistiAyarla(true);
    return d;
}

bool THtmlEditor_Yardimci::HaberSiraTasi(THtmlBelge &belge, int kaynak, int hedef)
{
    // Indexes become ids before flattening, and the headers are looked up again afterwards among
    // the container's own children.
    const QStringList kodlar = BaslikKodlariGetir(belge);
    if (kaynak < 0 || kaynak >= kodlar.size())
        return false;
    const QString a = kodlar[kaynak].trimmed();
    // A target outside the list leaves `b` empty and so `hb` null, which sends the story to the
    // end. Of stories A, B, C, moving 2 before 0 gives C, A, B, and moving 0 before 2 gives B, A,
    // C.
    const QString b = hedef >= 0 && hedef < kodlar.size() ? kodlar[hedef].trimmed() : QString();
    if (a.isEmpty() || a == b)
        return false;
    BasliklariDuzlestir(belge);
    THtmlDugum *kap = belge.HikayeKabi();
    THtmlDugum *kb = nullptr, *hb = nullptr;
    for (THtmlDugum *c = kap->IlkCocuk(); c; c = c->Sonraki()) {
        if (!Baslik(c))
            continue;
        // Compared trimmed: an id kept with blanks around it must still be found.
        const QString kod = c->Ozn(u"id").trimmed();
        if (!kb && kod == a)
            kb = c;
        else if (!hb && !b.isEmpty() && kod == b)
            hb = c;
        if (kb && (hb || b.isEmpty()))
            break;
    }
    if (!kb)
        return false;
    THtmlDugum *n = kb;
    do {
        // Read before the move, because afterwards Sonraki() would give the neighbour at the new
        // place.
        THtmlDugum *sonraki = n->Sonraki();
        kap->OnuneEkle(n, hb);
        n = sonraki;
    } while (n && !Baslik(n));
    belge.DegistiAyarla(true);
    return true;
}

bool THtmlEditor_Yardimci::HaberGizliAyarla(THtmlBelge &belge, const QString &kod, bool gizli)
{
    BasliklariDuzlestir(belge);
    // Ids are repaired before the search, so an id two headers shared now belongs to the first
    // alone. Flattening and repair have happened even when the result is false, which speaks for
    // the `disabled` attribute only.
    OgeKodlariDuzelt(belge);
    const QString aranan = kod.trimmed();
    if (aranan.isEmpty())
        return false;
    THtmlDugum *h = nullptr;
    for (THtmlDugum *b : BasliklariGetir(belge))
        if (b->Ozn(u"id").trimmed() == aranan) {
            h = b;
            break;
        }
    if (!h)
        return false;
    bool degisti = false;
    THtmlDugum *n = h;
    do {
        // Every element of the story gets the mark, not just the header. Loose text cannot carry
        // an attribute and is passed over.
        if (n->OgeMi()) {
            const bool var = n->OznVar(u"disabled");
            if (gizli && !var) {
                n->OznAyarlaDegersiz(QStringLiteral("disabled"));
                degisti = true;
            } else if (!gizli && var) {
                n->OznSil(u"disabled");
                degisti = true;
            }
        }
        n = n->Sonraki();
    } while (n && !Baslik(n));
    if (degisti && !belge.Degisti())
        belge.DegistiAyarla(true);
    return degisti;
}

int THtmlEditor_Yardimci::GizliHaberleriKaldir(THtmlBelge &belge)
{
    int haber = 0;
    THtmlDugum *kap = belge.HikayeKabi();
    for (THtmlDugum *c = kap->IlkCocuk(); c;) {
        if (!Baslik(c) || !c->OznVar(u"disabled")) {
            c = c->Sonraki();
            continue;
        }
        ++haber;
        // Takes out the header and all siblings up to the next one, loose text included. `c` then
        // stands on that next header, which the outer loop tests in turn, so hidden stories in a
        // row all go.
        do {
            THtmlDugum *s = c->Sonraki();
            c->Ayir();
            c = s;
        } while (c && !Baslik(c));
    }
    // Second pass, over the whole tree, for disabled elements outside hidden stories. The contents
    // of a match are skipped since they leave with it, and these elements are not in the returned
    // count.
    QList<THtmlDugum *> kalan;
    const THtmlDugum *kok = belge.Kok();
    for (THtmlDugum *d = kok->IlkCocuk(); d;) {
        if (d->OgeMi() && d->OznVar(u"disabled")) {
            kalan << d;
            d = d->SonrakiSiraAtla(kok);
        } else {
            d = d->SonrakiSira(kok);
        }
    }
    for (THtmlDugum *d : kalan)
        d->Ayir();
    return haber;
}

bool THtmlEditor_Yardimci::IceAktarimStilTemizle(THtmlBelge &belge, bool ithal)
{
    const QStringList &sil = ithal ? IthalSilinecekler() : YerelSilinecekler();
    bool degisti = false;
    const THtmlDugum *kok = belge.Kok();
    for (THtmlDugum *d = kok->IlkCocuk(); d; d = d->SonrakiSira(kok)) {
        if (!d->OgeMi() || !d->OznVar(u"style"))
            continue;
        const QString eski = d->Ozn(u"style");
        const QString yeni = StilTemizle(eski, sil, BaslikIcindeMi(d) ? &BaslikIciSilinecekler() : nullptr);
        if (yeni == eski)
            continue;
        // The attribute goes altogether when no declaration is left, instead of staying as an
        // empty one.
        if (yeni.isEmpty())
            d->OznSil(u"style");
        else
            d->OznAyarla(QStringLiteral("style"), yeni);
        degisti = true;
    }
    return degisti;
}

QString THtmlEditor_Yardimci::Katla(const QString &metin)
{
    QString s = metin;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        // A surrogate pair is folded as one character, and the result is written back only if it
        // needs two units again; otherwise the pair stays as it was.
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            const char32_t k = QChar::surrogateToUcs4(c, s[i + 1]);
            const char32_t l = QChar::toLower(k);
            if (QChar::requiresSurrogates(l)) {
                s[i] = QChar(QChar::highSurrogate(l));
                s[i + 1] = QChar(QChar::lowSurrogate(l));
            }
            ++i;
            continue;
        }
        if (c.isSurrogate())
            continue;
        char32_t l = QChar::toLower(char32_t(c.unicode()));
        // QString::toLower on the whole text would turn the 8 units of "İSTANBUL" into 9 and shift
        // each offset after the first letter.
        if (l == c.unicode() && c.isUpper()) {
            // Only a longer lower case exists ("İ" -> "i" + dot above): keep its first letter.
            const QString uzun = QString(c).toLower();
            if (!uzun.isEmpty() && !uzun[0].isSurrogate())
                l = uzun[0].unicode();
        }
        if (!QChar::requiresSurrogates(l))
            s[i] = QChar(char16_t(l));
    }
    return s;
}

QList<TZincirOge> THtmlEditor_Yardimci::ZincirOlustur(const THtmlBelge &belge, bool harfDuyarli)
{
    QList<TZincirOge> l;
    const THtmlDugum *kok = belge.Kok();
    const THtmlDugum *oncekiBlok = nullptr;
    bool kesinti = false;
    // Next free position, counted from 1.
    int konum = 1;
    for (THtmlDugum *d = kok->IlkCocuk(); d;) {
        if (d->OgeMi()) {
            if (AranmazOge(d)) {
                d = d->SonrakiSiraAtla(kok);
                continue;
            }
            // A line break does not change the enclosing block of the text after it, so it is
            // remembered until the next text run and forces a gap there.
            if (d->AdEsit(u"br") || d->AdEsit(u"hr"))
                kesinti = true;
        } else if (d->MetinMi() && !d->Metin().isEmpty()) {
            // Paragraphs "ab" and "cd" standing directly side by side get positions 1-2 and 4-5,
            // with 3 as the gap. Text split by inline tags in one block gets no gap, so a word
            // that is partly bold is still found.
            const THtmlDugum *blok = BlokAtasi(d);
            // A match must not run from one paragraph into the next: leave a gap between blocks.
            if (!l.isEmpty() && (kesinti || blok != oncekiBlok))
                ++konum;
            kesinti = false;
            oncekiBlok = blok;
            TZincirOge o;
            o.Oge = d;
            o.Metin = harfDuyarli ? d->Metin() : Katla(d->Metin());
            o.GlobalBas = konum;
            o.GlobalSon = konum + int(o.Metin.size()) - 1;
            konum = o.GlobalSon + 1;
            l << o;
        }
        d = d->SonrakiSira(kok);
    }
    return l;
}

TBulSonuc THtmlEditor_Yardimci::MetinBul(const THtmlBelge &belge, const QString &metin, bool geri, bool harfDuyarli,
                                         THtmlKonum imlec)
{
    // Checked before the table is built, which saves walking the document for a search that cannot
    // match.
    if (metin.isEmpty() || metin.contains(QChar(0)))
        return {};
    return MetinBul(BulTabloOlustur(belge, harfDuyarli), metin, geri, imlec);
}

TBulTablo THtmlEditor_Yardimci::BulTabloOlustur(const THtmlBelge &belge, bool harfDuyarli)
{
    TBulTablo t;
    t.HarfDuyarli = harfDuyarli;
    t.Zincir = ZincirOlustur(belge, harfDuyarli);
    if (t.Zincir.isEmpty())
        return t;
    // Gaps between blocks hold a character no search text has.
    t.Samanlik = QString(t.Zincir.last().GlobalSon, QChar(0));
    // GlobalBas counts from 1 and the string from 0. The runs at 1-2 and 4-5 give "ab", U+0000,
    // "cd".
    for (const TZincirOge &o : t.Zincir)
        for (int i = 0; i < o.Metin.size(); ++i)
            t.Samanlik[o.GlobalBas - 1 + i] = o.Metin[i];
    return t;
}

TBulSonuc THtmlEditor_Yardimci::MetinBul(const TBulTablo &tablo, const QString &metin, bool geri, THtmlKonum imlec)
{
    TBulSonuc sonuc;
    if (metin.isEmpty() || metin.contains(QChar(0)))
        return sonuc;
    const QList<TZincirOge> &zincir = tablo.Zincir;
    if (zincir.isEmpty())
        return sonuc;
    // The search text must be folded just as the table was, so the table's own setting decides.
    const QString aranan = tablo.HarfDuyarli ? metin : Katla(metin);
    const QString &samanlik = tablo.Samanlik;

    int bas = 1;   // 1-based, the first character after the caret
    // A caret on a node that is not in the table, such as an element, leaves `bas` at 1.
    if (imlec.Dugum)
        for (const TZincirOge &o : zincir)
            if (o.Oge == imlec.Dugum) {
                // Offset 1 in the run "cd" at 4-5 gives 5, so a forward search begins at "d".
                bas = o.GlobalBas + std::clamp(imlec.Ofset, 0, int(o.Metin.size()));
                break;
            }
    qsizetype b;
    if (!geri) {
        b = samanlik.indexOf(aranan, bas - 1);
    } else {
        // Nothing lies before the first character, and the -1 that would follow makes lastIndexOf
        // search from the very end.
        if (bas - 1 < 1)
            return sonuc;
        // Index bas - 2 is the character just left of the caret: a match must start there or
        // earlier but may reach past the caret.
        b = samanlik.lastIndexOf(aranan, bas - 2);
    }
    if (b < 0)
        return sonuc;
    const int p = int(b) + 1;
    const int sonKarakter = p + int(aranan.size()) - 1;
    // A match can span several runs. For "a" followed by a bold "b", searching "ab" gives the
    // start in the first node at offset 0 and the end in the second at offset 1.
    const TZincirOge *ilk = nullptr, *son = nullptr;
    for (const TZincirOge &o : zincir) {
        if (!ilk && p >= o.GlobalBas && p <= o.GlobalSon)
            ilk = &o;
        if (sonKarakter >= o.GlobalBas && sonKarakter <= o.GlobalSon) {
            son = &o;
            break;
        }
    }
    if (!ilk || !son)
        return sonuc;
    sonuc.Bulundu = true;
    sonuc.Bas = {ilk->Oge, p - ilk->GlobalBas};
    // One past the last character, so handing Son back as the caret of a forward search continues
    // behind this match.
    sonuc.Son = {son->Oge, sonKarakter + 1 - son->GlobalBas};
    return sonuc;
}
