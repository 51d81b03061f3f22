/*
 * Builds a light node tree from HTML and computes the style of one node at a time. HtmlAyristir
 * makes the tree and StilleriTopla collects the text of its style elements; once parsed, those
 * rules are indexed by TKuralDizin. Hesapla then combines the parent's style, tag defaults,
 * attributes, matching rules and the style attribute, so a parent must be computed before its
 * children. Ezer tells which declarations Uygula would fully take and has to change together with
 * it. The index and its candidates point into the rule list, which must outlive them.
 */
#include "engine/belge/CssBasamak.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace TCssBasamak {

using TCssAyristirici::BildirimlerAyristir;
using TCssAyristirici::RenkCoz;
using TCssAyristirici::TBildirim;
using TCssAyristirici::TSecim;
using TCssAyristirici::TSecimParca;
using TCssAyristirici::Uzunluk;

namespace {
// Depth at which the tree stops growing: an element below it is still added, but its children are
// hung beside it on the same target.
constexpr int EnDerin = 200;
}   // namespace

// The script is read by the shared DOM reader, its hidden stories removed as the
// script conventions define them; the cascade walks a light copy with
// lower-case names (HTML names ignore case). Very deep nesting is flattened: the
// walks below recurse once per level.
std::unique_ptr<TDugum> HtmlAyristir(const QString &h)
{
    THtmlBelge belge(h);
    // hidden stories go as a whole, loose text between their elements included
    THtmlEditor_Yardimci::GizliHaberleriKaldir(belge);
    auto kok = std::make_unique<TDugum>();
    // The "#" cannot begin a tag in a selector, and SecimUyar uses it to tell where the real
    // elements end.
    kok->Etiket = "#kok";
    struct TIs {
        const THtmlDugum *Kaynak;
        TDugum *Hedef;
        int Derin;
    };
    // A stack of its own instead of recursion, as the source may be nested far deeper than
    // EnDerin. A node's children are appended in one go, so the order in which the stack is
    // emptied does not mix up siblings.
    std::vector<TIs> yigin{{belge.Kok(), kok.get(), 0}};
    while (!yigin.empty()) {
        const TIs is = yigin.back();
        yigin.pop_back();
        for (const THtmlDugum *c = is.Kaynak->IlkCocuk(); c; c = c->Sonraki()) {
            auto d = std::make_unique<TDugum>();
            // A text node has an empty Etiket, which is how the later code tells it from an
            // element. Nodes that are neither text nor element are left out.
            if (c->MetinMi()) {
                d->Metin = c->Metin();
                is.Hedef->Ekle(std::move(d));
            } else if (c->OgeMi()) {
                d->Etiket = c->Ad().toLower();
                for (const THtmlOznitelik &o : c->Oznitelikler())
                    d->Nitelikler.append({o.Ad.toLower(), o.Deger});
                // The tree owns the node from here on; the pointer that comes back serves as the
                // target for its children.
                TDugum *e = is.Hedef->Ekle(std::move(d));
                yigin.push_back({c, is.Derin < EnDerin ? e : is.Hedef, is.Derin + 1});
            }
        }
    }
    return kok;
}

