/*
 * Walks a script's element tree and flattens it into blocks of formatted runs, with lists, tables,
 * coloured boxes and anchors that point into the block list by index. The entry function at the
 * end computes the html and body styles, sets the root context with Basla, then sends the children
 * through a recursive writer. Blocks open lazily: margins gather as pending space until text, an
 * image or an anchor needs a block, which takes its look from the innermost context. Vertical
 * lengths draw on one budget shared by the whole script, so the order in which styles are computed
 * matters.
 */
#include "engine/belge/CssYazici.h"

#include "engine/belge/KayanMetinBelge.h"

#include <QTextFormat>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using TCssAyristirici::TKurallar;
using TCssAyristirici::Uzunluk;
using TCssBasamak::TDugum;
using TCssBasamak::TStil;

// QTextDocument lays out each level of a table inside a table twice over, so the
// time doubles with the depth: deeper tables are written as their cells' text.
constexpr int TabloDerinSinir = 3;
// Lengths as far as a screen can use them. The layout keeps distances in 1/64 px
// in 32 bits: past 2^25 px heights turn negative, and past 2^23 px the layout
// crawls. The vertical space that lengths add up to in one script is held to
// 2^22 px (thousands of screens), which leaves the text the rest.
constexpr double UzunlukSinir = 10000;
constexpr double BoyutSinir = 1000;   // font size
constexpr double SatirSinir = 2 * BoyutSinir;
constexpr double DikeyButce = 1 << 22;

// NaN fails every comparison, so it is caught before the clamp and becomes 0, or alt when that is
// above 0.
double Sinirla(double x, double alt, double ust)
{
    return std::isnan(x) ? std::max(alt, 0.0) : std::clamp(x, alt, ust);
}

// One instance writes one script. The state at the bottom of the class describes the block being
// filled and the space waiting above the next one, so calls must come in document order, after
// Basla has set the first context.
class TYazici {
public:
    TYazici(const TKurallar &k, TUyarlanmisBelge &u, int gen, const std::function<bool()> &dur)
        : FDizin(k), FU(u), FGenislik(gen), FDur(dur)
    {
    }

    // Computes the element's style and bounds its lengths before anything else sees them. Each
    // call draws on the vertical budget, so computing a style twice charges it twice.
    TStil Hesapla(const TDugum &d, const TStil &ust)
    {
        TStil s = TCssBasamak::Hesapla(FDizin, d, ust);
        s.Boyut = Sinirla(s.Boyut, 0, BoyutSinir);
        for (int k = 0; k < 4; ++k) {
            // M (margins) and D (paddings) run top, right, bottom, left: 0 and 2 are vertical and
            // go through the budget, 1 and 3 are only clamped. A negative vertical margin is kept
            // as it is and charges nothing.
            const bool dikey = k == 0 || k == 2;
            s.M[k] = Sinirla(s.M[k], -UzunlukSinir, UzunlukSinir);
            if (dikey && s.M[k] > 0)
                s.M[k] = Dikey(s.M[k]);
            s.D[k] = dikey ? Dikey(s.D[k]) : Sinirla(s.D[k], 0, UzunlukSinir);
        }
        // Negative means no height was given and must stay so: the hr branch tests for it to
        // choose its default of 2.
        if (s.Yukseklik >= 0)
            s.Yukseklik = Dikey(s.Yukseklik);
        // Charged twice, for the top and the bottom edge.
        if (s.Kenar >= 0)
            s.Kenar = Dikey(s.Kenar, 2);
        return s;
    }
    // A vertical length within the bound and what is left of the script's budget;
    // Kez: how many times the layout adds it.
    double Dikey(double x, int Kez = 1)
    {
        x = Sinirla(x, 0, UzunlukSinir);
        // The budget is divided by Kez before it is compared, so x times Kez can't take more than
        // is left. With 100 px left and Kez 20, a length of 8 is cut to 5 and the budget ends at
        // 0; later lengths then come out as 0.
        x = std::min(x, FKalanDikey / std::max(1, Kez));
        FKalanDikey -= x * std::max(1, Kez);
        return x;
    }
    // True once the caller no longer wants the result (asked every few elements).
    bool Durdu()
    {
        // FDur is called on every 256th check, as it may cost more than the element itself. Once
        // it has said true the answer is latched and it isn't asked again; an empty FDur never
        // stops the writing.
        if (!FDurdu && FDur && (++FDurSayac & 255) == 0)
            FDurdu = FDur();
        return FDurdu;
    }

