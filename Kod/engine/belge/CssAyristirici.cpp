/*
 * Reads CSS text into numbered rules and turns single values into pixels and colours.
 * StilMetniAyristir strips comments and hands the text to Ayristir, which walks it once, sends
 * every selector of a rule to SecimAyristir and the body to BildirimlerAyristir, and appends one
 * TKural per accepted selector. The Sira numbers given there carry the cascade order, and
 * TekrarlariAt relies on them when it later merges rules of the same selector. Uzunluk and RenkCoz
 * stand apart: values stay text in the rules until a caller resolves them.
 */
#include "engine/belge/CssAyristirici.h"

#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace TCssAyristirici {

// Cuts the text at semicolons outside quotes and keeps the written order. Sira stays 0 here;
// Ayristir fills it in for rules, while a style attribute has no place among them.
QVector<TBildirim> BildirimlerAyristir(const QString &metin)
{
    QVector<TBildirim> r;
    QString parca;
    QChar tirnak;
    auto bitir = [&] {
        // The first colon ends the name, so a value may hold more of them: "background:url(a:b)"
        // gives "background" and "url(a:b)". A piece with no colon, or with nothing before it, is
        // dropped.
        const qsizetype k = parca.indexOf(':');
        if (k > 0) {
            TBildirim b;
            b.Ad = parca.left(k).trimmed().toLower();
            b.Deger = parca.mid(k + 1).trimmed();
            static const QRegularExpression onemli("!\\s*important\\s*$", QRegularExpression::CaseInsensitiveOption);
            const auto m = onemli.match(b.Deger);
            if (m.hasMatch()) {
                b.Onemli = true;
                // "red ! important" becomes "red" with Onemli set, so the value compares equal to
                // a plain "red".
                b.Deger = b.Deger.left(m.capturedStart()).trimmed();
            }
            if (!b.Ad.isEmpty())
                r.append(b);
        }
        parca.clear();
    };
    for (const QChar c : metin) {
        // Inside quotes a semicolon is plain text, and just the same kind of quote closes them.
        // The marks stay in the value.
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
    // The last declaration needs no closing semicolon.
    bitir();
    return r;
}

// Fills secim as it reads, so the caller must pass an empty one and throw it away when the answer
// is false: parts read before the failure are still in it.
bool SecimAyristir(const QString &metin, TSecim &secim)
{
    const QString s = metin.trimmed();
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    const qsizetype n = s.size();
    QChar baglac;
    // a counts ids, b classes, attribute tests and pseudo-classes, c tags; "*" counts nothing.
    // "ul.x li" ends with 0, 1 and 2, which makes a specificity of 102.
    int a = 0, b = 0, c = 0;
    while (i < n) {
        // combinator
        bool bosluk = false;
        // Spaces may stand alone as the descendant combinator or just surround a ">", so the
        // choice waits until they are skipped: "ul li" gives ' ', "ul > li" gives '>'.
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
        // The combinator is kept on the right-hand part, as matching goes from right to left. The
        // first part has nothing on its left and gets null.
        p.Baglac = secim.Parcalar.isEmpty() ? QChar() : baglac;
        auto ad = [&]() {
            qsizetype j = i;
            // Takes letters, digits, "-" and "_" from i and moves i past them. A backslash escape
            // ends the name, and the loop over the part then rejects the selector.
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
            // Tags are lowered because the node tree holds lower-case names; ids and classes keep
            // their case and are compared exactly.
            p.Etiket = ad().toLower();
            ++c;
        }
        // Classes, ids, attribute tests and pseudo-classes may follow in any order. The part ends
        // at a space or ">", which the outer loop reads as the next combinator.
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
                // Captures name, operator and value. A bare "[href]" leaves the operator empty,
                // which ParcaUyar reads as a test that the attribute exists.
                static const QRegularExpression re("^([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*(?:([~|^$*]?=)\\s*(.*))?$");
                const auto m = re.match(ic);
                if (!m.hasMatch())
                    return false;
                TSecimParca::TNit nt;
                nt.Ad = m.captured(1).toLower();
                nt.Islem = m.captured(2);
                nt.Deger = m.captured(3).trimmed();
                // [type="a"] and [type=a] store the same value, so the quotes are not part of the
                // comparison.
                if (nt.Deger.size() >= 2 && (nt.Deger.front() == '"' || nt.Deger.front() == '\''))
                    nt.Deger = nt.Deger.mid(1, nt.Deger.size() - 2);
                p.Nitelikler << nt;
                ++b;
            } else if (s[i] == ':') {
                ++i;
                if (i < n && s[i] == ':') {
                    ++i;
                    p.SahteOge = true;
                    // The name is read just to move past it: SahteOge alone already rules the part
                    // out of any match.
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
                    // The argument is stepped over unread. The "#fonksiyon" marker cannot come
                    // from ad(), which never returns a "#", and it makes ParcaUyar refuse the
                    // part.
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
    // each count stops at 99 so that none carries into the next: no number of
    // classes outranks an id
    secim.Ozgulluk = qMin(a, 99) * 10000 + qMin(b, 99) * 100 + qMin(c, 99);
    return !secim.Parcalar.isEmpty();
}

// The whole text must be one number with at most one unit: "10px 5px" and "auto" return 0 with ok
// false. As 0 is also a real length, a caller that must tell them apart has to pass ok.
double Uzunluk(const QString &v, double em, double yuzdeTaban, bool *ok)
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
    // With em 20, "1.5em" is 30.
    if (b == "em")
        return x * em;
    // The root size is taken as a fixed 16 pixels, whatever the document sets on its root element.
    if (b == "rem")
        return x * 16;
    if (b == "ex")
        return x * em / 2;
    // 96 pixels and 72 points make an inch, so 12pt is 16 pixels.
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
    // 50% of a base of 200 is 100; a caller that passes base 0 gets 0 for every percentage, with
    // ok true.
    if (b == "%")
        return x * yuzdeTaban / 100.0;
    return x;
}

// An invalid QColor is the failure signal, and callers then keep the colour they had.
QColor RenkCoz(const QString &v0)
{
    const QString v = v0.trimmed();
    static const QRegularExpression rgb(
        "^rgba?\\(\\s*([0-9.]+%?)\\s*[, ]\\s*([0-9.]+%?)\\s*[, ]\\s*([0-9.]+%?)\\s*(?:[,/]\\s*([0-9.]+%?)\\s*)?\\)$",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = rgb.match(v);
    if (m.hasMatch()) {
        auto kanal = [](const QString &s) {
            // A percentage is scaled to 0..255: "20%" gives 51. The clamp below brings values such
            // as 300 back to 255.
            return s.endsWith('%') ? qRound(s.chopped(1).toDouble() * 2.55) : qRound(s.toDouble());
        };
        QColor c(qBound(0, kanal(m.captured(1)), 255), qBound(0, kanal(m.captured(2)), 255),
                 qBound(0, kanal(m.captured(3)), 255));
        if (!m.captured(4).isEmpty()) {
            const QString a = m.captured(4);
            // Alpha may be a fraction or a percentage: "0.5" and "50%" give the same colour.
            c.setAlphaF(qBound(0.0, a.endsWith('%') ? a.chopped(1).toDouble() / 100 : a.toDouble(), 1.0));
        }
        return c;
    }
    // This is a valid colour with alpha 0, so it replaces an earlier background instead of being
    // passed over as unreadable.
    if (v.compare("transparent", Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    QColor c = QColor::fromString(v);
    // Takes six hex digits without "#", as old colour attributes write them: "ff0000" is read as
    // "#ff0000". It is tried last, so a text Qt already understands keeps its meaning.
    if (!c.isValid() && QRegularExpression("^[0-9A-Fa-f]{6}$").match(v).hasMatch())
        c = QColor::fromString("#" + v);
    return c;
}

// The commas mean "or": the first query that applies settles the answer.
bool MedyaUyar(const QString &sorgu)
{
    for (const QString &tek : sorgu.split(',')) {
        // simplified() leaves single spaces, so the split below gives no empty words.
        const QString q = tek.simplified().toLower();
        if (q.isEmpty())
            return true;   // an empty list applies everywhere
        if (q.contains('('))
            continue;   // conditions on the viewport: what the output cannot judge stays out
        QStringList t = q.split(' ');
        bool degil = false;
        if (t.first() == QLatin1String("not") || t.first() == QLatin1String("only")) {
            degil = t.first() == QLatin1String("not");
            t.removeFirst();
        }
        // One media type must remain. "screen and" something, or a lone "not", cannot be judged
        // and counts as not applying.
        if (t.size() != 1)
            continue;
        const bool ekran = t.first() == QLatin1String("screen") || t.first() == QLatin1String("all");
        // True when exactly one of the two holds: "not print" gives false and true and applies,
        // "not screen" gives true and true and does not.
        if (ekran != degil)
            return true;
    }
    return false;
}

namespace {

// The closing brace of the block opened at ac; n when it is not closed.
qsizetype BlokSonu(const QString &css, qsizetype ac, qsizetype n)
{
    // ac must point at the opening brace: it takes the depth to 1, and the brace that brings it
    // back to 0 is the partner.
    int derin = 0;
    for (qsizetype j = ac; j < n; ++j) {
        if (css[j] == '{')
            ++derin;
        else if (css[j] == '}' && --derin == 0)
            return j;
    }
    return n;
}

// One pass, no recursion: an @media block that applies is read in place and only
// its depth is counted; one that does not is stepped over.
void Ayristir(const QString &css, TKurallar &kurallar)
{
    // acikMedya counts the @media blocks being read in place, so that their closing braces are
    // taken as ends and not as the start of a selector.
    qsizetype i = 0;
    const qsizetype n = css.size();
    qsizetype acikMedya = 0;
    while (i < n) {
        while (i < n && css[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (css[i] == '}' && acikMedya > 0) {
            --acikMedya;
            ++i;
            continue;
        }
        if (css[i] == '@') {
            // at-rules: a ";" statement or a block; only @media blocks can apply
            qsizetype j = i;
            while (j < n && css[j] != ';' && css[j] != '{')
                ++j;
            // An at-rule with neither ";" nor a block before the end leaves nothing more to read.
            if (j >= n)
                break;
            if (css[j] == ';') {
                i = j + 1;
                continue;
            }
            qsizetype k = i + 1;
            while (k < j && (css[k].isLetterOrNumber() || css[k] == '-'))
                ++k;
            // The text between the name and the brace is the query list: for "@media screen {"
            // MedyaUyar gets " screen ".
            if (QStringView(css).mid(i + 1, k - i - 1).compare(u"media", Qt::CaseInsensitive) == 0
                && MedyaUyar(css.mid(k, j - k))) {
                ++acikMedya;
                i = j + 1;
            } else {
                // An unclosed block gives n, so i becomes n + 1 and the loop ends.
                i = BlokSonu(css, j, n) + 1;
            }
            continue;
        }
        const qsizetype ac = css.indexOf('{', i);
        if (ac < 0)
            break;
        const qsizetype kapa = css.indexOf('}', ac);
        const QString secimler = css.mid(i, ac - i);
        // A body without a closing brace runs to the end of the text, and its declarations still
        // count.
        const QString govde = css.mid(ac + 1, (kapa < 0 ? n : kapa) - ac - 1);
        i = kapa < 0 ? n : kapa + 1;
        // The body is read once and copied to every selector of the list.
        const auto bildirimler = BildirimlerAyristir(govde);
        for (const QString &tek : secimler.split(',')) {
            auto k = std::make_unique<TKural>();
            // A bad selector drops just its own entry; the others in the list keep the
            // declarations.
            if (!SecimAyristir(tek, k->Secim))
                continue;
            // Numbered from the last rule, not from the size: after TekrarlariAt a list of three
            // may hold places 1 and 2, and the size would hand out 2 again.
            k->Sira = kurallar.empty() ? 0 : kurallar.back()->Sira + 1;
            k->Bildirimler = bildirimler;
            // Each declaration keeps its own place because TekrarlariAt may move it into a later
            // rule.
            for (TBildirim &b : k->Bildirimler)
                b.Sira = k->Sira;
            kurallar.push_back(std::move(k));
        }
    }
}

}   // namespace

void StilMetniAyristir(const QString &css0, TKurallar &kurallar)
{
    QString css = css0;
    // Comments go before anything is cut, as a brace or semicolon in one would split a rule. The
    // shortest match keeps the rules between two comments. Of "<!--" and "-->" just the marks go,
    // not the text between them.
    static const QRegularExpression yorum("/\\*.*?\\*/", QRegularExpression::DotMatchesEverythingOption);
    css.remove(yorum);
    css.remove("<!--");
    css.remove("-->");
    Ayristir(css, kurallar);
}

namespace {

// All that tells one selector from another, each text with its length, so that no
// two selectors give the same key.
QString SecimAnahtar(const TSecim &s)
{
    // "p.a" gives "001:p0(1(1:a0(0[": no combinator, no pseudo-element, the tag, no ids, one
    // class, no pseudo-classes, no attributes. ".a.b" and ".b.a" get different keys and are simply
    // not merged.
    QString a;
    const auto yaz = [&a](const QString &t) {
        a += QString::number(t.size());
        a += u':';
        a += t;
    };
    for (const TSecimParca &p : s.Parcalar) {
        a += p.Baglac.isNull() ? QChar(u'0') : p.Baglac;
        a += p.SahteOge ? u'1' : u'0';
        yaz(p.Etiket);
        for (const QStringList *l : {&p.Kodlar, &p.Siniflar, &p.SahteSiniflar}) {
            a += QString::number(l->size());
            a += u'(';
            for (const QString &t : *l)
                yaz(t);
        }
        a += QString::number(p.Nitelikler.size());
        a += u'[';
        for (const auto &n : p.Nitelikler) {
            yaz(n.Ad);
            yaz(n.Islem);
            yaz(n.Deger);
        }
    }
    return a;
}

}   // namespace

// Expects the rules in ascending Sira. The last rule of each selector survives and takes in what
// is left of the others, so the list stays in order and its last entry keeps the highest number.
void TekrarlariAt(TKurallar &kurallar, TEzer ezer)
{
    // the rules of each selector, in their order
    QHash<QString, std::vector<size_t>> gruplar;
    gruplar.reserve(qsizetype(kurallar.size()));
    std::vector<bool> kalsin(kurallar.size(), false);
    for (size_t i = 0; i < kurallar.size(); ++i)
        gruplar[SecimAnahtar(kurallar[i]->Secim)].push_back(i);
    struct TDurum {
        // Ezildi means that a later declaration replaces whatever comes before it; Degerler holds
        // the values already kept from later ones.
        bool Ezildi = false;
        QSet<QString> Degerler;
    };
    for (auto g = gruplar.begin(); g != gruplar.end(); ++g) {
        const std::vector<size_t> &sira = g.value();
        TKural &son = *kurallar[sira.back()];
        kalsin[sira.back()] = true;
        // A single rule with fewer than two declarations has nothing to repeat.
        if (sira.size() == 1 && son.Bildirimler.size() < 2)
            continue;
        // These pointers lead into the rules' own vectors, so the survivors are copied to kalan
        // before the last rule's vector is replaced.
        std::vector<const TBildirim *> hepsi;
        for (const size_t i : sira)
            for (const TBildirim &b : kurallar[i]->Bildirimler)
                hepsi.push_back(&b);
        // A rule merged by an earlier call may hold declarations from several places, so they are
        // sorted by place; the stable sort keeps the written order within one rule.
        std::stable_sort(hepsi.begin(), hepsi.end(),
                         [](const TBildirim *x, const TBildirim *y) { return x->Sira < y->Sira; });
        // from the last: what a later declaration of the same property repeats or
        // replaces goes
        QHash<QPair<QString, bool>, TDurum> durum;
        QVector<TBildirim> kalan;
        for (size_t j = hepsi.size(); j-- > 0;) {
            const TBildirim &b = *hepsi[j];
            // Normal and important declarations are tracked apart, since a later normal one does
            // not beat an earlier important one.
            TDurum &d = durum[{b.Ad, b.Onemli}];
            // Without ezer, red, blue, red becomes blue, red. With an ezer that accepts red, just
            // the last red stays.
            if (d.Ezildi || d.Degerler.contains(b.Deger))
                continue;
            d.Degerler.insert(b.Deger);
            d.Ezildi = ezer && ezer(b);
            kalan.append(b);
        }
        std::reverse(kalan.begin(), kalan.end());
        son.Bildirimler = std::move(kalan);
    }
    // Closes the gaps in place: j never passes i, so no entry is overwritten before it has been
    // moved.
    size_t j = 0;
    for (size_t i = 0; i < kurallar.size(); ++i)
        if (kalsin[i])
            kurallar[j++] = std::move(kurallar[i]);
    kurallar.resize(j);
}

}   // namespace TCssAyristirici
