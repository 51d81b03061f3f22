#include "engine/belge/CssUyarlayici.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QSemaphore>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// The tree the cascade works on.
namespace {

struct TDugum {
    QString Etiket;   // lower case; empty for a text node
    QString Metin;
    QVector<QPair<QString, QString>> Nitelikler;
    std::vector<std::unique_ptr<TDugum>> Cocuklar;
    TDugum *Ust = nullptr;

    bool NitelikVar(const QString &ad) const
    {
        for (const auto &n : Nitelikler)
            if (n.first == ad)
                return true;
        return false;
    }
    QString Nitelik(const QString &ad) const
    {
        for (const auto &n : Nitelikler)
            if (n.first == ad)
                return n.second;
        return {};
    }
    bool SinifVar(const QString &s) const
    {
        for (const auto &n : Nitelikler) {
            if (n.first != QLatin1String("class"))
                continue;
            for (const auto p : QStringView(n.second).tokenize(u' ', Qt::SkipEmptyParts))
                if (p == s)
                    return true;
        }
        return false;
    }
    TDugum *Ekle(std::unique_ptr<TDugum> d)
    {
        d->Ust = this;
        Cocuklar.push_back(std::move(d));
        return Cocuklar.back().get();
    }
};

constexpr int EnDerin = 200;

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
    kok->Etiket = "#kok";
    struct TIs {
        const THtmlDugum *Kaynak;
        TDugum *Hedef;
        int Derin;
    };
    std::vector<TIs> yigin{{belge.Kok(), kok.get(), 0}};
    while (!yigin.empty()) {
        const TIs is = yigin.back();
        yigin.pop_back();
        for (const THtmlDugum *c = is.Kaynak->IlkCocuk(); c; c = c->Sonraki()) {
            auto d = std::make_unique<TDugum>();
            if (c->MetinMi()) {
                d->Metin = c->Metin();
                is.Hedef->Ekle(std::move(d));
            } else if (c->OgeMi()) {
                d->Etiket = c->Ad().toLower();
                for (const THtmlOznitelik &o : c->Oznitelikler())
                    d->Nitelikler.append({o.Ad.toLower(), o.Deger});
                TDugum *e = is.Hedef->Ekle(std::move(d));
                yigin.push_back({c, is.Derin < EnDerin ? e : is.Hedef, is.Derin + 1});
            }
        }
    }
    return kok;
}

// ---------------------------------------------------------------------------
// CSS

struct TSecimParca {
    QString Etiket;   // empty or "*" = any
    QStringList Kodlar, Siniflar, SahteSiniflar;
    struct TNit {
        QString Ad, Islem, Deger;
    };
    QVector<TNit> Nitelikler;
    bool SahteOge = false;   // ::before and the like: generated content, never matched
    QChar Baglac;            // combinator to the part on the left: ' ', '>', or null
};

struct TSecim {
    QVector<TSecimParca> Parcalar;
    int Ozgulluk = 0;
};

struct TBildirim {
    QString Ad, Deger;
    bool Onemli = false;
};

QVector<TBildirim> BildirimlerAyristir(const QString &metin)
{
    QVector<TBildirim> r;
    QString parca;
    QChar tirnak;
    auto bitir = [&] {
        const qsizetype k = parca.indexOf(':');
        if (k > 0) {
            TBildirim b;
            b.Ad = parca.left(k).trimmed().toLower();
            b.Deger = parca.mid(k + 1).trimmed();
            static const QRegularExpression onemli("!\\s*important\\s*$", QRegularExpression::CaseInsensitiveOption);
            const auto m = onemli.match(b.Deger);
            if (m.hasMatch()) {
                b.Onemli = true;
                b.Deger = b.Deger.left(m.capturedStart()).trimmed();
            }
            if (!b.Ad.isEmpty())
                r.append(b);
        }
        parca.clear();
    };
    for (const QChar c : metin) {
        if (!tirnak.isNull()) {
            if (c == tirnak)
                tirnak = QChar();
            parca += c;
        } else if (c == '"' || c == '\'') {
            tirnak = c;
            parca += c;
        } else if (c == ';') {
            bitir();
        } else {
            parca += c;
        }
    }
    bitir();
    return r;
}

bool SecimAyristir(const QString &metin, TSecim &secim)
{
    const QString s = metin.trimmed();
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    const qsizetype n = s.size();
    QChar baglac;
    int a = 0, b = 0, c = 0;
    while (i < n) {
        // combinator
        bool bosluk = false;
        while (i < n && s[i].isSpace()) {
            ++i;
            bosluk = true;
        }
        if (i < n && (s[i] == '>' || s[i] == '+' || s[i] == '~')) {
            if (s[i] != '>')
                return false;   // sibling combinators are not needed here
            baglac = '>';
            ++i;
            while (i < n && s[i].isSpace())
                ++i;
        } else if (bosluk && !secim.Parcalar.isEmpty()) {
            baglac = ' ';
        }
        if (i >= n)
            break;
        TSecimParca p;
        p.Baglac = secim.Parcalar.isEmpty() ? QChar() : baglac;
        auto ad = [&]() {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '-' || s[j] == '_'))
                ++j;
            QString r = s.mid(i, j - i);
            i = j;
            return r;
        };
        if (s[i] == '*') {
            p.Etiket = "*";
            ++i;
        } else if (s[i].isLetter()) {
            p.Etiket = ad().toLower();
            ++c;
        }
        while (i < n && !s[i].isSpace() && s[i] != '>') {
            if (s[i] == '.') {
                ++i;
                p.Siniflar << ad();
                ++b;
            } else if (s[i] == '#') {
                ++i;
                p.Kodlar << ad();
                ++a;
            } else if (s[i] == '[') {
                const qsizetype son = s.indexOf(']', i);
                if (son < 0)
                    return false;
                const QString ic = s.mid(i + 1, son - i - 1).trimmed();
                i = son + 1;
                static const QRegularExpression re("^([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*(?:([~|^$*]?=)\\s*(.*))?$");
                const auto m = re.match(ic);
                if (!m.hasMatch())
                    return false;
                TSecimParca::TNit nt;
                nt.Ad = m.captured(1).toLower();
                nt.Islem = m.captured(2);
                nt.Deger = m.captured(3).trimmed();
                if (nt.Deger.size() >= 2 && (nt.Deger.front() == '"' || nt.Deger.front() == '\''))
                    nt.Deger = nt.Deger.mid(1, nt.Deger.size() - 2);
                p.Nitelikler << nt;
                ++b;
            } else if (s[i] == ':') {
                ++i;
                if (i < n && s[i] == ':') {
                    ++i;
                    p.SahteOge = true;
                    ad();
                    ++c;
                    continue;
                }
                const QString sah = ad().toLower();
                if (sah == "before" || sah == "after" || sah == "first-line" || sah == "first-letter")
                    p.SahteOge = true;
                else
                    p.SahteSiniflar << sah;
                if (i < n && s[i] == '(') {   // functional pseudo-class: never matched
                    const qsizetype son = s.indexOf(')', i);
                    i = son < 0 ? n : son + 1;
                    p.SahteSiniflar << "#fonksiyon";
                }
                ++b;
            } else {
                return false;
            }
        }
        secim.Parcalar << p;
    }
    secim.Ozgulluk = a * 10000 + b * 100 + c;
    return !secim.Parcalar.isEmpty();
}