    // Builds the format of a run from the computed style. satirIci is true for runs and false for
    // the block's own character format, which must not carry a background.
    static QTextCharFormat KarakterBicim(const TStil &s, bool satirIci)
    {
        QTextCharFormat f;
        f.setForeground(s.Renk);
        // Rounded to a whole pixel and kept at 1 or more: a style may ask for size 0, which is no
        // usable font size.
        f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::nearbyint(s.Boyut))));
        QStringList aileler;
        for (const QString &a : s.Aile.split(',', Qt::SkipEmptyParts)) {
            QString t = a.trimmed();
            // Quotes around a family name are CSS syntax, not part of the name: the list 'Open
            // Sans', Arial gives Open Sans and Arial.
            if (t.size() >= 2 && (t.front() == '"' || t.front() == '\''))
                t = t.mid(1, t.size() - 2);
            if (!t.isEmpty())
                aileler << t;
        }
        if (!aileler.isEmpty())
            f.setFontFamilies(aileler);
        f.setFontWeight(s.Kalinlik);
        f.setFontItalic(s.Italik);
        if (s.Donusum == "uppercase")
            f.setFontCapitalization(QFont::AllUppercase);
        else if (s.Donusum == "lowercase")
            f.setFontCapitalization(QFont::AllLowercase);
        else if (s.Donusum == "capitalize")
            f.setFontCapitalization(QFont::Capitalize);
        f.setFontUnderline(s.Dekor.contains("underline"));
        f.setFontStrikeOut(s.Dekor.contains("line-through"));
        if (satirIci && s.Zemin.isValid() && s.Zemin.alpha() > 0)
            f.setBackground(s.Zemin);
        if (s.DikeyHiza == "sub")
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (s.DikeyHiza == "super")
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        return f;
    }

    // Reserves the next anchor number. Dolgu, CapaBlok and CapaOfset are parallel lists indexed by
    // that number, so they must grow together with OgeSayisi. The block stays -1 until CapaKoy
    // places the anchor.
    int Capa()
    {
        const int k = FU.OgeSayisi++;
        FU.Dolgu.append(0);
        FU.CapaBlok.append(-1);
        FU.CapaOfset.append(0);
        return k;
    }
    // An anchor marks the place where the next content goes (opening a block if needed).
    void CapaKoy(int k)
    {
        BlokAc();
        FU.CapaBlok[k] = FU.Bloklar.size() - 1;
        // The offset counts the UTF-16 units already in the block, with an image or rule as one.
        FU.CapaOfset[k] = FBlokUzunluk;
    }

    // Anchors that an element needs: every h1, the first carrier of an id.
    int CapaGerekli(const TDugum &d)
    {
        const QString kod = d.Nitelik("id");
        // An h1 inside another h1 is not a header of its own.
        const bool baslik = d.Etiket == "h1" && !FBaslikIci;
        const bool ilkKod = !kod.isEmpty() && !FU.KodSira.contains(kod);
        if (!baslik && !ilkKod)
            return -1;
        const int k = Capa();
        if (ilkKod)
            FU.KodSira.insert(kod, k);
        if (baslik)
            FU.Basliklar.append({kod, k});
        return k;
    }

    // Block context: what a block opened here looks like.
    struct TBaglam {
        double Sol = 0, Sag = 0;
        TStil Stil;
    };

    // Opens a block with the look of the innermost context and uses up the pending top space. Does
    // nothing while a block is open, so callers may call it before any content.
    void BlokAc()
    {
        if (FBlokAcik)
            return;
        const TBaglam &b = FBaglam.back();
        TUyarlanmisBelge::TBlok blok;
        QTextBlockFormat &f = blok.Bicim;
        f.setLeftMargin(b.Sol);
        f.setRightMargin(b.Sag);
        f.setTopMargin(FBekleyenUst);
        f.setBottomMargin(0);
        // start and end depend on the text direction: start is right in right-to-left text and
        // left otherwise, end the reverse.
        QString h = b.Stil.Hiza;
        if (h == "start")
            h = b.Stil.Rtl ? "right" : "left";
        if (h == "end")
            h = b.Stil.Rtl ? "left" : "right";
        if (h == "right")
            f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        else if (h == "center" || h == "-webkit-center")
            f.setAlignment(Qt::AlignHCenter);
        else if (h == "justify")
            f.setAlignment(Qt::AlignJustify);
        else if (h == "left")
            f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        if (b.Stil.Rtl)
            f.setLayoutDirection(Qt::RightToLeft);
        // Tried in turn as a plain factor, a percentage and a length. At a font size of 20, both
        // 1.5 and 150% give 30 px. A value that none of them can read, or one not above 0, leaves
        // the line height to the layout.
        if (!b.Stil.SatirYuk.isEmpty()) {
            bool ok = false;
            double px = b.Stil.SatirYuk.toDouble(&ok) * b.Stil.Boyut;
            if (!ok && b.Stil.SatirYuk.endsWith('%')) {
                px = b.Stil.SatirYuk.chopped(1).toDouble(&ok) / 100 * b.Stil.Boyut;
            }
            if (!ok)
                px = Uzunluk(b.Stil.SatirYuk, b.Stil.Boyut, b.Stil.Boyut, &ok);
            if (ok && px > 0)
                f.setLineHeight(std::min(px, SatirSinir), QTextBlockFormat::FixedHeight);
        }
        blok.BlokBicim = KarakterBicim(b.Stil, false);
        // Must be tested before the append below, and before the pending values are cleared.
        if (FU.Bloklar.isEmpty()) {
            // QTextDocument drops the first block's top margin; the root frame carries it
            FIlkUst = FBekleyenUst;
            FIlkDolgu = FBekleyenDolgu;
        }
        FU.Bloklar.append(blok);
        FBlokAcik = true;
        FBlokUzunluk = 0;
        // A block starts as if a space had just been written, so that leading white space is
        // dropped.
        FBosluk = true;
        FBekleyenUst = 0;
        FBekleyenDolgu = 0;
    }
    // The block stays in the list; closing it only makes the next content open a new one.
    void BlokKapat() { FBlokAcik = false; }

    // Adds a text node to the open block, opening one only when something is left to write. White
    // space between two block elements therefore makes no empty paragraph.
    void MetinEkle(const QString &m, const TStil &s)
    {
        QString t;
        if (s.Pre) {
            t = m;
            // The pair goes first, or it would turn into two line breaks. Line separators keep
            // preformatted text in a single block.
            t.replace("\r\n", "\n");
            t.replace('\n', QChar::LineSeparator);
            t.replace('\r', QChar::LineSeparator);
            if (t.isEmpty())
                return;
            BlokAc();
            FBosluk = false;
        } else {
            t.reserve(m.size());
            // The state carries over from the previous run, so "a " followed by " b" in another
            // element gives "a b" with one space. Characters outside the tested five, such as a
            // no-break space, are kept.
            bool bosluk = FBlokAcik ? FBosluk : true;
            for (const QChar c : m) {
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                    if (!bosluk) {
                        t += ' ';
                        bosluk = true;
                    }
                } else {
                    t += c;
                    bosluk = false;
                }
            }
            if (t.isEmpty())
                return;
            BlokAc();
            // Set after BlokAc, which resets it to true when it opens a block.
            FBosluk = bosluk;
        }
        ParcaEkle(t, KarakterBicim(s, true));
    }
    // Appends to the last run when that is text of the same format, which keeps the run count low.
    // Needs an open block. In a run, Resim is -1 for text, -2 for a rule, and otherwise an index
    // into Resimler.
    void ParcaEkle(const QString &t, const QTextCharFormat &f)
    {
        auto &parcalar = FU.Bloklar.back().Parcalar;
        if (!parcalar.isEmpty() && parcalar.back().Resim == -1 && parcalar.back().Bicim == f)
            parcalar.back().Metin += t;
        else
            parcalar.append({t, f, -1, {}});
        FBlokUzunluk += int(t.size());
    }

    // Writes one node and what is below it; ust is the computed style of the parent. A text node
    // has an empty tag and takes its look from ust. After Durdu turns true the calls return at
    // once and the recursion unwinds.
    void Yaz(const TDugum &d, const TStil &ust)
    {
        if (Durdu())
            return;
        if (d.Etiket.isEmpty()) {
            if (!ust.Gorunmez)
                MetinEkle(d.Metin, ust);
            return;
        }
        const QString &e = d.Etiket;
        if (e == "promptercursor") {
            // The first cursor element wins; later ones only pass their content on. The element
            // gets no style of its own, so its children are written with the parent's.
            if (FU.ImlecSira < 0) {
                FU.ImlecSira = Capa();
                CapaKoy(FU.ImlecSira);
            }
            for (const auto &c : d.Cocuklar)
                Yaz(*c, ust);
            return;
        }
        const TStil s = Hesapla(d, ust);
        if (s.Gorunum == "none" || s.Gorunmez)
            return;
        if (e == "br") {
            BlokAc();
            // A line break within the block, not a new block, so no paragraph margins come between
            // the two lines.
            ParcaEkle(QString(QChar::LineSeparator), KarakterBicim(ust, true));
            // Spaces after the break are dropped, as at the start of a block.
            FBosluk = true;
            return;
        }
        if (e == "img") {
            const QString src = d.Nitelik("src").trimmed();
            if (!src.startsWith("data:", Qt::CaseInsensitive))
                return;   // embedded images only
            const QImage im = TKayanMetinBelge::VeriResimCoz(src);
            if (im.isNull())
                return;
            QTextImageFormat f;
            // The number is the index the image gets when it is appended further down.
            f.setName(QString("pravio-resim:%1").arg(FU.Resimler.size()));
            double boyut[2] = {-1, -1};   // width, height
            for (int k = 0; k < 2; ++k) {
                bool ok = false;
                // "120px" and "120" both read as 120. Anything else, such as "50%", fails to parse
                // and counts as not given.
                const double x = d.Nitelik(k == 0 ? "width" : "height").remove("px").toDouble(&ok);
                if (ok && x > 0)
                    boyut[k] = x;
            }
            // the size it takes, as the layout would give it, within the bounds: a
            // narrow image given a width can be taller than any screen
            if (boyut[0] < 0 && boyut[1] < 0) {
                // A missing side follows the picture's proportions: width 200 on a 400 x 300
                // picture gives a height of 200 * 300 / 400 = 150. With neither side given the
                // picture's own size is used.
                boyut[0] = im.width();
                boyut[1] = im.height();
            } else if (boyut[0] < 0) {
                boyut[0] = boyut[1] * im.width() / im.height();
            } else if (boyut[1] < 0) {
                boyut[1] = boyut[0] * im.height() / im.width();
            }
            f.setWidth(Sinirla(boyut[0], 0, UzunlukSinir));
            // The height is charged to the vertical budget, the width only clamped.
            f.setHeight(Dikey(boyut[1]));
            FU.Resimler.append(im);
            BlokAc();
            FU.Bloklar.back().Parcalar.append(
                {QString(QChar::ObjectReplacementCharacter), QTextCharFormat(), int(FU.Resimler.size() - 1), f});
            FBlokUzunluk += 1;
            FBosluk = false;
            return;
        }
        if (e == "hr") {
            BlokKapat();
            FBekleyenUst = std::max(FBekleyenUst, s.M[0]);
            const double yuk = s.Yukseklik >= 0 ? s.Yukseklik : 2;
            TStil kucuk = s;
            // A 1 px font without a line height of its own keeps the text line from making the
            // rule taller than yuk.
            kucuk.Boyut = 1;
            kucuk.SatirYuk.clear();
            FBaglam.append({FBaglam.back().Sol + s.M[3], FBaglam.back().Sag + s.M[1], kucuk});
            BlokAc();
            // The context was needed only to open the block; the width below is worked out from
            // the enclosing context.
            FBaglam.removeLast();
            FU.Bloklar.back().Bicim.setBottomMargin(s.M[2]);
            const QColor renk = s.Zemin.isValid() ? s.Zemin : s.Renk;
            // With a column of 1000, an indent of 40 on the left and margins of 8 on both sides,
            // the rule is 1000 - 40 - 16 = 944 wide. FGenislik is the page column's width, not a
            // cell's, so inside a table the hr leaves just its block.
            const double gen = FGenislik - FBaglam.back().Sol - FBaglam.back().Sag - s.M[1] - s.M[3];
            if (yuk > 0 && gen > 0 && FTabloDerin == 0) {
                // the rule is a solid image of its own size in a 1-px line
                QTextImageFormat f;
                // The colour travels in the image name as eight hex digits, alpha first, without
                // the leading #; TKayanMetinBelge::loadResource reads it back from there.
                f.setName("pravio-cizgi:" + renk.name(QColor::HexArgb).mid(1));
                f.setWidth(gen);
                f.setHeight(yuk);
                FU.Bloklar.back().Parcalar.append(
                    {QString(QChar::ObjectReplacementCharacter), QTextCharFormat(), -2, f});
                FBlokUzunluk += 1;
            }
            BlokKapat();
            return;
        }
        const bool baslikOnce = FBaslikIci;
        // br, img and hr have returned by now, so an id on one of them makes no anchor. This must
        // run before FBaslikIci is set below, or an h1 would take itself for a nested one.
        const int capa = CapaGerekli(d);
        if (e == "h1")
            FBaslikIci = true;
        const QString &g = s.Gorunum;
        // FTabloDerin is 0 for an outermost table, so three nested levels become real tables and
        // the fourth falls through to the block branch.
        if ((g == "table" || g == "inline-table") && FTabloDerin < TabloDerinSinir) {
            TabloYaz(d, s, capa);
            FBaslikIci = baslikOnce;
            return;
        }
        // a table past the depth bound is a block, its rows and cells blocks in it
        const bool blok = g == "block" || g == "list-item" || g == "flex" || g == "grid" || g == "table"
                          || g == "inline-table" || g == "flow-root" || g == "table-row" || g == "table-cell"
                          || g == "table-row-group" || e == "ul" || e == "ol" || e == "li";
        if (blok) {
            // a new block starts; an empty one just opened (anchors only) is reused
            if (FBlokAcik && FBlokUzunluk > 0)
                BlokKapat();
            const bool kutuVar =
                (s.Zemin.isValid() && s.Zemin.alpha() > 0) || s.D[0] > 0 || s.D[1] > 0 || s.D[2] > 0 || s.D[3] > 0;
            // copied: the append below may move the contexts
            const double ustSol = FBaglam.back().Sol, ustSag = FBaglam.back().Sag;
            // Margins that meet collapse to the larger one, while padding is added on top: 10 px
            // pending, a margin of 16 and a padding of 5 give 21.
            FBekleyenUst = std::max(FBekleyenUst, s.M[0]) + s.D[0];
            FBekleyenDolgu += s.D[0];
            TBaglam yeni{ustSol + s.M[3] + s.D[3], ustSag + s.M[1] + s.D[1], s};
            const bool bosAcik = FBlokAcik && FBlokUzunluk == 0;
            FBaglam.append(yeni);
            // Index of the first block that belongs to this element: the empty one taken over, or
            // the next one to be appended.
            const int ilkBlok = bosAcik ? FU.Bloklar.size() - 1 : FU.Bloklar.size();
            // The empty block was opened with the outer context. It is removed and opened again at
            // the same index, so that it gets this element's indent, alignment and line height.
            if (bosAcik) {
                // take the new context's look and the margin collected so far
                TUyarlanmisBelge::TBlok &b = FU.Bloklar.back();
                const double ustM = std::max(b.Bicim.topMargin(), FBekleyenUst);
                const int liste = b.Liste;   // an item's first paragraph carries its marker
                FBlokAcik = false;
                FBekleyenUst = ustM;
                FU.Bloklar.removeLast();   // anchors in it keep their block number and offset 0
                BlokAc();
                FU.Bloklar.back().Liste = liste;
            }
            if (kutuVar && capa >= 0)
                FU.Dolgu[capa] = s.D[0];
            if (capa >= 0)
                CapaKoy(capa);
            if (kutuVar)
                BlokAc();   // a box always has a block, also when empty
            if (e == "li") {
                // Opened even for an empty item, since the marker needs a block to stand on.
                BlokAc();
                if (s.ListeTuru != "none")
                    FU.Bloklar.back().Liste = ListeIcin(s);
                FBosluk = true;
            }
            const bool liste = e == "ul" || e == "ol";
            if (liste)
                FListeYigin.append(-1);   // the list is made with its first item
            for (const auto &c : d.Cocuklar)
                Yaz(*c, s);
            if (liste)
                FListeYigin.removeLast();
            FBaglam.removeLast();
            BlokKapat();
            const int sonBlok = FU.Bloklar.size() - 1;
            // The element has at least one block, so its bottom space goes on the last of them.
            // Nested elements ending on the same block add up: 4 from an li and 16 from its ul
            // make 20.
            if (sonBlok >= ilkBlok && sonBlok >= 0) {
                QTextBlockFormat &f = FU.Bloklar[sonBlok].Bicim;
                f.setBottomMargin(f.bottomMargin() + s.D[2] + s.M[2]);
                FBekleyenUst = 0;
                FBekleyenDolgu = 0;
                if (kutuVar && s.Zemin.isValid() && s.Zemin.alpha() > 0 && FTabloDerin > 0) {
                    // inside a cell the box edges are the cell's: the blocks carry the colour
                    for (int i = ilkBlok; i <= sonBlok; ++i)
                        FU.Bloklar[i].Bicim.setBackground(s.Zemin);
                } else if (kutuVar && s.Zemin.isValid() && s.Zemin.alpha() > 0) {
                    // The box names its blocks by first and last index, both included; its
                    // vertical extent isn't known before the layout. Sol and Sag are both x
                    // positions from the column's left edge: with a width of 1000 and 20 px of
                    // margin on the right, Sag is 980.
                    TUyarlanmisBelge::TKutu k;
                    k.Bas = ilkBlok;
                    k.Son = sonBlok;
                    for (int i = 0; i < 4; ++i)
                        k.D[i] = s.D[i];
                    k.Sol = ustSol + s.M[3];
                    k.Sag = FGenislik - (ustSag + s.M[1]);
                    k.Renk = s.Zemin;
                    FU.Kutular.append(k);
                }
            } else {
                // No block was written, so the bottom margin joins the pending space and collapses
                // with what comes next.
                FBekleyenUst = std::max(FBekleyenUst, s.M[2]);
            }
        } else {
            // inline: custom elements (storyItem, pagenum, cc, pi, ...) style their text
            if (capa >= 0)
                CapaKoy(capa);
            for (const auto &c : d.Cocuklar)
                Yaz(*c, s);
        }
        FBaslikIci = baslikOnce;
    }

    QTextListFormat::Style ListeStil(const QString &t) const
    {
        if (t == "circle")
            return QTextListFormat::ListCircle;
        if (t == "square")
            return QTextListFormat::ListSquare;
        if (t == "decimal")
            return QTextListFormat::ListDecimal;
        if (t == "lower-alpha" || t == "lower-latin")
            return QTextListFormat::ListLowerAlpha;
        if (t == "upper-alpha" || t == "upper-latin")
            return QTextListFormat::ListUpperAlpha;
        if (t == "lower-roman")
            return QTextListFormat::ListLowerRoman;
        if (t == "upper-roman")
            return QTextListFormat::ListUpperRoman;
        return QTextListFormat::ListDisc;
    }
    // The list of the enclosing ul/ol, made on its first item; an item outside any list
    // gets one of its own.
    int ListeIcin(const TStil &s)
    {
        // -1 on the stack means that the enclosing ul or ol has no item yet. The first item's
        // marker style thus decides the style of the whole list.
        if (!FListeYigin.isEmpty() && FListeYigin.back() >= 0)
            return FListeYigin.back();
        QTextListFormat f;
        f.setStyle(ListeStil(s.ListeTuru));
        f.setIndent(0);   // the indent is the list's padding, already in the block margins
        FU.Listeler.append(f);
        const int k = int(FU.Listeler.size() - 1);
        if (!FListeYigin.isEmpty())
            FListeYigin.back() = k;
        return k;
    }

    // A default QTextLength has the variable type, which leaves the width to the layout. It is
    // returned for auto, for unreadable values and for those not above 0; percentages stop at 100.
    static QTextLength GenislikCoz(const QString &g, double em)
    {
        if (g.isEmpty() || g == "auto")
            return {};
        if (g.endsWith('%')) {
            bool ok = false;
            const double x = g.chopped(1).trimmed().toDouble(&ok);
            return ok && x > 0 ? QTextLength(QTextLength::PercentageLength, std::min(x, 100.0)) : QTextLength();
        }
        bool ok = false;
        const double x = Uzunluk(g, em, 0, &ok);
        return ok && x > 0 ? QTextLength(QTextLength::FixedLength, Sinirla(x, 0, UzunlukSinir)) : QTextLength();
    }

    // A table with its rows and cells (spans placed on a grid, as a browser does).
    void TabloYaz(const TDugum &d, const TStil &s, int capa)
    {
        struct THucreOge {
            const TDugum *Dugum;
            TStil Stil;
        };
        struct TSatirOge {
            QVector<THucreOge> Hucreler;
        };
        QVector<TSatirOge> satirlar;
        // Hidden rows are left out, while a row without cells is kept and still counts for row
        // spans. Rows keep their document order, also those of thead and tfoot.
        const auto satirAl = [&](const TDugum &tr, const TStil &ust) {
            const TStil ts = Hesapla(tr, ust);
            if (ts.Gorunum == "none" || ts.Gorunmez)
                return;
            TSatirOge r;
            for (const auto &c : tr.Cocuklar) {
                if (c->Etiket != "td" && c->Etiket != "th")
                    continue;
                const TStil cs = Hesapla(*c, ts);
                // An invisible cell, unlike one with display none, keeps its place in the grid;
                // Yaz then leaves out its text.
                if (cs.Gorunum == "none")
                    continue;
                r.Hucreler.append({c.get(), cs});
            }
            satirlar.append(r);
        };
        for (const auto &c : d.Cocuklar) {
            if (c->Etiket == "tr")
                satirAl(*c, s);
            else if (c->Etiket == "thead" || c->Etiket == "tbody" || c->Etiket == "tfoot") {
                const TStil gs = Hesapla(*c, s);
                if (gs.Gorunum == "none" || gs.Gorunmez)
                    continue;
                for (const auto &t : c->Cocuklar)
                    if (t->Etiket == "tr")
                        satirAl(*t, gs);
            }
        }
        // place the cells on the grid
        QVector<QVector<bool>> dolu;
        QVector<TUyarlanmisBelge::THucre> yer;
        // Points into satirlar, which must not change from here on. yer and oge run in parallel,
        // one entry for each placed cell.
        QVector<const THucreOge *> oge;
        int sutun = 0;
        const auto kapla = [](const TDugum &h, const char *ad) {
            bool ok = false;
            const int n = h.Nitelik(ad).trimmed().toInt(&ok);
            // A missing or unreadable span counts as 1, and so does 0. The upper bound limits how
            // far a single cell can grow the grid.
            return ok ? std::clamp(n, 1, 1000) : 1;
        };
        for (int r = 0; r < satirlar.size(); ++r) {
            int c = 0;
            for (const THucreOge &h : satirlar[r].Hucreler) {
                // Skips columns taken by a cell that spans down from a row above. If the first row
                // is A with rowspan 2 and then B, the second row's first cell lands in column 1.
                while (r < dolu.size() && c < dolu[r].size() && dolu[r][c])
                    ++c;
                TUyarlanmisBelge::THucre y;
                y.Satir = r;
                y.Sutun = c;
                y.SutunKapla = kapla(*h.Dugum, "colspan");
                // A span can't go past the last row: in a table of 3 rows, rowspan 5 in row 1
                // becomes 2.
                y.SatirKapla = std::min(kapla(*h.Dugum, "rowspan"), int(satirlar.size()) - r);
                for (int i = r; i < r + y.SatirKapla; ++i) {
                    if (dolu.size() <= i)
                        dolu.resize(i + 1);
                    if (dolu[i].size() < c + y.SutunKapla)
                        dolu[i].resize(c + y.SutunKapla);
                    for (int j = c; j < c + y.SutunKapla; ++j)
                        dolu[i][j] = true;
                }
                c += y.SutunKapla;
                sutun = std::max(sutun, c);
                yer.append(y);
                oge.append(&h);
            }
        }
        if (FBlokAcik && FBlokUzunluk > 0)
            BlokKapat();
        if (FBlokAcik) {
            // an empty block holding anchors only: no line of its own above the table
            FU.Bloklar.back().Bicim.setLineHeight(0, QTextBlockFormat::FixedHeight);
            BlokKapat();
        }
        // The table's anchor gets a block of its own above the table, with no line height. This
        // comes before the empty-table return, so an id on a table without cells still has a
        // position.
        if (capa >= 0) {
            CapaKoy(capa);
            FU.Bloklar.back().Bicim.setLineHeight(0, QTextBlockFormat::FixedHeight);
            BlokKapat();
        }
        if (yer.isEmpty())
            return;   // nothing to lay out

        TUyarlanmisBelge::TTablo t;
        t.Satir = int(satirlar.size());
        t.Sutun = sutun;
        QTextTableFormat &f = t.Bicim;
        // Valid only until the cells push their contexts in the loop below, as the append may move
        // the list.
        const TBaglam &b = FBaglam.back();
        f.setTopMargin(std::max(FBekleyenUst, s.M[0]));
        f.setBottomMargin(s.M[2]);
        f.setLeftMargin(b.Sol + s.M[3]);
        f.setRightMargin(b.Sag + s.M[1]);
        f.setPadding(0);
        const bool kenarAttr = d.NitelikVar("border");
        bool hucreKenar = false;
        for (const THucreOge *h : oge)
            hucreKenar = hucreKenar || h->Stil.Kenar > 0;
        // The table's own border wins; otherwise a border on any cell gives the whole table one of
        // 1 px.
        const double kenar = s.Kenar > 0 ? s.Kenar : (hucreKenar ? 1 : 0);
        f.setBorder(kenar);
        f.setBorderStyle(kenar > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        if (kenar > 0)
            f.setBorderBrush(s.KenarRenk.isValid() ? s.KenarRenk : (kenarAttr ? QColor(128, 128, 128) : s.Renk));
        f.setBorderCollapse(s.KenarBirlesik);
        bool ok = false;
        const double bosluk = d.Nitelik("cellspacing").trimmed().toDouble(&ok);
        // spacing and padding come in every row
        const int kez = 2 * (t.Satir + 1);
        f.setCellSpacing(s.KenarBirlesik ? 0 : (ok ? Dikey(bosluk, kez) : 2));
        const double dolgu = d.Nitelik("cellpadding").trimmed().toDouble(&ok);
        const bool dolguAttr = ok;
        f.setCellPadding(ok ? Dikey(dolgu, kez) : 1);
        if (s.Hiza == "center" || d.Nitelik("align").toLower() == "center")
            f.setAlignment(Qt::AlignHCenter);
        else if (d.Nitelik("align").toLower() == "right")
            f.setAlignment(Qt::AlignRight);
        const QTextLength tg = GenislikCoz(s.Gen, s.Boyut);
        if (tg.type() != QTextLength::VariableLength)
            f.setWidth(tg);
        // column widths from the cells that span one column
        QVector<QTextLength> sutunlar(sutun);
        // In each column the first cell with a usable width decides. Cells spanning several
        // columns don't count, as their width can't be assigned to one of them.
        for (int i = 0; i < yer.size(); ++i)
            if (yer[i].SutunKapla == 1 && sutunlar[yer[i].Sutun].type() == QTextLength::VariableLength)
                sutunlar[yer[i].Sutun] = GenislikCoz(oge[i]->Stil.Gen, oge[i]->Stil.Boyut);
        f.setColumnWidthConstraints(sutunlar);

        // The table's top margin has taken the pending space; left here, it would be added again
        // in the first cell.
        FBekleyenUst = 0;
        FBekleyenDolgu = 0;
        // Tables inside the cells are appended to the same list while this one is being written,
        // so it is found again by index; a reference could dangle.
        const int ti = int(FU.Tablolar.size());
        FU.Tablolar.append(t);
        const int tabloBas = int(FU.Bloklar.size());
        // While this is above 0, boxes become block backgrounds and an hr draws no rule image.
        ++FTabloDerin;
        for (int i = 0; i < yer.size(); ++i) {
            const THucreOge &h = *oge[i];
            TUyarlanmisBelge::THucre &y = yer[i];
            QTextTableCellFormat &cf = y.Bicim;
            const TStil &cs = h.Stil;
            // With a cellpadding attribute, a cell whose style has exactly 1 px on all sides sets
            // nothing, which leaves the table's padding in force.
            if (!dolguAttr || cs.D[0] != 1 || cs.D[1] != 1 || cs.D[2] != 1 || cs.D[3] != 1) {
                cf.setTopPadding(cs.D[0]);
                cf.setRightPadding(cs.D[1]);
                cf.setBottomPadding(cs.D[2]);
                cf.setLeftPadding(cs.D[3]);
            }
            QColor zemin = cs.Zemin;
            if (!zemin.isValid()) {
                // the row's colour shows through the cell
                const TDugum *tr = h.Dugum->Ust;
                if (tr) {
                    const TStil rs = Hesapla(*tr, s);
                    zemin = rs.Zemin;
                }
            }
            if (zemin.isValid() && zemin.alpha() > 0)
                cf.setBackground(zemin);
            if (cs.DikeyHiza == "top")
                cf.setVerticalAlignment(QTextCharFormat::AlignTop);
            else if (cs.DikeyHiza == "bottom")
                cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
            else
                cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            // a cell's blocks start at its own edges
            FBaglam.append({0, 0, cs});
            // Makes the first content open a new block, so that no block is shared between cells
            // or with the text before the table.
            FBlokAcik = false;
            y.Bas = int(FU.Bloklar.size());
            const int cellCapa = CapaGerekli(*h.Dugum);
            if (cellCapa >= 0)
                CapaKoy(cellCapa);
            for (const auto &c : h.Dugum->Cocuklar)
                Yaz(*c, cs);
            // Keeps Bas to Son a range of at least one block, also for a cell whose content was
            // skipped because the writing was stopped.
            if (int(FU.Bloklar.size()) == y.Bas)
                BlokAc();   // every cell has a block
            BlokKapat();
            // Space left over at the end of a cell must not move into the next one.
            FBekleyenUst = 0;
            FBekleyenDolgu = 0;
            y.Son = int(FU.Bloklar.size()) - 1;
            FBaglam.removeLast();
        }
        --FTabloDerin;
        TUyarlanmisBelge::TTablo &son = FU.Tablolar[ti];
        son.Bas = tabloBas;
        son.Son = int(FU.Bloklar.size()) - 1;
        // Copied after the loop, which fills in each cell's format and block range.
        son.Hucreler = yer;
        FBlokAcik = false;
        FBekleyenUst = 0;
    }

    // icGenislik: the column inside the body margins (the root frame's margins)
    void Basla(const TStil &govde, double icGenislik)
    {
        FGenislik = icGenislik;
        FBaglam.append({0, 0, govde});
    }
    double IlkUst() const { return FIlkUst; }
    double IlkDolgu() const { return FIlkDolgu; }

private:
    TCssBasamak::TKuralDizin FDizin;
    // The result being built belongs to the caller and must outlive the writer.
    TUyarlanmisBelge &FU;
    double FGenislik;
    bool FBaslikIci = false;
    QVector<TBaglam> FBaglam;
    bool FBlokAcik = false;
    // Length of the open block; 0 with FBlokAcik set means it holds anchors at most and can be
    // reused.
    int FBlokUzunluk = 0;
    // True when the text so far ends in collapsible white space or a line break, or the block is
    // new: the next space is then dropped.
    bool FBosluk = true;
    // Space above the next block, collected from margins and paddings until BlokAc uses it.
    double FBekleyenUst = 0;
    double FBekleyenDolgu = 0;   // the part of FBekleyenUst that is padding
    double FIlkUst = 0;
    double FIlkDolgu = 0;
    QVector<int> FListeYigin;   // enclosing ul/ol: their list, -1 before the first item
    int FTabloDerin = 0;
    // Shared by the whole script and never refilled.
    double FKalanDikey = DikeyButce;
    std::function<bool()> FDur;
    int FDurSayac = 0;
    bool FDurdu = false;
};

}   // namespace

