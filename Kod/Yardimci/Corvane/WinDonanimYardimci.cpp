/*
 * Answers WMI-style queries from the platform's device lists. WmiBaglan gives the connection that
 * WmiSorgu needs; the query turns each device into a map of property names to text, tests it
 * against the condition and collects the wanted properties as rows. WmiSorguMetni just joins the
 * same parts into query text. Errors in the namespace, class, condition or property names are
 * thrown as WmiHatasi.
 */
#include "Yardimci/Corvane/WinDonanimYardimci.h"

#include <QHash>
#include <functional>

namespace Corvane {

namespace {

using TNesne = QHash<QString, QString>;   // property (lower case) -> value

[[noreturn]] void hata(const QString &m) { throw WmiHatasi(m.toStdString()); }

// LIKE: % any run, _ any one character; case-insensitive.
bool benzer(const QString &s, qsizetype i, const QString &d, qsizetype j)
{
    while (j < d.size()) {
        const QChar c = d.at(j);
        if (c == QLatin1Char('%')) {
            // Tries each possible length for the run, the empty one and the whole rest included.
            // For "COM3" against "COM%" the rest "3" fails against the empty pattern, then the
            // empty rest matches.
            for (qsizetype k = i; k <= s.size(); ++k)
                if (benzer(s, k, d, j + 1))
                    return true;
            return false;
        }
        if (i >= s.size())
            return false;
        if (c != QLatin1Char('_') && s.at(i).toCaseFolded() != c.toCaseFolded())
            return false;
        ++i;
        ++j;
    }
    // The pattern has to cover the whole text: "COM" does not match "COM3".
    return i == s.size();
}

// Recursive descent over the condition, evaluated against one object.
class TKosul {
public:
    explicit TKosul(const QString &metin) : m(metin) {}

    bool degerlendir(const TNesne &nesne)
    {
        // The condition is parsed afresh for each object, so one TKosul serves a whole list, and a
        // syntax error shows only when there is an object to test.
        n = &nesne;
        p = 0;
        const bool v = veya();
        bosluk();
        // Text left over after a complete condition is an error, not ignored.
        if (p != m.size())
            hata(QStringLiteral("Invalid query: unexpected text at ") + m.mid(p));
        return v;
    }

private:
    const QString m;
    qsizetype p = 0;
    const TNesne *n = nullptr;