namespace {

// Every test of the part must hold, and the first that fails ends it. Names were lowered on both
// sides beforehand, so plain comparison is enough.
bool ParcaUyar(const TSecimParca &p, const TDugum &d)
{
    if (p.SahteOge)
        return false;
    if (!p.Etiket.isEmpty() && p.Etiket != "*" && p.Etiket != d.Etiket)
        return false;
    // Two different ids in one part can never both hold, so such a part matches nothing.
    for (const auto &k : p.Kodlar)
        if (d.Nitelik("id") != k)
            return false;
    for (const auto &s : p.Siniflar)
        if (!d.SinifVar(s))
            return false;
    for (const auto &nt : p.Nitelikler) {
        if (!d.NitelikVar(nt.Ad))
            return false;
        const QString v = d.Nitelik(nt.Ad);
        // Without an operator, having the attribute is enough, even with an empty value.
        if (nt.Islem.isEmpty())
            continue;
        if (nt.Islem == "=" && v != nt.Deger)
            return false;
        // Compares whole words: "b" is found in "a b" but not in "ab".
        if (nt.Islem == "~=" && !v.split(' ', Qt::SkipEmptyParts).contains(nt.Deger))
            return false;
        if (nt.Islem == "^=" && !v.startsWith(nt.Deger))
            return false;
        if (nt.Islem == "$=" && !v.endsWith(nt.Deger))
            return false;
        if (nt.Islem == "*=" && !v.contains(nt.Deger))
            return false;
        // "en" accepts "en" and "en-us" but not "english".
        if (nt.Islem == "|=" && v != nt.Deger && !v.startsWith(nt.Deger + "-"))
            return false;
    }
    for (const auto &sh : p.SahteSiniflar) {
        if (sh == "empty") {
            // Any element child, or any text that is not empty, refuses it; a single space is
            // already text.
            for (const auto &c : d.Cocuklar)
                if (!c->Etiket.isEmpty() || !c->Metin.isEmpty())
                    return false;
        } else if (sh == "first-child") {
            if (!d.Ust)
                return false;
            // Text before the element does not count: the first child that has a tag decides, and
            // it must be this very node.
            for (const auto &c : d.Ust->Cocuklar) {
                if (c->Etiket.isEmpty())
                    continue;
                if (c.get() != &d)
                    return false;
                break;
            }
        } else {
            return false;   // :hover and the like never apply to the output
        }
    }
    return true;
}

}   // namespace

// Works from right to left: the last part must fit the node itself, and the parts before it are
// looked for among its ancestors. The selector needs at least one part.
bool SecimUyar(const TSecim &s, const TDugum &d)
{
    int k = s.Parcalar.size() - 1;
    if (!ParcaUyar(s.Parcalar[k], d))
        return false;
    const TDugum *cur = &d;
    while (k > 0) {
        // Read before k moves on, because the combinator is stored with the part on its right.
        const QChar b = s.Parcalar[k].Baglac;
        --k;
        if (b == '>') {
            cur = cur->Ust;
            // The parent itself must fit, and the artificial root is no parent in this sense, so
            // "#kok" ends the match.
            if (!cur || cur->Etiket.startsWith('#') || !ParcaUyar(s.Parcalar[k], *cur))
                return false;
        } else {
            cur = cur->Ust;
            while (cur && !cur->Etiket.startsWith('#') && !ParcaUyar(s.Parcalar[k], *cur))
                cur = cur->Ust;
            if (!cur || cur->Etiket.startsWith('#'))
                return false;
        }
    }
    return true;
}

