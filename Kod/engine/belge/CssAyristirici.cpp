#include "engine/belge/CssAyristirici.h"

#include <QRegularExpression>
#include <QSet>

namespace TCssAyristirici {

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

void StilMetniAyristir(const QString &css0, TKurallar &kurallar)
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
            auto k = std::make_unique<TKural>();
            if (!SecimAyristir(tek, k->Secim))
                continue;
            k->Bildirimler = bildirimler;
            k->Sira = int(kurallar.size());
            kurallar.push_back(std::move(k));
        }
    }
}

namespace {

// All that makes a rule what it is, as one text.
QString KuralAnahtar(const TKural &k)
{
    QString a;
    const QChar ayrac(0x1f);
    for (const TSecimParca &p : k.Secim.Parcalar) {
        a += p.Baglac.isNull() ? QChar(u'0') : p.Baglac;
        a += p.SahteOge ? u'1' : u'0';
        a += p.Etiket + ayrac;
        for (const QStringList *l : {&p.Kodlar, &p.Siniflar, &p.SahteSiniflar})
            a += l->join(ayrac) + ayrac + ayrac;
        for (const auto &n : p.Nitelikler)
            a += n.Ad + ayrac + n.Islem + ayrac + n.Deger + ayrac;
        a += u'{';
    }
    a += u'|';
    for (const TBildirim &b : k.Bildirimler)
        a += b.Ad + ayrac + b.Deger + (b.Onemli ? u'!' : u';');
    return a;
}

}   // namespace

void TekrarlariAt(TKurallar &kurallar)
{
    QSet<QString> gorulen;
    gorulen.reserve(qsizetype(kurallar.size()));
    std::vector<bool> kalsin(kurallar.size(), false);
    for (size_t i = kurallar.size(); i-- > 0;) {
        const QString a = KuralAnahtar(*kurallar[i]);
        if (!gorulen.contains(a)) {
            gorulen.insert(a);
            kalsin[i] = true;
        }
    }
    size_t j = 0;
    for (size_t i = 0; i < kurallar.size(); ++i)
        if (kalsin[i]) {
            kurallar[i]->Sira = int(j);
            kurallar[j++] = std::move(kurallar[i]);
        }
    kurallar.resize(j);
}

}   // namespace TCssAyristirici