    void bosluk()
    {
        while (p < m.size() && m.at(p).isSpace())
            ++p;
    }
    bool kelime(const char *k)
    {
        bosluk();
        const QLatin1String s(k);
        if (m.mid(p, s.size()).compare(s, Qt::CaseInsensitive) != 0)
            return false;
        // A keyword must end at a word boundary, or a property named "Notes" would be read as NOT.
        // On a mismatch just the blanks are consumed, so the caller can try the next alternative.
        const qsizetype son = p + s.size();
        if (son < m.size() && (m.at(son).isLetterOrNumber() || m.at(son) == QLatin1Char('_')))
            return false;
        p = son;
        return true;
    }
    bool isaret(const char *k)
    {
        bosluk();
        const QLatin1String s(k);
        if (m.mid(p, s.size()) != s)
            return false;
        p += s.size();
        return true;
    }
    bool veya()
    {
        bool v = ve();
        // The right side is called first on purpose: "v || ve()" would skip the call once v is
        // true, its text would stay unread and the query would be rejected. The AND loop below has
        // the same order for the same reason. As ve() reads whole AND chains, "A OR B AND C" means
        // A OR (B AND C).
        while (kelime("OR"))
            v = ve() || v;
        return v;
    }
    bool ve()
    {
        bool v = tekil();
        while (kelime("AND"))
            v = tekil() && v;
        return v;
    }
    bool tekil()
    {
        // NOT takes the next single term alone: "NOT A AND B" is (NOT A) AND B.
        if (kelime("NOT"))
            return !tekil();
        if (isaret("(")) {
            const bool v = veya();
            if (!isaret(")"))
                hata(QStringLiteral("Invalid query: ')' expected"));
            return v;
        }
        return karsilastir();
    }
    QString ad()
    {
        bosluk();
        const qsizetype b = p;
        while (p < m.size() && (m.at(p).isLetterOrNumber() || m.at(p) == QLatin1Char('_')))
            ++p;
        if (b == p)
            hata(QStringLiteral("Invalid query: property expected"));
        return m.mid(b, p - b);
    }
    QString dizgi()
    {
        bosluk();
        if (p >= m.size() || (m.at(p) != QLatin1Char('"') && m.at(p) != QLatin1Char('\'')))
            hata(QStringLiteral("Invalid query: string expected"));
        const QChar tirnak = m.at(p++);
        QString s;
        while (p < m.size() && m.at(p) != tirnak) {
            // A backslash makes the next character literal, so a device ID that holds one
            // backslash needs two in the condition, and a quote can be part of the string.
            if (m.at(p) == QLatin1Char('\\') && p + 1 < m.size())
                ++p;
            s += m.at(p++);
        }
        if (p >= m.size())
            hata(QStringLiteral("Invalid query: unterminated string"));
        ++p;
        return s;
    }
    bool karsilastir()
    {
        const QString oz = ad();
        const auto i = n->constFind(oz.toLower());
        // An unknown property is an error rather than a plain "no match", so a misspelt name does
        // not pass as an empty result.
        if (i == n->constEnd())
            hata(QStringLiteral("Invalid query: no property ") + oz);
        if (kelime("LIKE"))
            return benzer(i.value(), 0, dizgi(), 0);
        if (isaret("<>") || isaret("!="))
            return i.value().compare(dizgi(), Qt::CaseInsensitive) != 0;
        if (isaret("="))
            return i.value().compare(dizgi(), Qt::CaseInsensitive) == 0;
        hata(QStringLiteral("Invalid query: operator expected after ") + oz);
    }
};

QList<TNesne> nesneler(const TWmiServis &s, const QString &sinif)
{
    QList<TNesne> l;
    // The keys below must be lower case, because lookups lower the requested name first. Several
    // names may give the same value, as caption and name do.
    if (sinif.compare(QLatin1String("Win32_SerialPort"), Qt::CaseInsensitive) == 0) {
        for (const platform::SeriPort &p : platform::seriPortlar(s.Kok))
            l << TNesne{{QStringLiteral("deviceid"), p.deviceId},
                        {QStringLiteral("caption"), p.caption},
                        {QStringLiteral("name"), p.caption},
                        {QStringLiteral("description"), p.caption},
                        {QStringLiteral("pnpdeviceid"), p.pnpDeviceId},
                        {QStringLiteral("status"), p.status}};
        return l;
    }
    if (sinif.compare(QLatin1String("Win32_PnPEntity"), Qt::CaseInsensitive) == 0) {
        for (const platform::PnpCihaz &c : platform::pnpCihazlar(s.Kok))
            l << TNesne{{QStringLiteral("deviceid"), c.deviceId}, {QStringLiteral("pnpdeviceid"), c.deviceId},
                        {QStringLiteral("caption"), c.caption},   {QStringLiteral("name"), c.caption},
                        {QStringLiteral("status"), c.status},     {QStringLiteral("classguid"), c.classGuid}};
        return l;
    }
    hata(QStringLiteral("Invalid class ") + sinif);
}

}   // namespace

TWmiServisRef WmiBaglan(const QString &AdAlani, const platform::CihazKokleri &Kok)
{
    // A blank namespace means the default one, which is also the only one accepted, in any letter
    // case.
    const QString ad = AdAlani.trimmed().isEmpty() ? QStringLiteral("root\\cimv2") : AdAlani.trimmed();
    if (ad.compare(QLatin1String("root\\cimv2"), Qt::CaseInsensitive) != 0)
        hata(QStringLiteral("Invalid namespace ") + ad);
    return std::make_shared<const TWmiServis>(TWmiServis{ad, Kok});
}

QString WmiSorguMetni(const QString &SinifAdi, const QString &Ozellikler, const QString &Kosul)
{
    QString s = QStringLiteral("SELECT ") + Ozellikler + QStringLiteral(" FROM ") + SinifAdi;
    if (!Kosul.trimmed().isEmpty())
        s += QStringLiteral(" WHERE ") + Kosul;
    return s;
}

TStringDizi2 WmiSorgu(const TWmiServisRef &Servis, const QString &SinifAdi, const QString &Ozellikler,
                      const QString &Kosul, bool BaslikSatir)
{
    if (!Servis)
        hata(QStringLiteral("Not connected"));
    const QList<TNesne> hepsi = nesneler(*Servis, SinifAdi);
    // The names are taken literally: "*" is not expanded and ends as a property that is not found.
    QStringList adlar = Ozellikler.split(QLatin1Char(','));
    for (QString &a : adlar)
        a = a.trimmed();

    TKosul kosul(Kosul);
    // A blank condition keeps all objects and must not reach the parser, which would ask for a
    // property.
    const bool suzgec = !Kosul.trimmed().isEmpty();
    TStringDizi2 sonuc;
    for (const TNesne &n : hepsi) {
        if (suzgec && !kosul.degerlendir(n))
            continue;
        // The heading is added with the first match, so a query without matches stays empty even
        // when a heading was asked for; two matches give three rows.
        if (sonuc.isEmpty() && BaslikSatir)
            sonuc << adlar;
        QStringList satir;
        for (const QString &a : adlar) {
            const auto i = n.constFind(a.toLower());
            // Checked for each object that passed the filter, so a wrong name goes unnoticed when
            // nothing matches.
            if (i == n.constEnd())
                hata(QStringLiteral("Not found: property ") + a);
            satir << i.value().trimmed();
        }
        sonuc << satir;
    }
    return sonuc;
}

}   // namespace Corvane