namespace {

// The border shorthand: width, style and colour in any order.
void KenarCoz(TStil &s, const QString &v)
{
    // "1px solid red" sets width 1 and the colour; "solid red" has no width and gets 3, the same
    // as "medium". A colour alone leaves the width as it was.
    static const QStringList cizgi{"solid", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"};
    double gen = -1;
    bool cizgiVar = false;
    for (const QString &t : v.toLower().split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double x = Uzunluk(t, s.Boyut, 0, &ok);
        if (ok)
            gen = x;
        else if (t == "thin")
            gen = 1;
        else if (t == "medium")
            gen = 3;
        else if (t == "thick")
            gen = 5;
        else if (t == "none" || t == "hidden") {
            // This ends the reading at once, so a width elsewhere in the same value has no effect.
            s.Kenar = 0;
            return;
        } else if (cizgi.contains(t))
            cizgiVar = true;
        else if (const QColor c = RenkCoz(t); c.isValid())
            s.KenarRenk = c;
    }
    // A width that was written wins over the 3 that a line style alone brings.
    if (gen >= 0)
        s.Kenar = gen;
    else if (cizgiVar)
        s.Kenar = 3;
}

// Uygula and Ezer share this list, so they agree on which words of list-style have an effect.
const QStringList &ListeTurleri()
{
    static const QStringList turler{"none",        "disc",        "circle",      "square",
                                    "decimal",     "lower-alpha", "upper-alpha", "lower-latin",
                                    "upper-latin", "lower-roman", "upper-roman"};
    return turler;
}

// What Ezer says of each property must follow what this does with it.
void Uygula(TStil &s, const TStil &ust, const TBildirim &b)
{
    // Applies one declaration on top of what s already holds, so the caller's order decides who
    // wins. A value that cannot be read mostly leaves the field untouched. v keeps its case for
    // font names, while vk serves the keywords.
    const QString v = b.Deger;
    const QString vk = v.toLower();
    const QString &a = b.Ad;
    if (vk == "inherit") {
        if (a == "color")
            s.Renk = ust.Renk;
        else if (a == "font-size")
            s.Boyut = ust.Boyut;
        else if (a == "background-color" || a == "background")
            s.Zemin = ust.Zemin;
        // For other properties "inherit" changes nothing, and s keeps its value from the copied
        // parent style, the defaults or an earlier declaration.
        return;
    }
    if (a == "display")
        s.Gorunum = vk;
    else if (a == "visibility")
        s.Gorunmez = vk == "hidden" || vk == "collapse";
    else if (a == "color") {
        const QColor c = RenkCoz(v);
        if (c.isValid())
            s.Renk = c;
    } else if (a == "background-color" || a == "background") {
        // the shorthand: take the first token that is a colour
        QColor c = RenkCoz(v);
        // "url(x.png) red" is no colour as a whole, so its words are tried in turn and "red" is
        // taken. background-color gets no such second try.
        if (!c.isValid() && a == "background")
            for (const QString &t : v.split(' ', Qt::SkipEmptyParts))
                if ((c = RenkCoz(t)).isValid())
                    break;
        if (c.isValid())
            s.Zemin = c;
    } else if (a == "font-size") {
        // The keywords are fixed pixel sizes and do not depend on the parent; "smaller" and
        // "larger" do, by a factor of 1.2.
        static const QHash<QString, double> ad{{"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
                                               {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
        if (ad.contains(vk))
            s.Boyut = ad.value(vk);
        else if (vk == "smaller")
            s.Boyut = ust.Boyut / 1.2;
        else if (vk == "larger")
            s.Boyut = ust.Boyut * 1.2;
        else {
            bool ok = false;
            // em and % both refer to the parent's size, not to s.Boyut: under a parent of 16,
            // "1.5em" and "150%" both give 24. Negative sizes are passed over.
            const double x = Uzunluk(v, ust.Boyut, ust.Boyut, &ok);
            if (ok && x >= 0)
                s.Boyut = x;
        }
    } else if (a == "font-family")
        s.Aile = v;
    else if (a == "font-weight") {
        // "bolder" and "lighter" are fixed at 700 and 400 and do not step from the parent's
        // weight.
        if (vk == "bold" || vk == "bolder")
            s.Kalinlik = 700;
        else if (vk == "normal" || vk == "lighter")
            s.Kalinlik = 400;
        else if (vk.toInt() > 0)
            s.Kalinlik = vk.toInt();
    } else if (a == "font-style")
        s.Italik = vk == "italic" || vk == "oblique";
    else if (a == "text-transform")
        s.Donusum = vk;
    else if (a == "text-align")
        s.Hiza = vk;
    else if (a == "line-height")
        s.SatirYuk = vk == "normal" ? QString() : vk;
    else if (a == "direction")
        s.Rtl = vk == "rtl";
    else if (a == "white-space")
        s.Pre = vk.startsWith("pre");
    else if (a == "word-wrap" || a == "overflow-wrap")
        s.KelimeBol = vk == "break-word" || vk == "anywhere";
    else if (a == "text-decoration" || a == "text-decoration-line")
        s.Dekor = vk;
    else if (a == "vertical-align")
        s.DikeyHiza = vk;
    else if (a == "list-style-type")
        s.ListeTuru = vk;
    else if (a == "list-style") {
        // Words that are no list type, such as "inside", are skipped; if several types are given,
        // the last one stays.
        for (const QString &t : vk.split(' ', Qt::SkipEmptyParts))
            if (ListeTurleri().contains(t))
                s.ListeTuru = t;
    } else if (a == "width")
        s.Gen = vk;
    else if (a == "border")
        KenarCoz(s, v);
    else if (a == "border-width") {
        bool ok;
        // Just the first width is used, for all four sides: "1px 2px" gives 1.
        const double x = Uzunluk(v.split(' ', Qt::SkipEmptyParts).value(0), s.Boyut, 0, &ok);
        if (ok)
            s.Kenar = x;
    } else if (a == "border-color") {
        const QColor c = RenkCoz(v.split(' ', Qt::SkipEmptyParts).value(0));
        if (c.isValid())
            s.KenarRenk = c;
    } else if (a == "border-style") {
        // A negative Kenar means that no width is set yet, and then a visible style brings 3.
        // After "border-width:1px" a "solid" leaves the 1, so the result depends on what came
        // before.
        if (vk == "none" || vk == "hidden")
            s.Kenar = 0;
        else if (s.Kenar < 0)
            s.Kenar = 3;
    } else if (a == "border-collapse")
        s.KenarBirlesik = vk == "collapse";
    else if (a == "height") {
        bool ok;
        const double x = Uzunluk(v, s.Boyut, 0, &ok);
        if (ok)
            s.Yukseklik = x;
    } else if (a == "margin" || a == "padding") {
        // With no values or more than four the declaration is ignored, which also keeps x within
        // its four places.
        const auto t = v.split(' ', Qt::SkipEmptyParts);
        if (t.isEmpty() || t.size() > 4)
            return;
        double x[4];
        // A word that is no length counts as 0, so "0 auto" gives 0 on every side.
        for (int k = 0; k < t.size(); ++k)
            x[k] = Uzunluk(t[k], s.Boyut, 0);
        double *h = a == "margin" ? s.M : s.D;
        if (t.size() == 1)
            h[0] = h[1] = h[2] = h[3] = x[0];
        else if (t.size() == 2) {
            // The order is top, right, bottom, left: "4px 8px" puts 4 above and below and 8 at the
            // sides.
            h[0] = h[2] = x[0];
            h[1] = h[3] = x[1];
        } else if (t.size() == 3) {
            h[0] = x[0];
            h[1] = h[3] = x[1];
            h[2] = x[2];
        } else {
            for (int k = 0; k < 4; ++k)
                h[k] = x[k];
        }
    } else {
        // The order of the names must match the index order of M and D: "left" is 3 in both.
        static const QStringList yon{"top", "right", "bottom", "left"};
        for (int k = 0; k < 4; ++k) {
            if (a == "margin-" + yon[k])
                s.M[k] = Uzunluk(v, s.Boyut, 0);
            else if (a == "padding-" + yon[k])
                s.D[k] = Uzunluk(v, s.Boyut, 0);
        }
    }
}

}   // namespace

// Kept beside Uygula: a value that Uygula passes over, or takes only in part,
// leaves what an earlier declaration set.
bool Ezer(const TBildirim &b)
{
    // Has the shape of TEzer, so TekrarlariAt can ask it. A wrong true drops a declaration that
    // still counts; a wrong false just keeps one too many.
    const QString &v = b.Deger;
    const QString vk = v.toLower();
    const QString &a = b.Ad;
    const bool arkaPlan = a == "background-color" || a == "background";
    // These are the properties for which Uygula copies the parent's value; elsewhere "inherit" has
    // no effect and so replaces nothing.
    if (vk == "inherit")
        return a == "color" || a == "font-size" || arkaPlan;
    if (a == "color")
        return RenkCoz(v).isValid();
    if (arkaPlan) {
        // Follows the same two steps as Uygula: the whole value first, then single words for the
        // shorthand alone.
        if (RenkCoz(v).isValid())
            return true;
        if (a == "background")
            for (const QString &t : v.split(' ', Qt::SkipEmptyParts))
                if (RenkCoz(t).isValid())
                    return true;
        return false;
    }
    if (a == "font-size") {
        static const QStringList ad{"xx-small", "x-small",  "small",     "medium",  "large",
                                    "x-large",  "xx-large", "xxx-large", "smaller", "larger"};
        bool ok = false;
        // The bases of 1 do not matter here: the sign and whether the text can be read are all
        // that is asked.
        return ad.contains(vk) || (Uzunluk(v, 1, 1, &ok) >= 0 && ok);
    }
    if (a == "font-weight")
        return vk == "bold" || vk == "bolder" || vk == "normal" || vk == "lighter" || vk.toInt() > 0;
    if (a == "border" || a == "border-style")
        return false;   // set parts, or depend on what came before
    if (a == "border-width" || a == "height") {
        bool ok = false;
        // The number itself is dropped; ok alone tells whether Uygula would store it.
        Uzunluk(a == "height" ? v : v.split(' ', Qt::SkipEmptyParts).value(0), 1, 0, &ok);
        return ok;
    }
    if (a == "border-color")
        return RenkCoz(v.split(' ', Qt::SkipEmptyParts).value(0)).isValid();
    if (a == "margin" || a == "padding") {
        // Unreadable lengths still set sides to 0 in Uygula, so the number of values is what
        // counts.
        const auto t = v.split(' ', Qt::SkipEmptyParts);
        return !t.isEmpty() && t.size() <= 4;
    }
    if (a == "list-style") {
        for (const QString &t : vk.split(' ', Qt::SkipEmptyParts))
            if (ListeTurleri().contains(t))
                return true;
        return false;
    }
    return true;   // the rest take the value as written, or are not used at all
}

namespace {

// Browser defaults for the tags a script uses.
void Varsayilan(TStil &s, const QString &e)
{
    // Changes just the fields a tag has an opinion on. s must already hold the inherited values,
    // because sizes and margins are computed from s.Boyut. A tag in none of these lists keeps the
    // display value that TStil starts with.
    static const QStringList bloklar{"html", "body", "address", "article",  "aside",  "blockquote", "center", "div",
                                     "dl",   "dd",   "dt",      "fieldset", "figure", "footer",     "form",   "header",
                                     "main", "nav",  "section", "p",        "pre",    "h1",         "h2",     "h3",
                                     "h4",   "h5",   "h6",      "hr",       "ul",     "ol"};
    static const QStringList gizli{"head", "script",   "style",    "title", "meta",
                                   "link", "template", "noscript", "base",  "hidden"};
    if (bloklar.contains(e))
        s.Gorunum = "block";
    else if (gizli.contains(e))
        s.Gorunum = "none";
    else if (e == "li")
        s.Gorunum = "list-item";
    else if (e == "table")
        s.Gorunum = "table";
    else if (e == "tr")
        s.Gorunum = "table-row";
    else if (e == "td" || e == "th")
        s.Gorunum = "table-cell";
    else if (e == "thead" || e == "tbody" || e == "tfoot")
        s.Gorunum = "table-row-group";
    // Font size factors for h1 to h6, and below them the margins in units of the enlarged size.
    // With an inherited 16, h1 gets size 32 and margins of 0.67 * 32 = 21.44.
    static const double hb[6] = {2, 1.5, 1.17, 1, 0.83, 0.67};
    static const double hm[6] = {0.67, 0.83, 1, 1.33, 1.67, 2.33};
    if (e.size() == 2 && e[0] == 'h' && e[1] >= '1' && e[1] <= '6') {
        const int k = e[1].digitValue() - 1;
        s.Boyut *= hb[k];
        s.Kalinlik = 700;
        s.M[0] = s.M[2] = hm[k] * s.Boyut;
    } else if (e == "body") {
        s.M[0] = s.M[1] = s.M[2] = s.M[3] = 8;
    } else if (e == "p" || e == "dl") {
        s.M[0] = s.M[2] = s.Boyut;
    } else if (e == "ul" || e == "ol") {
        // The 40 on the left makes room for the bullets or numbers. Hesapla changes the margins
        // and the bullet again for nested lists.
        s.M[0] = s.M[2] = s.Boyut;
        s.D[3] = 40;
        s.ListeTuru = e == "ol" ? "decimal" : "disc";
    } else if (e == "td" || e == "th") {
        s.D[0] = s.D[1] = s.D[2] = s.D[3] = 1;
        if (e == "th") {
            s.Kalinlik = 700;
            s.Hiza = "center";
        }
    } else if (e == "blockquote" || e == "figure") {
        s.M[0] = s.M[2] = s.Boyut;
        s.M[1] = s.M[3] = 40;
    } else if (e == "dd") {
        s.M[3] = 40;
    } else if (e == "pre") {
        s.Pre = true;
        s.Aile = "monospace";
    } else if (e == "b" || e == "strong") {
        s.Kalinlik = 700;
    } else if (e == "i" || e == "em" || e == "cite" || e == "var") {
        s.Italik = true;
    } else if (e == "u" || e == "ins") {
        s.Dekor = "underline";
    } else if (e == "s" || e == "strike" || e == "del") {
        s.Dekor = "line-through";
    } else if (e == "center") {
        s.Hiza = "center";
    } else if (e == "small") {
        // Relative to the inherited size, so nesting adds up: 16 becomes about 13.3, then about
        // 11.1.
        s.Boyut /= 1.2;
    } else if (e == "big") {
        s.Boyut *= 1.2;
    } else if (e == "hr") {
        // A rule has no content of its own; the height of 2 and the grey background are what makes
        // it visible.
        s.M[0] = s.M[2] = s.Boyut / 2;
        s.Yukseklik = 2;
        s.Zemin = QColor(128, 128, 128);
    } else if (e == "sub" || e == "sup") {
        s.DikeyHiza = e == "sub" ? "sub" : "super";
    }
}

// Presentational attributes (lowest author priority).
void NitelikIpuclari(TStil &s, const TStil &ust, const TDugum &d)
{
    // On an image "align" places the image itself and says nothing of text alignment, so it is
    // left out here.
    const QString al = d.Nitelik("align").toLower();
    if (!al.isEmpty() && d.Etiket != "img")
        s.Hiza = al;
    if (d.NitelikVar("bgcolor")) {
        const QColor c = RenkCoz(d.Nitelik("bgcolor"));
        if (c.isValid())
            s.Zemin = c;
    }
    if (d.Etiket == "font") {
        if (d.NitelikVar("color")) {
            const QColor c = RenkCoz(d.Nitelik("color"));
            if (c.isValid())
                s.Renk = c;
        }
        if (d.NitelikVar("face"))
            s.Aile = d.Nitelik("face");
        if (d.NitelikVar("size")) {
            // The seven sizes of the font tag in pixels, with 3 as the base for signed values:
            // "+1" is 4 and gives 18, "-1" is 2 and gives 13.
            static const double b[7] = {10, 13, 16, 18, 24, 32, 48};
            const QString v = d.Nitelik("size").trimmed();
            int k = v.toInt();
            if (v.startsWith('+') || v.startsWith('-'))
                k = 3 + k;
            // Unreadable text turns into 0 and is ignored, as is a signed value that ends below 1.
            // Sizes above 7 are held at 48.
            if (k >= 1)
                s.Boyut = b[qBound(1, k, 7) - 1];
        }
    }
    if (d.NitelikVar("dir"))
        s.Rtl = d.Nitelik("dir").toLower() == "rtl";
    const QString &e = d.Etiket;
    if (e == "td" || e == "th" || e == "table" || e == "col") {
        // The width stays text, as with the CSS property, so a percentage is not resolved here.
        const QString w = d.Nitelik("width").trimmed().toLower();
        if (!w.isEmpty())
            s.Gen = w;
    }
    if (e == "table" && d.NitelikVar("border")) {
        bool ok = false;
        const double x = d.Nitelik("border").trimmed().toDouble(&ok);
        s.Kenar = ok ? x : 1;   // a bare "border" draws one
    }
    if ((e == "td" || e == "th" || e == "tr") && d.NitelikVar("valign"))
        s.DikeyHiza = d.Nitelik("valign").toLower();
    if ((e == "ol" || e == "ul" || e == "li") && d.NitelikVar("type")) {
        // The first lookup respects case, since "a" and "A" are different numberings; the second,
        // lowered one is for words such as "DISC".
        static const QHash<QString, QString> tur{{"1", "decimal"},     {"a", "lower-alpha"}, {"A", "upper-alpha"},
                                                 {"i", "lower-roman"}, {"I", "upper-roman"}, {"disc", "disc"},
                                                 {"circle", "circle"}, {"square", "square"}};
        const QString t = d.Nitelik("type").trimmed();
        if (tur.contains(t))
            s.ListeTuru = tur.value(t);
        else if (tur.contains(t.toLower()))
            s.ListeTuru = tur.value(t.toLower());
    }
    Q_UNUSED(ust);
}

}   // namespace

// Files each rule under one key of its rightmost part: the first id, else the first class, else
// the tag, else the general list. A node that matches must carry that key, so looking under the
// node's own keys misses no rule: "#a .b p" is found under "p".
TKuralDizin::TKuralDizin(const TCssAyristirici::TKurallar &kurallar)
{
    for (const auto &k : kurallar) {
        if (k->Secim.Parcalar.isEmpty()) {
            FGenel << k.get();
            continue;
        }
        const TSecimParca &p = k->Secim.Parcalar.last();
        if (p.SahteOge)
            continue;   // never matched
        if (!p.Kodlar.isEmpty())
            FKod[p.Kodlar.first()] << k.get();
        else if (!p.Siniflar.isEmpty())
            FSinif[p.Siniflar.first()] << k.get();
        else if (!p.Etiket.isEmpty() && p.Etiket != "*")
            FEtiket[p.Etiket] << k.get();
        else
            FGenel << k.get();
    }
}

// Appends candidates, not matches: the rest of each selector is still to be tested with SecimUyar.
// They come grouped by key, not in cascade order, so the caller has to sort.
void TKuralDizin::Adaylar(const TDugum &d, QVector<const TCssAyristirici::TKural *> &liste) const
{
    liste += FGenel;
    const auto ekle = [&](const QHash<QString, QVector<const TCssAyristirici::TKural *>> &h, const QString &a) {
        const auto i = h.constFind(a);
        if (i != h.constEnd())
            liste += i.value();
    };
    ekle(FEtiket, d.Etiket);
    // The attributes are not searched at all when no rule is filed under an id.
    if (!FKod.isEmpty() && d.NitelikVar("id"))
        ekle(FKod, d.Nitelik("id"));
    if (!FSinif.isEmpty()) {
        // Each class is looked up once; class="a a" would otherwise bring the same rules twice.
        QStringList siniflar;
        for (const auto &n : d.Nitelikler)
            if (n.first == QLatin1String("class"))
                for (const auto p : QStringView(n.second).tokenize(u' ', Qt::SkipEmptyParts))
                    if (!siniflar.contains(p))
                        siniflar << p.toString();
        for (const QString &c : siniflar)
            ekle(FSinif, c);
    }
}

// Builds an index for this one node. To style many nodes, build the TKuralDizin once and use the
// other overload.
TStil Hesapla(const TCssAyristirici::TKurallar &kurallar, const TDugum &d, const TStil &ust)
{
    return Hesapla(TKuralDizin(kurallar), d, ust);
}

TStil Hesapla(const TKuralDizin &dizin, const TDugum &d, const TStil &ust)
{
    // What is not copied below, such as display, margins, padding, border and background, starts
    // from TStil's own defaults and does not pass from parent to child.
    TStil s;
    // inherited values
    s.Renk = ust.Renk;
    s.Boyut = ust.Boyut;
    s.Aile = ust.Aile;
    s.Kalinlik = ust.Kalinlik;
    s.Italik = ust.Italik;
    s.Donusum = ust.Donusum;
    s.Hiza = ust.Hiza;
    s.SatirYuk = ust.SatirYuk;
    s.Rtl = ust.Rtl;
    s.Gorunmez = ust.Gorunmez;
    s.Pre = ust.Pre;
    s.KelimeBol = ust.KelimeBol;
    s.ListeTuru = ust.ListeTuru;
    // (level, specificity, place): the rules' normal declarations, the style
    // attribute's, the rules' important ones, the attribute's important ones
    struct TSirali {
        // Kat is the level, 0 to 3. It is compared first, so the style attribute's 0 specificity
        // does not weaken it: level 1 comes after the normal declarations of even an id rule.
        int Kat, Ozgulluk, Sira;
        const TBildirim *Bildirim;
    };
    QVector<TSirali> liste;
    QVector<const TCssAyristirici::TKural *> adaylar;
    dizin.Adaylar(d, adaylar);
    for (const TCssAyristirici::TKural *k : std::as_const(adaylar))
        if (SecimUyar(k->Secim, d))
            for (const auto &b : k->Bildirimler)
                liste.append({b.Onemli ? 2 : 0, k->Secim.Ozgulluk, b.Sira, &b});
    // The list keeps addresses into satir, so it has to live until the last Uygula below.
    const auto satir = BildirimlerAyristir(d.Nitelik("style"));
    for (const auto &b : satir)
        liste.append({b.Onemli ? 3 : 1, 0, 0, &b});
    // Later entries are applied later and win. The stable sort keeps the written order for equal
    // keys, so of two declarations in one rule or in the style attribute the second wins.
    std::stable_sort(liste.begin(), liste.end(), [](const TSirali &x, const TSirali &y) {
        return std::tie(x.Kat, x.Ozgulluk, x.Sira) < std::tie(y.Kat, y.Ozgulluk, y.Sira);
    });
    // font-size first: em lengths of the other properties depend on it
    Varsayilan(s, d.Etiket);
    if (d.Etiket == "ul" || d.Etiket == "ol") {
        // a list inside a list: no margins, and the bullets change with the depth
        int derin = 0;
        // Counts the lists of both kinds above this one: a ul inside one list gets circles, inside
        // two or more it gets squares. A nested ol keeps its numbers.
        for (const TDugum *u = d.Ust; u; u = u->Ust)
            if (u->Etiket == "ul" || u->Etiket == "ol")
                ++derin;
        if (derin > 0)
            s.M[0] = s.M[2] = 0;
        if (d.Etiket == "ul" && derin > 0)
            s.ListeTuru = derin == 1 ? "circle" : "square";
    }
    // Comes after the tag defaults and before the declarations, so an attribute beats the
    // browser's default and gives way to any rule.
    NitelikIpuclari(s, ust, d);
    for (const auto &p : liste)
        if (p.Bildirim->Ad == "font-size")
            Uygula(s, ust, *p.Bildirim);
    // Varsayilan computed these margins before font-size was read, so they are taken again from
    // the final size: an h1 set to 20 pixels gets 13.4 instead of 21.44. This must stay ahead of
    // the second pass, where a margin declaration may replace them.
    if (d.Etiket.size() == 2 && d.Etiket[0] == 'h' && d.Etiket[1] >= '1' && d.Etiket[1] <= '6') {
        static const double hm[6] = {0.67, 0.83, 1, 1.33, 1.67, 2.33};
        s.M[0] = s.M[2] = hm[d.Etiket[1].digitValue() - 1] * s.Boyut;
    } else if (d.Etiket == "p") {
        s.M[0] = s.M[2] = s.Boyut;
    }
    // The second pass goes through the same sorted list, so lengths in em now see the final
    // s.Boyut.
    for (const auto &p : liste)
        if (p.Bildirim->Ad != "font-size")
            Uygula(s, ust, *p.Bildirim);
    return s;
}

// Adds one text for each style element, in document order and wherever it stands in the tree. A
// document without any leaves css as it was.
void StilleriTopla(const TDugum &d, QStringList &css)
{
    if (d.Etiket == "style") {
        QString metin;
        // The line break keeps the end of one text node from running into the start of the next.
        for (const auto &c : d.Cocuklar)
            metin += c->Metin + "\n";
        css << metin;
        return;
    }
    for (const auto &c : d.Cocuklar)
        StilleriTopla(*c, css);
}

// Depth first, so the first match in document order is returned, and d itself may be the answer.
// The tree still owns the node; null means that the tag does not occur. e must be lower-case, as
// the names in the tree are.
const TDugum *EtiketBul(const TDugum &d, const QString &e)
{
    if (d.Etiket == e)
        return &d;
    for (const auto &c : d.Cocuklar)
        if (const TDugum *r = EtiketBul(*c, e))
            return r;
    return nullptr;
}

}   // namespace TCssBasamak