bool ParcaUyar(const TSecimParca &p, const TDugum &d)
{
    if (p.SahteOge)
        return false;
    if (!p.Etiket.isEmpty() && p.Etiket != "*" && p.Etiket != d.Etiket)
        return false;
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
        if (nt.Islem.isEmpty())
            continue;
        if (nt.Islem == "=" && v != nt.Deger)
            return false;
        if (nt.Islem == "~=" && !v.split(' ', Qt::SkipEmptyParts).contains(nt.Deger))
            return false;
        if (nt.Islem == "^=" && !v.startsWith(nt.Deger))
            return false;
        if (nt.Islem == "$=" && !v.endsWith(nt.Deger))
            return false;
        if (nt.Islem == "*=" && !v.contains(nt.Deger))
            return false;
        if (nt.Islem == "|=" && v != nt.Deger && !v.startsWith(nt.Deger + "-"))
            return false;
    }
    for (const auto &sh : p.SahteSiniflar) {
        if (sh == "empty") {
            for (const auto &c : d.Cocuklar)
                if (!c->Etiket.isEmpty() || !c->Metin.isEmpty())
                    return false;
        } else if (sh == "first-child") {
            if (!d.Ust)
                return false;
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

bool SecimUyar(const TSecim &s, const TDugum &d)
{
    int k = s.Parcalar.size() - 1;
    if (!ParcaUyar(s.Parcalar[k], d))
        return false;
    const TDugum *cur = &d;
    while (k > 0) {
        const QChar b = s.Parcalar[k].Baglac;
        --k;
        if (b == '>') {
            cur = cur->Ust;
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

// Computed style of one element (only what the output needs).
struct TStil {
    // inherited
    QColor Renk{Qt::black};
    double Boyut = 16;
    QString Aile = "serif";
    int Kalinlik = 400;
    bool Italik = false;
    QString Donusum;
    QString Hiza;
    QString SatirYuk;   // as written: "1.5", "20px", "150%"
    bool Rtl = false;
    bool Gorunmez = false;   // visibility: hidden
    bool Pre = false;
    bool KelimeBol = false;
    QString ListeTuru;   // list-style-type
    // not inherited
    QString Gorunum = "inline";
    QColor Zemin;
    double M[4] = {0, 0, 0, 0};   // margin top, right, bottom, left
    double D[4] = {0, 0, 0, 0};   // padding
    double Yukseklik = -1;
    QString Dekor;
    QString DikeyHiza;
    QString Gen;         // width as written ("30%", "200px")
    double Kenar = -1;   // border width; -1 none given
    QColor KenarRenk;
    bool KenarBirlesik = false;   // border-collapse: collapse
};

double Uzunluk(const QString &v, double em, double yuzdeTaban, bool *ok = nullptr)
{
    static const QRegularExpression re("^([-+]?[0-9]*\\.?[0-9]+)\\s*(px|em|rem|pt|%|ex|pc|in|cm|mm)?$",
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(v.trimmed());
    if (ok)
        *ok = m.hasMatch();
    if (!m.hasMatch())
        return 0;
    const double x = m.captured(1).toDouble();
    const QString b = m.captured(2).toLower();
    if (b.isEmpty() || b == "px")
        return x;   // unitless accepted as px, as quirks mode does
    if (b == "em")
        return x * em;
    if (b == "rem")
        return x * 16;
    if (b == "ex")
        return x * em / 2;
    if (b == "pt")
        return x * 4.0 / 3.0;
    if (b == "pc")
        return x * 16;
    if (b == "in")
        return x * 96;
    if (b == "cm")
        return x * 96 / 2.54;
    if (b == "mm")
        return x * 96 / 25.4;
    if (b == "%")
        return x * yuzdeTaban / 100.0;
    return x;
}

QColor RenkCoz(const QString &v0)
{
    const QString v = v0.trimmed();
    static const QRegularExpression rgb(
        "^rgba?\\(\\s*([0-9.]+%?)\\s*[, ]\\s*([0-9.]+%?)\\s*[, ]\\s*([0-9.]+%?)\\s*(?:[,/]\\s*([0-9.]+%?)\\s*)?\\)$",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = rgb.match(v);
    if (m.hasMatch()) {
        auto kanal = [](const QString &s) {
            return s.endsWith('%') ? qRound(s.chopped(1).toDouble() * 2.55) : qRound(s.toDouble());
        };
        QColor c(qBound(0, kanal(m.captured(1)), 255), qBound(0, kanal(m.captured(2)), 255),
                 qBound(0, kanal(m.captured(3)), 255));
        if (!m.captured(4).isEmpty()) {
            const QString a = m.captured(4);
            c.setAlphaF(qBound(0.0, a.endsWith('%') ? a.chopped(1).toDouble() / 100 : a.toDouble(), 1.0));
        }
        return c;
    }
    if (v.compare("transparent", Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    QColor c = QColor::fromString(v);
    if (!c.isValid() && QRegularExpression("^[0-9A-Fa-f]{6}$").match(v).hasMatch())
        c = QColor::fromString("#" + v);
    return c;
}

}   // namespace

struct TCssUyarlayici::TKural {
    TSecim Secim;
    QVector<TBildirim> Bildirimler;
    int Sira = 0;
};

namespace {

void StilMetniAyristir(const QString &css0, std::vector<std::unique_ptr<TCssUyarlayici::TKural>> &kurallar)
{
    QString css = css0;
    static const QRegularExpression yorum("/\\*.*?\\*/", QRegularExpression::DotMatchesEverythingOption);
    css.remove(yorum);
    css.remove("<!--");
    css.remove("-->");
    qsizetype i = 0;
    const qsizetype n = css.size();
    while (i < n) {
        while (i < n && css[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (css[i] == '@') {
            // at-rules: skip a ";" statement or a whole block
            qsizetype j = i;
            while (j < n && css[j] != ';' && css[j] != '{')
                ++j;
            if (j >= n)
                break;
            if (css[j] == ';') {
                i = j + 1;
                continue;
            }
            int derin = 0;
            for (; j < n; ++j) {
                if (css[j] == '{')
                    ++derin;
                else if (css[j] == '}' && --derin == 0)
                    break;
            }
            i = j + 1;
            continue;
        }
        const qsizetype ac = css.indexOf('{', i);
        if (ac < 0)
            break;
        const qsizetype kapa = css.indexOf('}', ac);
        const QString secimler = css.mid(i, ac - i);
        const QString govde = css.mid(ac + 1, (kapa < 0 ? n : kapa) - ac - 1);
        i = kapa < 0 ? n : kapa + 1;
        const auto bildirimler = BildirimlerAyristir(govde);
        for (const QString &tek : secimler.split(',')) {
            auto k = std::make_unique<TCssUyarlayici::TKural>();
            if (!SecimAyristir(tek, k->Secim))
                continue;
            k->Bildirimler = bildirimler;
            k->Sira = int(kurallar.size());
            kurallar.push_back(std::move(k));
        }
    }
}

// The border shorthand: width, style and colour in any order.
void KenarCoz(TStil &s, const QString &v)
{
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
            s.Kenar = 0;
            return;
        } else if (cizgi.contains(t))
            cizgiVar = true;
        else if (const QColor c = RenkCoz(t); c.isValid())
            s.KenarRenk = c;
    }
    if (gen >= 0)
        s.Kenar = gen;
    else if (cizgiVar)
        s.Kenar = 3;
}

void Uygula(TStil &s, const TStil &ust, const TBildirim &b)
{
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
        if (!c.isValid() && a == "background")
            for (const QString &t : v.split(' ', Qt::SkipEmptyParts))
                if ((c = RenkCoz(t)).isValid())
                    break;
        if (c.isValid())
            s.Zemin = c;
    } else if (a == "font-size") {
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
            const double x = Uzunluk(v, ust.Boyut, ust.Boyut, &ok);
            if (ok && x >= 0)
                s.Boyut = x;
        }
    } else if (a == "font-family")
        s.Aile = v;
    else if (a == "font-weight") {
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
        static const QStringList turler{"none",        "disc",        "circle",      "square",
                                        "decimal",     "lower-alpha", "upper-alpha", "lower-latin",
                                        "upper-latin", "lower-roman", "upper-roman"};
        for (const QString &t : vk.split(' ', Qt::SkipEmptyParts))
            if (turler.contains(t))
                s.ListeTuru = t;
    } else if (a == "width")
        s.Gen = vk;
    else if (a == "border")
        KenarCoz(s, v);
    else if (a == "border-width") {
        bool ok;
        const double x = Uzunluk(v.split(' ', Qt::SkipEmptyParts).value(0), s.Boyut, 0, &ok);
        if (ok)
            s.Kenar = x;
    } else if (a == "border-color") {
        const QColor c = RenkCoz(v.split(' ', Qt::SkipEmptyParts).value(0));
        if (c.isValid())
            s.KenarRenk = c;
    } else if (a == "border-style") {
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
        const auto t = v.split(' ', Qt::SkipEmptyParts);
        if (t.isEmpty() || t.size() > 4)
            return;
        double x[4];
        for (int k = 0; k < t.size(); ++k)
            x[k] = Uzunluk(t[k], s.Boyut, 0);
        double *h = a == "margin" ? s.M : s.D;
        if (t.size() == 1)
            h[0] = h[1] = h[2] = h[3] = x[0];
        else if (t.size() == 2) {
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
        static const QStringList yon{"top", "right", "bottom", "left"};
        for (int k = 0; k < 4; ++k) {
            if (a == "margin-" + yon[k])
                s.M[k] = Uzunluk(v, s.Boyut, 0);
            else if (a == "padding-" + yon[k])
                s.D[k] = Uzunluk(v, s.Boyut, 0);
        }
    }
}

// Browser defaults for the tags a script uses.
void Varsayilan(TStil &s, const QString &e)
{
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
        s.Boyut /= 1.2;
    } else if (e == "big") {
        s.Boyut *= 1.2;
    } else if (e == "hr") {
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
            static const double b[7] = {10, 13, 16, 18, 24, 32, 48};
            const QString v = d.Nitelik("size").trimmed();
            int k = v.toInt();
            if (v.startsWith('+') || v.startsWith('-'))
                k = 3 + k;
            if (k >= 1)
                s.Boyut = b[qBound(1, k, 7) - 1];
        }
    }
    if (d.NitelikVar("dir"))
        s.Rtl = d.Nitelik("dir").toLower() == "rtl";
    const QString &e = d.Etiket;
    if (e == "td" || e == "th" || e == "table" || e == "col") {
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

class TYazici {
public:
    TYazici(const std::vector<std::unique_ptr<TCssUyarlayici::TKural>> &k, TUyarlanmisBelge &u, int gen)
        : FKurallar(k), FU(u), FGenislik(gen)
    {
    }

    TStil Hesapla(const TDugum &d, const TStil &ust) const
    {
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
        QVector<QPair<qint64, const TBildirim *>> liste;
        for (const auto &k : FKurallar)
            if (SecimUyar(k->Secim, d))
                for (const auto &b : k->Bildirimler)
                    liste.append(
                        {(b.Onemli ? (qint64(1) << 40) : 0) + qint64(k->Secim.Ozgulluk) * 100000 + k->Sira, &b});
        const auto satir = BildirimlerAyristir(d.Nitelik("style"));
        for (const auto &b : satir)
            liste.append({(b.Onemli ? (qint64(1) << 41) : (qint64(1) << 39)), &b});
        std::stable_sort(liste.begin(), liste.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        // font-size first: em lengths of the other properties depend on it
        Varsayilan(s, d.Etiket);
        if (d.Etiket == "ul" || d.Etiket == "ol") {
            // a list inside a list: no margins, and the bullets change with the depth
            int derin = 0;
            for (const TDugum *u = d.Ust; u; u = u->Ust)
                if (u->Etiket == "ul" || u->Etiket == "ol")
                    ++derin;
            if (derin > 0)
                s.M[0] = s.M[2] = 0;
            if (d.Etiket == "ul" && derin > 0)
                s.ListeTuru = derin == 1 ? "circle" : "square";
        }
        NitelikIpuclari(s, ust, d);
        for (const auto &p : liste)
            if (p.second->Ad == "font-size")
                Uygula(s, ust, *p.second);
        if (d.Etiket.size() == 2 && d.Etiket[0] == 'h' && d.Etiket[1] >= '1' && d.Etiket[1] <= '6') {
            static const double hm[6] = {0.67, 0.83, 1, 1.33, 1.67, 2.33};
            s.M[0] = s.M[2] = hm[d.Etiket[1].digitValue() - 1] * s.Boyut;
        } else if (d.Etiket == "p") {
            s.M[0] = s.M[2] = s.Boyut;
        }
        for (const auto &p : liste)
            if (p.second->Ad != "font-size")
                Uygula(s, ust, *p.second);
        return s;
    }

    static QTextCharFormat KarakterBicim(const TStil &s, bool satirIci)
    {
        QTextCharFormat f;
        f.setForeground(s.Renk);
        f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::nearbyint(s.Boyut))));
        QStringList aileler;
        for (const QString &a : s.Aile.split(',', Qt::SkipEmptyParts)) {
            QString t = a.trimmed();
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
        FU.CapaOfset[k] = FBlokUzunluk;
    }

    // Anchors that an element needs: every h1, the first carrier of an id.
    int CapaGerekli(const TDugum &d)
    {
        const QString kod = d.Nitelik("id");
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
        if (!b.Stil.SatirYuk.isEmpty()) {
            bool ok = false;
            double px = b.Stil.SatirYuk.toDouble(&ok) * b.Stil.Boyut;
            if (!ok && b.Stil.SatirYuk.endsWith('%')) {
                px = b.Stil.SatirYuk.chopped(1).toDouble(&ok) / 100 * b.Stil.Boyut;
            }
            if (!ok)
                px = Uzunluk(b.Stil.SatirYuk, b.Stil.Boyut, b.Stil.Boyut, &ok);
            if (ok && px > 0)
                f.setLineHeight(px, QTextBlockFormat::FixedHeight);
        }
        blok.BlokBicim = KarakterBicim(b.Stil, false);
        if (FU.Bloklar.isEmpty()) {
            // QTextDocument drops the first block's top margin; the root frame carries it
            FIlkUst = FBekleyenUst;
            FIlkDolgu = FBekleyenDolgu;
        }
        FU.Bloklar.append(blok);
        FBlokAcik = true;
        FBlokUzunluk = 0;
        FBosluk = true;
        FBekleyenUst = 0;
        FBekleyenDolgu = 0;
    }
    void BlokKapat() { FBlokAcik = false; }

    void MetinEkle(const QString &m, const TStil &s)
    {
        QString t;
        if (s.Pre) {
            t = m;
            t.replace("\r\n", "\n");
            t.replace('\n', QChar::LineSeparator);
            t.replace('\r', QChar::LineSeparator);
            if (t.isEmpty())
                return;
            BlokAc();
            FBosluk = false;
        } else {
            t.reserve(m.size());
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
            FBosluk = bosluk;
        }
        ParcaEkle(t, KarakterBicim(s, true));
    }
    void ParcaEkle(const QString &t, const QTextCharFormat &f)
    {
        auto &parcalar = FU.Bloklar.back().Parcalar;
        if (!parcalar.isEmpty() && parcalar.back().Resim == -1 && parcalar.back().Bicim == f)
            parcalar.back().Metin += t;
        else
            parcalar.append({t, f, -1, {}});
        FBlokUzunluk += int(t.size());
    }

    void Yaz(const TDugum &d, const TStil &ust)
    {
        if (d.Etiket.isEmpty()) {
            if (!ust.Gorunmez)
                MetinEkle(d.Metin, ust);
            return;
        }
        const QString &e = d.Etiket;
        if (e == "promptercursor") {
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
            ParcaEkle(QString(QChar::LineSeparator), KarakterBicim(ust, true));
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
            f.setName(QString("pravio-resim:%1").arg(FU.Resimler.size()));
            for (const char *a : {"width", "height"}) {
                bool ok = false;
                const double x = d.Nitelik(a).remove("px").toDouble(&ok);
                if (ok && x > 0)
                    (QByteArray(a) == "width") ? f.setWidth(x) : f.setHeight(x);
            }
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
            kucuk.Boyut = 1;
            kucuk.SatirYuk.clear();
            FBaglam.append({FBaglam.back().Sol + s.M[3], FBaglam.back().Sag + s.M[1], kucuk});
            BlokAc();
            FBaglam.removeLast();
            FU.Bloklar.back().Bicim.setBottomMargin(s.M[2]);
            const QColor renk = s.Zemin.isValid() ? s.Zemin : s.Renk;
            const double gen = FGenislik - FBaglam.back().Sol - FBaglam.back().Sag - s.M[1] - s.M[3];
            if (yuk > 0 && gen > 0 && FTabloDerin == 0) {
                // the rule is a solid image of its own size in a 1-px line
                QTextImageFormat f;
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
        const int capa = CapaGerekli(d);
        if (e == "h1")
            FBaslikIci = true;
        const QString &g = s.Gorunum;
        if (g == "table" || g == "inline-table") {
            TabloYaz(d, s, capa);
            FBaslikIci = baslikOnce;
            return;
        }
        const bool blok = g == "block" || g == "list-item" || g == "flex" || g == "grid" || g == "table"
                          || g == "flow-root" || g == "table-row" || g == "table-cell" || g == "table-row-group"
                          || e == "ul" || e == "ol" || e == "li";
        if (blok) {
            // a new block starts; an empty one just opened (anchors only) is reused
            if (FBlokAcik && FBlokUzunluk > 0)
                BlokKapat();
            const bool kutuVar =
                (s.Zemin.isValid() && s.Zemin.alpha() > 0) || s.D[0] > 0 || s.D[1] > 0 || s.D[2] > 0 || s.D[3] > 0;
            // copied: the append below may move the contexts
            const double ustSol = FBaglam.back().Sol, ustSag = FBaglam.back().Sag;
            FBekleyenUst = std::max(FBekleyenUst, s.M[0]) + s.D[0];
            FBekleyenDolgu += s.D[0];
            TBaglam yeni{ustSol + s.M[3] + s.D[3], ustSag + s.M[1] + s.D[1], s};
            const bool bosAcik = FBlokAcik && FBlokUzunluk == 0;
            FBaglam.append(yeni);
            const int ilkBlok = bosAcik ? FU.Bloklar.size() - 1 : FU.Bloklar.size();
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
        return ok && x > 0 ? QTextLength(QTextLength::FixedLength, x) : QTextLength();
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
        const auto satirAl = [&](const TDugum &tr, const TStil &ust) {
            const TStil ts = Hesapla(tr, ust);
            if (ts.Gorunum == "none" || ts.Gorunmez)
                return;
            TSatirOge r;
            for (const auto &c : tr.Cocuklar) {
                if (c->Etiket != "td" && c->Etiket != "th")
                    continue;
                const TStil cs = Hesapla(*c, ts);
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
        QVector<const THucreOge *> oge;
        int sutun = 0;
        const auto kapla = [](const TDugum &h, const char *ad) {
            bool ok = false;
            const int n = h.Nitelik(ad).trimmed().toInt(&ok);
            return ok ? std::clamp(n, 1, 1000) : 1;
        };
        for (int r = 0; r < satirlar.size(); ++r) {
            int c = 0;
            for (const THucreOge &h : satirlar[r].Hucreler) {
                while (r < dolu.size() && c < dolu[r].size() && dolu[r][c])
                    ++c;
                TUyarlanmisBelge::THucre y;
                y.Satir = r;
                y.Sutun = c;
                y.SutunKapla = kapla(*h.Dugum, "colspan");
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
        const double kenar = s.Kenar > 0 ? s.Kenar : (hucreKenar ? 1 : 0);
        f.setBorder(kenar);
        f.setBorderStyle(kenar > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        if (kenar > 0)
            f.setBorderBrush(s.KenarRenk.isValid() ? s.KenarRenk : (kenarAttr ? QColor(128, 128, 128) : s.Renk));
        f.setBorderCollapse(s.KenarBirlesik);
        bool ok = false;
        const double bosluk = d.Nitelik("cellspacing").trimmed().toDouble(&ok);
        f.setCellSpacing(s.KenarBirlesik ? 0 : (ok ? bosluk : 2));
        const double dolgu = d.Nitelik("cellpadding").trimmed().toDouble(&ok);
        const bool dolguAttr = ok;
        f.setCellPadding(ok ? dolgu : 1);
        if (s.Hiza == "center" || d.Nitelik("align").toLower() == "center")
            f.setAlignment(Qt::AlignHCenter);
        else if (d.Nitelik("align").toLower() == "right")
            f.setAlignment(Qt::AlignRight);
        const QTextLength tg = GenislikCoz(s.Gen, s.Boyut);
        if (tg.type() != QTextLength::VariableLength)
            f.setWidth(tg);
        // column widths from the cells that span one column
        QVector<QTextLength> sutunlar(sutun);
        for (int i = 0; i < yer.size(); ++i)
            if (yer[i].SutunKapla == 1 && sutunlar[yer[i].Sutun].type() == QTextLength::VariableLength)
                sutunlar[yer[i].Sutun] = GenislikCoz(oge[i]->Stil.Gen, oge[i]->Stil.Boyut);
        f.setColumnWidthConstraints(sutunlar);

        FBekleyenUst = 0;
        FBekleyenDolgu = 0;
        const int ti = int(FU.Tablolar.size());
        FU.Tablolar.append(t);
        const int tabloBas = int(FU.Bloklar.size());
        ++FTabloDerin;
        for (int i = 0; i < yer.size(); ++i) {
            const THucreOge &h = *oge[i];
            TUyarlanmisBelge::THucre &y = yer[i];
            QTextTableCellFormat &cf = y.Bicim;
            const TStil &cs = h.Stil;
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
            FBlokAcik = false;
            y.Bas = int(FU.Bloklar.size());
            const int cellCapa = CapaGerekli(*h.Dugum);
            if (cellCapa >= 0)
                CapaKoy(cellCapa);
            for (const auto &c : h.Dugum->Cocuklar)
                Yaz(*c, cs);
            if (int(FU.Bloklar.size()) == y.Bas)
                BlokAc();   // every cell has a block
            BlokKapat();
            FBekleyenUst = 0;
            FBekleyenDolgu = 0;
            y.Son = int(FU.Bloklar.size()) - 1;
            FBaglam.removeLast();
        }
        --FTabloDerin;
        TUyarlanmisBelge::TTablo &son = FU.Tablolar[ti];
        son.Bas = tabloBas;
        son.Son = int(FU.Bloklar.size()) - 1;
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
    const std::vector<std::unique_ptr<TCssUyarlayici::TKural>> &FKurallar;
    TUyarlanmisBelge &FU;
    double FGenislik;
    bool FBaslikIci = false;
    QVector<TBaglam> FBaglam;
    bool FBlokAcik = false;
    int FBlokUzunluk = 0;
    bool FBosluk = true;
    double FBekleyenUst = 0;
    double FBekleyenDolgu = 0;   // the part of FBekleyenUst that is padding
    double FIlkUst = 0;
    double FIlkDolgu = 0;
    QVector<int> FListeYigin;   // enclosing ul/ol: their list, -1 before the first item
    int FTabloDerin = 0;
};

void StilleriTopla(const TDugum &d, QString &css)
{
    if (d.Etiket == "style") {
        for (const auto &c : d.Cocuklar)
            css += c->Metin + "\n";
        return;
    }
    for (const auto &c : d.Cocuklar)
        StilleriTopla(*c, css);
}

const TDugum *EtiketBul(const TDugum &d, const QString &e)
{
    if (d.Etiket == e)
        return &d;
    for (const auto &c : d.Cocuklar)
        if (const TDugum *r = EtiketBul(*c, e))
            return r;
    return nullptr;
}

// Replays the adapted blocks into a document through one cursor.
struct TBelgeOynatici {
    QTextDocument &Belge;
    const TUyarlanmisBelge &U;
    QTextCursor c;
    bool Bos = true;   // the cursor's block is fresh and empty: the next block takes it
    int SonrakiTablo = 0;
    QVector<QTextList *> Listeler;
    bool Durumlu = false;   // each block carries its adapted block number as its user state

    void Blok(int i)
    {
        const auto &b = U.Bloklar[i];
        if (Bos) {
            c.setBlockFormat(b.Bicim);
            c.setBlockCharFormat(b.BlokBicim);
            Bos = false;
        } else {
            c.insertBlock(b.Bicim, b.BlokBicim);
        }
        if (Durumlu)
            c.block().setUserState(i);
        if (b.Liste >= 0 && b.Liste < Listeler.size()) {
            if (!Listeler[b.Liste])
                Listeler[b.Liste] = c.createList(U.Listeler[b.Liste]);
            else
                Listeler[b.Liste]->add(c.block());
        }
        for (const auto &p : b.Parcalar) {
            if (p.Resim != -1)
                c.insertImage(p.ResimBicim);
            else
                c.insertText(p.Metin, p.Bicim);
        }
    }
    void Aralik(int bas, int son)
    {
        for (int i = bas; i <= son;) {
            if (SonrakiTablo < U.Tablolar.size() && U.Tablolar[SonrakiTablo].Bas == i) {
                const auto &t = U.Tablolar[SonrakiTablo++];
                Tablo(t);
                i = std::max(i + 1, t.Son + 1);
            } else {
                Blok(i++);
            }
        }
    }
    void Tablo(const TUyarlanmisBelge::TTablo &t)
    {
        QTextTable *tablo = c.insertTable(std::max(1, t.Satir), std::max(1, t.Sutun), t.Bicim);
        for (const auto &h : t.Hucreler)
            if (h.SatirKapla > 1 || h.SutunKapla > 1)
                tablo->mergeCells(h.Satir, h.Sutun, h.SatirKapla, h.SutunKapla);
        for (const auto &h : t.Hucreler) {
            QTextTableCell hucre = tablo->cellAt(h.Satir, h.Sutun);
            if (!hucre.isValid())
                continue;
            hucre.setFormat(h.Bicim);
            c = hucre.firstCursorPosition();
            Bos = true;
            Aralik(h.Bas, h.Son);
        }
        c = tablo->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        Bos = true;
    }
};

}   // namespace

// ---------------------------------------------------------------------------

TCssUyarlayici::TCssUyarlayici() = default;
TCssUyarlayici::~TCssUyarlayici() = default;

void TCssUyarlayici::StilAyarla(const QString &Stil)
{
    FKurallar.clear();
    StilMetniAyristir(Stil, FKurallar);
}

TUyarlanmisBelge TCssUyarlayici::Uyarla(const QString &Html, int Genislik) const
{
    TUyarlanmisBelge u;
    auto kok = HtmlAyristir(Html);

    // style elements of the script follow the engine sheet
    QString belgeCss;
    StilleriTopla(*kok, belgeCss);
    std::vector<std::unique_ptr<TKural>> ekKurallar;
    const std::vector<std::unique_ptr<TKural>> *kurallar = &FKurallar;
    if (!belgeCss.isEmpty()) {
        for (const auto &k : FKurallar) {
            auto c = std::make_unique<TKural>(*k);
            ekKurallar.push_back(std::move(c));
        }
        StilMetniAyristir(belgeCss, ekKurallar);
        kurallar = &ekKurallar;
    }

    TYazici y(*kurallar, u, Genislik);
    // html and body give the root style; a script without them gets them implied
    TDugum bosHtml, bosBody;
    bosHtml.Etiket = "html";
    bosBody.Etiket = "body";
    const TDugum *html = EtiketBul(*kok, "html");
    const TDugum *body = EtiketBul(*kok, "body");
    TStil kokStil;
    const TStil hs = y.Hesapla(html ? *html : bosHtml, kokStil);
    const TStil bs = y.Hesapla(body ? *body : bosBody, hs);
    u.KokMarjin = QMarginsF(bs.M[3], bs.M[0], bs.M[1], bs.M[2]);
    u.KelimeBol = bs.KelimeBol;
    u.SagdanSola = bs.Rtl;
    y.Basla(bs, Genislik - bs.M[1] - bs.M[3]);   // body margins are the root frame's
    // children of body, or of the document when there is no body
    std::function<void(const TDugum &)> yaz = [&](const TDugum &d) {
        for (const auto &c : d.Cocuklar) {
            if (c->Etiket == "html" || c->Etiket == "body") {
                yaz(*c);
                continue;
            }
            y.Yaz(*c, bs);
        }
    };
    yaz(*kok);
    // the body's top margin collapses with the first block's, as in a browser
    u.KokMarjin.setTop(std::max(bs.M[0], y.IlkUst() - y.IlkDolgu()) + y.IlkDolgu());
    for (auto &k : u.Kutular) {
        k.Sol += bs.M[3];
        k.Sag += bs.M[3];
    }
    return u;
}

namespace {
// Blocks Bas..Son of the adapted document; the root frame's top margin belongs to the
// first piece and its bottom margin to the last.
void KurAralik(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son, bool Durumlu)
{
    Belge.setUndoRedoEnabled(false);
    Belge.setDocumentMargin(0);
    QFont f = Belge.defaultFont();
    f.setPixelSize(16);
    Belge.setDefaultFont(f);
    QTextOption op = Belge.defaultTextOption();
    op.setWrapMode(U.KelimeBol ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    if (U.SagdanSola)
        op.setTextDirection(Qt::RightToLeft);
    Belge.setDefaultTextOption(op);
    Belge.setTextWidth(Genislik);
    for (int i = 0; i < U.Resimler.size(); ++i)
        Belge.addResource(QTextDocument::ImageResource, QUrl(QString("pravio-resim:%1").arg(i)), U.Resimler[i]);
    QTextFrameFormat ff = Belge.rootFrame()->frameFormat();
    ff.setLeftMargin(U.KokMarjin.left());
    ff.setRightMargin(U.KokMarjin.right());
    ff.setTopMargin(Bas == 0 ? U.KokMarjin.top() : 0);
    ff.setBottomMargin(Son == U.Bloklar.size() - 1 ? U.KokMarjin.bottom() : 0);
    ff.setPadding(0);
    ff.setBorder(0);
    Belge.rootFrame()->setFrameFormat(ff);
    // built through a cursor, not setHtml: the HTML import slows down more than linearly
    TBelgeOynatici o{Belge, U, QTextCursor(&Belge), true, 0, {}, Durumlu};
    o.Listeler.resize(U.Listeler.size());
    while (o.SonrakiTablo < U.Tablolar.size() && U.Tablolar[o.SonrakiTablo].Bas < Bas)
        ++o.SonrakiTablo;
    o.Aralik(Bas, Son);
}
}   // namespace

void TCssUyarlayici::BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik)
{
    KurAralik(Belge, U, Genislik, 0, int(U.Bloklar.size()) - 1, !U.Tablolar.isEmpty());
}

namespace {
// The document block of every adapted block (cells and tables add blocks of their own).
QVector<QTextBlock> BlokHaritasi(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    QVector<QTextBlock> r(U.Bloklar.size());
    if (U.Tablolar.isEmpty()) {
        for (int i = 0; i < r.size(); ++i)
            r[i] = Belge.findBlockByNumber(i);
        return r;
    }
    for (QTextBlock b = Belge.begin(); b.isValid(); b = b.next())
        if (b.userState() >= 0 && b.userState() < r.size())
            r[b.userState()] = b;
    return r;
}
}   // namespace

QVector<TCssUyarlayici::TCapaYer> TCssUyarlayici::CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    QVector<TCapaYer> r(U.OgeSayisi);
    QAbstractTextDocumentLayout *duzen = Belge.documentLayout();
    const QVector<QTextBlock> harita = BlokHaritasi(Belge, U);
    for (int k = 0; k < U.OgeSayisi; ++k) {
        const QTextBlock b = harita.value(U.CapaBlok.value(k, -1));
        if (!b.isValid())
            continue;
        const QRectF blok = duzen->blockBoundingRect(b);
        double y = blok.top();
        if (QTextLayout *tl = b.layout()) {
            const QTextLine line = tl->lineForTextPosition(U.CapaOfset.value(k));
            if (line.isValid())
                y += line.y();
        }
        r[k] = {y, blok};
    }
    return r;
}

QVector<double> TCssUyarlayici::KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    const QVector<TCapaYer> yer = CapaYerleri(Belge, U);
    QVector<double> r(U.OgeSayisi, -1.0);
    for (int k = 0; k < yer.size(); ++k)
        if (yer[k].Y >= 0)
            r[k] = yer[k].Y - U.Dolgu.value(k);   // the box begins above its padding
    return r;
}

namespace {
// One piece of the document, laid out on its own: the figures the join needs, in the
// piece's own coordinates.
struct TParcaOlcu {
    int Bas = 0, Son = -1;
    double Yuk = 0, IlkUst = 0, SonAlt = 0;
    QHash<int, QRectF> Bloklar;   // adapted block -> rectangle, for the blocks asked
    QHash<int, double> Capalar;   // anchor -> Y
};

TParcaOlcu ParcaOlc(const TUyarlanmisBelge &U, int Genislik, int Bas, int Son, const QVector<int> &Capalar,
                    const QVector<int> &Bloklar)
{
    TParcaOlcu r;
    r.Bas = Bas;
    r.Son = Son;
    TKayanMetinBelge belge;
    KurAralik(belge, U, Genislik, Bas, Son, true);
    QAbstractTextDocumentLayout *duzen = belge.documentLayout();
    r.Yuk = duzen->documentSize().height();
    QVector<QTextBlock> harita(Son - Bas + 1);
    for (QTextBlock b = belge.begin(); b.isValid(); b = b.next())
        if (b.userState() >= Bas && b.userState() <= Son)
            harita[b.userState() - Bas] = b;
    const auto rect = [&](int i) {
        return harita[i - Bas].isValid() ? duzen->blockBoundingRect(harita[i - Bas]) : QRectF();
    };
    r.IlkUst = rect(Bas).top();
    r.SonAlt = rect(Son).bottom();
    for (int i : Bloklar)
        r.Bloklar.insert(i, rect(i));
    for (int k : Capalar) {
        const QTextBlock b = harita[U.CapaBlok[k] - Bas];
        if (!b.isValid())
            continue;
        double y = duzen->blockBoundingRect(b).top();
        if (QTextLayout *tl = b.layout()) {
            const QTextLine line = tl->lineForTextPosition(U.CapaOfset.value(k));
            if (line.isValid())
                y += line.y();
        }
        r.Capalar.insert(k, y);
    }
    return r;
}

// QTextDocument keeps distances in 1/64 px and cuts a margin down to it
double SabitNokta(double x) { return double(int(x * 64)) / 64; }
}   // namespace

QVector<int> TCssUyarlayici::Parcala(const TUyarlanmisBelge &U, int Parca)
{
    const int n = int(U.Bloklar.size());
    // pieces of about equal text, cut only between blocks outside any table and
    // between lists (a list cut in two would number its second half anew)
    QVector<int> yasak(n + 1, 0);
    const auto kapat = [&](int a, int b) {   // no cut before the blocks a+1..b
        if (b <= a || a + 1 >= n)
            return;
        yasak[std::max(0, a + 1)]++;
        yasak[std::min(b, n - 1) + 1]--;
    };
    for (const auto &t : U.Tablolar)
        kapat(t.Bas - 1, t.Son + 1);
    QVector<QPair<int, int>> liste(U.Listeler.size(), {-1, -1});
    for (int i = 0; i < n; ++i) {
        const int l = U.Bloklar[i].Liste;
        if (l < 0 || l >= liste.size())
            continue;
        if (liste[l].first < 0)
            liste[l].first = i;
        liste[l].second = i;
    }
    for (const auto &l : liste)
        kapat(l.first, l.second);
    qint64 toplam = 0;
    for (const auto &b : U.Bloklar)
        for (const auto &p : b.Parcalar)
            toplam += p.Metin.size();
    const int adet = std::max(1, Parca);
    QVector<int> baslar{0};
    qint64 birikim = 0;
    int kapali = 0;
    for (int i = 0; i < n; ++i) {
        kapali += yasak[i];
        if (i > 0 && kapali == 0 && birikim >= toplam * baslar.size() / adet && baslar.size() < adet)
            baslar << i;
        for (const auto &p : U.Bloklar[i].Parcalar)
            birikim += p.Metin.size();
    }
    return baslar;
}

void TCssUyarlayici::BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son)
{
    KurAralik(Belge, U, Genislik, Bas, Son, true);
}

TCssUyarlayici::TOlcu TCssUyarlayici::Olc(const TUyarlanmisBelge &U, int Genislik, int Parca)
{
    TOlcu r;
    const int n = int(U.Bloklar.size());
    r.Konumlar = QVector<double>(U.OgeSayisi, -1.0);
    if (n == 0)
        return r;
    const QVector<int> baslar = Parcala(U, Parca);
    const int k = int(baslar.size());
    const auto parcaBul = [&](int blok) {
        return int(std::upper_bound(baslar.cbegin(), baslar.cend(), blok) - baslar.cbegin()) - 1;
    };
    QVector<QVector<int>> capalar(k), bloklar(k);
    for (int c = 0; c < U.OgeSayisi; ++c)
        if (U.CapaBlok[c] >= 0 && U.CapaBlok[c] < n)
            capalar[parcaBul(U.CapaBlok[c])] << c;
    for (const auto &b : U.Kutular) {
        if (b.Bas < 0 || b.Son >= n)
            continue;
        bloklar[parcaBul(b.Bas)] << b.Bas;
        bloklar[parcaBul(b.Son)] << b.Son;
    }
    QVector<TParcaOlcu> olcu(k);
    const auto olc = [&](int i) {
        olcu[i] = ParcaOlc(U, Genislik, baslar[i], i + 1 < k ? baslar[i + 1] - 1 : n - 1, capalar[i], bloklar[i]);
    };
    if (k == 1) {
        olc(0);
    } else {
        // the pieces lay out side by side, the calling thread takes the first
        static QThreadPool havuz;
        havuz.setMaxThreadCount(std::max(1, std::min(k - 1, QThread::idealThreadCount())));
        QSemaphore bitti;
        for (int i = 1; i < k; ++i)
            havuz.start([&, i] {
                olc(i);
                bitti.release();
            });
        olc(0);
        bitti.acquire(k - 1);
    }
    // join: a piece begins where the previous one's last line ends, plus the larger of
    // the two margins that meet there (QTextDocument drops a first block's top margin)
    QVector<double> ust(k, 0);
    for (int i = 1; i < k; ++i) {
        const int a = baslar[i];
        const double m = SabitNokta(std::max(U.Bloklar[a].Bicim.topMargin(), U.Bloklar[a - 1].Bicim.bottomMargin()));
        ust[i] = ust[i - 1] + olcu[i - 1].SonAlt + m - olcu[i].IlkUst;
    }
    r.Yuk = ust[k - 1] + olcu[k - 1].Yuk;
    r.Baslar = baslar;
    r.Ustler = ust;
    for (int i = 0; i < k; ++i)
        for (auto it = olcu[i].Capalar.cbegin(); it != olcu[i].Capalar.cend(); ++it)
            r.Konumlar[it.key()] = ust[i] + it.value() - U.Dolgu.value(it.key());
    for (const auto &b : U.Kutular) {
        if (b.Bas < 0 || b.Son >= n)
            continue;
        const int pa = parcaBul(b.Bas), pb = parcaBul(b.Son);
        const QRectF ra = olcu[pa].Bloklar.value(b.Bas), rb = olcu[pb].Bloklar.value(b.Son);
        r.Kutular.append(
            {QRectF(QPointF(b.Sol, ust[pa] + ra.top() - b.D[0]), QPointF(b.Sag, ust[pb] + rb.bottom() + b.D[2])),
             b.Renk});
    }
    return r;
}

QVector<QPair<QRectF, QColor>> TCssUyarlayici::KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U,
                                                           double EnAlt)
{
    QVector<QPair<QRectF, QColor>> r;
    QAbstractTextDocumentLayout *duzen = Belge.documentLayout();
    const QVector<QTextBlock> harita = U.Kutular.isEmpty() ? QVector<QTextBlock>() : BlokHaritasi(Belge, U);
    for (const auto &k : U.Kutular) {
        const QTextBlock a = harita.value(k.Bas), b = harita.value(k.Son);
        if (!a.isValid() || !b.isValid())
            continue;
        const QRectF ra = duzen->blockBoundingRect(a);
        if (EnAlt >= 0 && ra.top() - k.D[0] > EnAlt)
            break;
        const QRectF rb = duzen->blockBoundingRect(b);
        r.append({QRectF(QPointF(k.Sol, ra.top() - k.D[0]), QPointF(k.Sag, rb.bottom() + k.D[2])), k.Renk});
    }
    // painted in document order; a nested box comes after its container and stays on top
    return r;
}

// ---------------------------------------------------------------------------

QImage TKayanMetinBelge::VeriResimCoz(const QString &Adres)
{
    // data:[<mediatype>][;base64],<data>
    const qsizetype virgul = Adres.indexOf(',');
    if (!Adres.startsWith("data:", Qt::CaseInsensitive) || virgul < 0)
        return {};
    const QString bas = Adres.mid(5, virgul - 5).toLower();
    const QByteArray veri = Adres.mid(virgul + 1).toLatin1();
    QByteArray ham;
    if (bas.endsWith(";base64")) {
        const auto sonuc = QByteArray::fromBase64Encoding(veri.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!sonuc)
            return {};
        ham = *sonuc;
    } else {
        ham = QByteArray::fromPercentEncoding(veri);
    }
    QImage im;
    im.loadFromData(ham);
    return im;
}

QVariant TKayanMetinBelge::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QString adres = name.toString();
    if (adres.startsWith("pravio-cizgi:")) {
        bool ok = false;
        const uint argb = adres.mid(13).toUInt(&ok, 16);
        QImage im(8, 8, QImage::Format_ARGB32_Premultiplied);
        im.fill(ok ? QColor::fromRgba(argb) : QColor(Qt::gray));
        return im;
    }
    const QImage im = VeriResimCoz(adres);
    if (!im.isNull())
        return im;
    return {};   // nothing from disk or the network
}