TUyarlanmisBelge TCssYazici::Yaz(const TKurallar &kurallar, const TDugum &kok, int Genislik,
                                 const std::function<bool()> &Dur)
{
    TUyarlanmisBelge u;
    TYazici y(kurallar, u, Genislik, Dur);
    // html and body give the root style; a script without them gets them implied
    TDugum bosHtml, bosBody;
    bosHtml.Etiket = "html";
    bosBody.Etiket = "body";
    const TDugum *html = TCssBasamak::EtiketBul(kok, "html");
    const TDugum *body = TCssBasamak::EtiketBul(kok, "body");
    TStil kokStil;
    // Styles inherit down the chain from an empty root through html to body, so the order of these
    // two lines is fixed.
    const TStil hs = y.Hesapla(html ? *html : bosHtml, kokStil);
    const TStil bs = y.Hesapla(body ? *body : bosBody, hs);
    // QMarginsF takes left, top, right, bottom, while M runs top, right, bottom, left.
    u.KokMarjin = QMarginsF(bs.M[3], bs.M[0], bs.M[1], bs.M[2]);
    u.KelimeBol = bs.KelimeBol;
    u.SagdanSola = bs.Rtl;
    y.Basla(bs, Genislik - bs.M[1] - bs.M[3]);   // body margins are the root frame's
    // children of body, or of the document when there is no body
    std::function<void(const TDugum &)> yaz = [&](const TDugum &d) {
        for (const auto &c : d.Cocuklar) {
            // html and body nodes are only stepped through, wherever they stand; whatever else is
            // found is written with the body's style as its parent.
            if (c->Etiket == "html" || c->Etiket == "body") {
                yaz(*c);
                continue;
            }
            y.Yaz(*c, bs);
        }
    };
    yaz(kok);
    // the body's top margin collapses with the first block's, as in a browser
    u.KokMarjin.setTop(std::max(bs.M[0], y.IlkUst() - y.IlkDolgu()) + y.IlkDolgu());
    // Boxes were measured from the column's left edge; both x positions move by the body's left
    // margin to count from the page edge.
    for (auto &k : u.Kutular) {
        k.Sol += bs.M[3];
        k.Sag += bs.M[3];
    }
    return u;
}
