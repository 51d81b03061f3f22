/*
 * Parses HTML text into a tree of linked nodes, lets callers walk and edit that tree, and writes
 * it back as text. The document owns its nodes in blocks and reads through a tree builder that
 * keeps a stack of open elements; a table of tag classes decides which start and end tags close
 * what. Character references are decoded on the way in and the needed escapes put back on the way
 * out, except in raw script and style text. Node links are plain pointers that stay valid until
 * the document is loaded again or destroyed.
 */
#include "Yardimci/Corvane/HtmlDom.h"

#include <QHash>
#include <QSet>

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Nodes

bool THtmlDugum::AdEsit(QStringView ad) const
{
    // Only elements match, and unequal lengths are refused first, so the loop below can index both
    // strings with one counter.
    if (FTur != THtmlDugumTur::Oge || FAd.size() != ad.size())
        return false;
    // Names are ASCII almost always: compare those without the Unicode case tables.
    const QChar *a = FAd.constData();
    for (qsizetype i = 0; i < ad.size(); ++i) {
        const char16_t x = a[i].unicode(), y = ad[i].unicode();
        if (x == y)
            continue;
        // One differing pair with a non-ASCII character hands the whole comparison to Qt; the
        // characters already passed were equal, so starting over cannot change the result.
        if (x >= 0x80 || y >= 0x80)
            return QStringView(FAd).compare(ad, Qt::CaseInsensitive) == 0;
        // ASCII folding by hand: 'B' is 66 and becomes 98, which is 'b'. Anything outside A to Z
        // passes through unchanged.
        const char16_t xk = (x >= 'A' && x <= 'Z') ? char16_t(x + 32) : x;
        const char16_t yk = (y >= 'A' && y <= 'Z') ? char16_t(y + 32) : y;
        if (xk != yk)
            return false;
    }
    return true;
}

bool THtmlDugum::OznVar(QStringView ad) const
{
    for (const THtmlOznitelik &o : FOzn)
        if (QStringView(o.Ad).compare(ad, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString THtmlDugum::Ozn(QStringView ad) const
{
    // An absent attribute and one without a value both come back as an empty string here; OznVar
    // tells them apart.
    for (const THtmlOznitelik &o : FOzn)
        if (QStringView(o.Ad).compare(ad, Qt::CaseInsensitive) == 0)
            return o.Deger;
    return QString();
}

void THtmlDugum::OznAyarla(const QString &ad, const QString &deger)
{
    // An existing attribute keeps its position and the spelling of its name; only the value
    // changes. This keeps names unique without regard to case, which the lookups rely on when they
    // stop at the first match.
    for (THtmlOznitelik &o : FOzn)
        if (QStringView(o.Ad).compare(ad, Qt::CaseInsensitive) == 0) {
            o.Deger = deger;
            o.DegerVar = true;
            return;
        }
    FOzn.push_back({ad, deger, true});
}

void THtmlDugum::OznAyarlaDegersiz(const QString &ad)
{
    for (THtmlOznitelik &o : FOzn)
        if (QStringView(o.Ad).compare(ad, Qt::CaseInsensitive) == 0) {
            // The text is cleared along with the flag, so Ozn does not go on returning the old
            // value. On output DegerVar alone decides between a bare name and a name followed by
            // an empty quoted value.
            o.Deger.clear();
            o.DegerVar = false;
            return;
        }
    FOzn.push_back({ad, QString(), false});
}

bool THtmlDugum::OznSil(QStringView ad)
{
    for (auto it = FOzn.begin(); it != FOzn.end(); ++it)
        if (QStringView(it->Ad).compare(ad, Qt::CaseInsensitive) == 0) {
            // erase invalidates the iterator, so the method must return here rather than go on
            // with the loop.
            FOzn.erase(it);
            return true;
        }
    return false;
}

bool THtmlDugum::SinifVar(QStringView sinif) const
{
    if (sinif.isEmpty())
        return false;
    // The attribute name is matched without regard to case, but the class names inside it are
    // compared exactly. The first class attribute settles the answer.
    for (const THtmlOznitelik &o : FOzn) {
        if (QStringView(o.Ad).compare(u"class", Qt::CaseInsensitive) != 0)
            continue;
        const QStringView v(o.Deger);
        qsizetype i = 0;
        const qsizetype n = v.size();
        while (i < n) {
            while (i < n && v[i].isSpace())
                ++i;
            // For "a  bc" the first word is 0 to 1, then the two spaces are skipped and b becomes
            // 3, giving "bc". With trailing blanks i equals b at the end, and the test below skips
            // that empty word.
            qsizetype b = i;
            while (i < n && !v[i].isSpace())
                ++i;
            if (i > b && v.sliced(b, i - b) == sinif)
                return true;
        }
        return false;
    }
    return false;
}

int THtmlDugum::CocukSayisi() const
{
    // No count is stored, so each call walks the whole child list; use CocukVar when only
    // emptiness matters.
    int n = 0;
    for (THtmlDugum *c = FIlk; c; c = c->FSonraki)
        ++n;
    return n;
}

THtmlDugum *THtmlDugum::IlkOgeCocuk() const
{
    for (THtmlDugum *c = FIlk; c; c = c->FSonraki)
        if (c->OgeMi())
            return c;
    return nullptr;
}

THtmlDugum *THtmlDugum::SonrakiSira(const THtmlDugum *kok) const
{
    // Document order: first child, otherwise whatever follows this subtree. Called on kok itself,
    // it still goes down into the children.
    if (FIlk)
        return FIlk;
    return SonrakiSiraAtla(kok);
}

THtmlDugum *THtmlDugum::SonrakiSiraAtla(const THtmlDugum *kok) const
{
    const THtmlDugum *d = this;
    // Climbs until some ancestor has a next sibling, and stops at kok so that a walk does not
    // leave that subtree. A null kok lets the walk run to the end of the tree. Called directly,
    // this skips the node's own descendants.
    while (d && d != kok) {
        if (d->FSonraki)
            return d->FSonraki;
        d = d->FEbeveyn;
    }
    return nullptr;
}

THtmlDugum *THtmlDugum::OncekiSira(const THtmlDugum *kok) const
{
    if (this == kok)
        return nullptr;
    if (FOnceki) {
        // The mirror of SonrakiSira: the node just before this one is the deepest last descendant
        // of the previous sibling, or the parent if there is no such sibling. The parent returned
        // may be kok itself, after which the next call gives null.
        THtmlDugum *d = FOnceki;
        while (d->FSon)
            d = d->FSon;
        return d;
    }
    return FEbeveyn;
}

void THtmlDugum::Ayir()
{
    if (!FEbeveyn)
        return;
    // Each side either repairs the neighbour's link or, at an end of the list, the parent's FIlk
    // or FSon. The node's own links are cleared last because these steps still read them. Its
    // children stay attached, and the document still owns it, so it can be inserted again.
    if (FOnceki)
        FOnceki->FSonraki = FSonraki;
    else
        FEbeveyn->FIlk = FSonraki;
    if (FSonraki)
        FSonraki->FOnceki = FOnceki;
    else
        FEbeveyn->FSon = FOnceki;
    FEbeveyn = FOnceki = FSonraki = nullptr;
}

void THtmlDugum::CocukEkle(THtmlDugum *cocuk) { OnuneEkle(cocuk, nullptr); }

void THtmlDugum::OnuneEkle(THtmlDugum *yeni, THtmlDugum *referans)
{
    // All the refusals come before Ayir, so a rejected call leaves the tree untouched and yeni
    // where it was. Nothing is reported to the caller.
    if (!yeni || yeni == this || yeni == referans)
        return;
    if (yeni->FBelge != FBelge)
        return;   // owned by another document: bring it over with Kopyala
    // Never make a node its own ancestor (only a node with children can be one).
    if (yeni->FIlk)
        for (const THtmlDugum *a = this; a; a = a->FEbeveyn)
            if (a == yeni)
                return;
    if (referans && referans->FEbeveyn != this)
        return;
    // Detaching must come before referans->FOnceki is read. With children A, B and a call to put A
    // before B, Ayir first sets B's FOnceki to null; read earlier, it would still be A, and A
    // would be linked to itself.
    yeni->Ayir();
    yeni->FEbeveyn = this;
    if (!referans) {
        yeni->FOnceki = FSon;
        yeni->FSonraki = nullptr;
        if (FSon)
            FSon->FSonraki = yeni;
        else
            FIlk = yeni;
        FSon = yeni;
    } else {
        yeni->FSonraki = referans;
        yeni->FOnceki = referans->FOnceki;
        if (referans->FOnceki)
            referans->FOnceki->FSonraki = yeni;
        else
            FIlk = yeni;
        referans->FOnceki = yeni;
    }
}

void THtmlDugum::ArdinaEkle(THtmlDugum *yeni, THtmlDugum *referans)
{
    // A null referans means the front of the list here, whereas in OnuneEkle it means the end.
    if (!referans) {
        OnuneEkle(yeni, FIlk);
        return;
    }
    if (referans->FEbeveyn != this || yeni == referans)
        return;
    // If referans is the last child, its FSonraki is null and the call appends. If yeni already
    // follows referans, OnuneEkle gets the same node twice and returns, leaving the order as
    // wanted.
    OnuneEkle(yeni, referans->FSonraki);
}

void THtmlDugum::Coz()
{
    THtmlDugum *p = FEbeveyn;
    if (!p)
        return;
    // Each call takes the current first child away, so the loop ends, and inserting before this
    // node keeps the order: x, b(1, 2), y becomes x, 1, 2, y. The node is detached last because it
    // serves as the reference until then.
    while (FIlk)
        p->OnuneEkle(FIlk, this);
    Ayir();
}

QString THtmlDugum::MetinIcerik() const
{
    if (FTur == THtmlDugumTur::Metin)
        return FMetin;
    QString s;
    // Joins the text nodes of the subtree in document order with nothing between them, so two
    // paragraphs "a" and "b" give "ab". Comments and declarations add nothing, while script and
    // style text does count.
    for (const THtmlDugum *d = FIlk; d; d = d->SonrakiSira(this))
        if (d->FTur == THtmlDugumTur::Metin)
            s += d->FMetin;
    return s;
}

// ---------------------------------------------------------------------------------------
// Character references

namespace {

struct TVarlik {
    const char *Ad;
    char32_t Kod;
};

// The position is the code: entry i stands for 160 + i, so "Agrave" at index 32 is 192. Inserting,
// removing or moving an entry shifts the meaning of those after it.
const char *const KLatin1[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Entry i stands for 913 + i. The null at index 17 keeps the gap at 930, so that "Sigma" at 18
// lands on 931.
const char *const KYunanBuyuk[25] = {
    "Alpha", "Beta",    "Gamma", "Delta", "Epsilon", "Zeta",  "Eta", "Theta",   "Iota", "Kappa", "Lambda", "Mu",   "Nu",
    "Xi",    "Omicron", "Pi",    "Rho",   nullptr,   "Sigma", "Tau", "Upsilon", "Phi",  "Chi",   "Psi",    "Omega"};
// Entry i stands for 945 + i. This row has no gap: index 17 is the final sigma, 962.
const char *const KYunanKucuk[25] = {
    "alpha", "beta",    "gamma", "delta", "epsilon", "zeta",  "eta", "theta",   "iota", "kappa", "lambda", "mu",   "nu",
    "xi",    "omicron", "pi",    "rho",   "sigmaf",  "sigma", "tau", "upsilon", "phi",  "chi",   "psi",    "omega"};

const TVarlik KDiger[] = {
    {"quot", 34},     {"amp", 38},       {"apos", 39},     {"lt", 60},       {"gt", 62},       {"OElig", 338},
    {"oelig", 339},   {"Scaron", 352},   {"scaron", 353},  {"Yuml", 376},    {"fnof", 402},    {"circ", 710},
    {"tilde", 732},   {"thetasym", 977}, {"upsih", 978},   {"piv", 982},     {"ensp", 8194},   {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204},    {"zwj", 8205},    {"lrm", 8206},    {"rlm", 8207},    {"ndash", 8211},
    {"mdash", 8212},  {"lsquo", 8216},   {"rsquo", 8217},  {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},
    {"bdquo", 8222},  {"dagger", 8224},  {"Dagger", 8225}, {"bull", 8226},   {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},  {"frasl", 8260},
    {"euro", 8364},   {"image", 8465},   {"weierp", 8472}, {"real", 8476},   {"trade", 8482},  {"alefsym", 8501},
    {"larr", 8592},   {"uarr", 8593},    {"rarr", 8594},   {"darr", 8595},   {"harr", 8596},   {"crarr", 8629},
    {"lArr", 8656},   {"uArr", 8657},    {"rArr", 8658},   {"dArr", 8659},   {"hArr", 8660},   {"forall", 8704},
    {"part", 8706},   {"exist", 8707},   {"empty", 8709},  {"nabla", 8711},  {"isin", 8712},   {"notin", 8713},
    {"ni", 8715},     {"prod", 8719},    {"sum", 8721},    {"minus", 8722},  {"lowast", 8727}, {"radic", 8730},
    {"prop", 8733},   {"infin", 8734},   {"ang", 8736},    {"and", 8743},    {"or", 8744},     {"cap", 8745},
    {"cup", 8746},    {"int", 8747},     {"there4", 8756}, {"sim", 8764},    {"cong", 8773},   {"asymp", 8776},
    {"ne", 8800},     {"equiv", 8801},   {"le", 8804},     {"ge", 8805},     {"sub", 8834},    {"sup", 8835},
    {"nsub", 8836},   {"sube", 8838},    {"supe", 8839},   {"oplus", 8853},  {"otimes", 8855}, {"perp", 8869},
    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},  {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 10216},
    {"rang", 10217},  {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830},
    {"Gbreve", 286},  {"gbreve", 287},   {"Idot", 304},    {"imath", 305},   {"inodot", 305},  {"Scedil", 350},
    {"scedil", 351},
};

const QHash<QString, char32_t> &VarlikTablosu()
{
    // Built on the first call and shared afterwards. Keys keep their case because it carries
    // meaning: "dagger" and "Dagger" are different characters.
    static const QHash<QString, char32_t> tablo = [] {
        QHash<QString, char32_t> t;
        for (int i = 0; i < 96; ++i)
            t.insert(QString::fromLatin1(KLatin1[i]), char32_t(160 + i));
        for (int i = 0; i < 25; ++i) {
            if (KYunanBuyuk[i])
                t.insert(QString::fromLatin1(KYunanBuyuk[i]), char32_t(913 + i));
            t.insert(QString::fromLatin1(KYunanKucuk[i]), char32_t(945 + i));
        }
        for (const TVarlik &v : KDiger)
            t.insert(QString::fromLatin1(v.Ad), v.Kod);
        return t;
    }();
    return tablo;
}

// Numeric references 128..159 mean Windows-1252 characters, as browsers read them.
char32_t Cp1252(char32_t k)
{
    static const char16_t tablo[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // 150 reads entry 22 and gives 0x2013, an en dash. A zero entry marks a code without a
    // mapping, so 129 is returned unchanged.
    if (k >= 128 && k <= 159 && tablo[k - 128])
        return tablo[k - 128];
    return k;
}

inline bool AsciiHarf(QChar c)
{
    // Decides whether "<" opens a tag: only an ASCII letter after it does, so "<3" stays text.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
inline bool AsciiHarfRakam(QChar c)
{
    const char16_t u = c.unicode();
    return AsciiHarf(c) || (u >= '0' && u <= '9');
}
inline bool Bosluk(QChar c)
{
    // The five blanks that separate things inside a tag. QChar::isSpace would also accept U+00A0
    // and other Unicode spaces, which here belong to names and unquoted values.
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

void KodEkle(QString &s, char32_t k)
{
    // Zero, surrogate halves and values past the Unicode range cannot stand as characters and
    // become U+FFFD.
    if (k == 0 || k > 0x10FFFF || (k >= 0xD800 && k <= 0xDFFF))
        k = 0xFFFD;
    if (k < 0x10000) {
        s += QChar(char16_t(k));
    } else {
        // QChar holds 16 bits, so higher codes take two: 0x1F600 is stored as 0xD83D followed by
        // 0xDE00.
        s += QChar(QChar::highSurrogate(k));
        s += QChar(QChar::lowSurrogate(k));
    }
}

// Decodes one reference at metin[i] == '&'; returns the characters consumed (0: none).
qsizetype VarlikOku(QStringView m, qsizetype i, QString &hedef)
{
    const qsizetype n = m.size();
    qsizetype j = i + 1;
    if (j < n && m[j] == u'#') {
        ++j;
        bool onaltili = false;
        if (j < n && (m[j] == u'x' || m[j] == u'X')) {
            onaltili = true;
            ++j;
        }
        const qsizetype bas = j;
        char32_t k = 0;
        bool tasti = false;
        while (j < n) {
            const char16_t u = m[j].unicode();
            int r;
            if (u >= '0' && u <= '9')
                r = u - '0';
            else if (onaltili && u >= 'a' && u <= 'f')
                r = u - 'a' + 10;
            else if (onaltili && u >= 'A' && u <= 'F')
                r = u - 'A' + 10;
            else
                break;
            // Once the value passes the Unicode limit it is no longer multiplied, so a long run of
            // digits cannot wrap round to a valid code. The digits are still consumed, and the
            // whole reference becomes one U+FFFD.
            if (!tasti) {
                k = k * (onaltili ? 16 : 10) + char32_t(r);
                if (k > 0x10FFFF)
                    tasti = true;
            }
            ++j;
        }
        // No digits after "&#" or "&#x": nothing is consumed and the caller keeps the "&" as text.
        if (j == bas)
            return 0;
        // The semicolon is optional for numeric references, so "&#65 " gives "A" and leaves the
        // blank in place.
        if (j < n && m[j] == u';')
            ++j;
        KodEkle(hedef, tasti ? 0xFFFD : Cp1252(k));
        return j - i;
    }
    // Reads at most 32 name characters, which bounds the work done at each "&" and is longer than
    // any name in the tables.
    while (j < n && AsciiHarfRakam(m[j]) && j - i <= 32)
        ++j;
    if (j == i + 1)
        return 0;
    const QStringView ad = m.sliced(i + 1, j - i - 1);
    const bool noktaliVirgul = j < n && m[j] == u';';
    if (!noktaliVirgul) {
        // Legacy forms without ";" that editors still write.
        static const char16_t *const eski[] = {u"amp", u"lt", u"gt", u"quot", u"nbsp"};
        static const char16_t eskiKod[] = {u'&', u'<', u'>', u'"', 0xA0};
        // The whole run of letters and digits must equal the short form: "&amp=" is decoded, but
        // "&ampx" is read as the name "ampx" and stays text.
        for (int e = 0; e < 5; ++e)
            if (ad == QStringView(eski[e])) {
                hedef += QChar(eskiKod[e]);
                return j - i;
            }
        return 0;
    }
    const auto &tablo = VarlikTablosu();
    auto it = tablo.constFind(ad.toString());
    if (it == tablo.constEnd())
        return 0;
    KodEkle(hedef, it.value());
    // One more than j - i, to take in the semicolon that was only looked at so far.
    return j + 1 - i;
}

}   // namespace

QString THtmlBelge::VarlikCoz(QStringView m)
{
    // Text without "&" is the common case and is returned with a single copy.
    qsizetype amp = m.indexOf(u'&');
    if (amp < 0)
        return m.toString();
    QString s;
    s.reserve(m.size());
    s += m.first(amp);
    qsizetype i = amp;
    const qsizetype n = m.size();
    while (i < n) {
        // Decoding is a single pass: "&amp;lt;" gives "&lt;", and the "&" just produced is not
        // looked at again. When VarlikOku takes nothing, the "&" is copied as it is and reading
        // goes on with the next character.
        if (m[i] == u'&') {
            const qsizetype k = VarlikOku(m, i, s);
            if (k > 0) {
                i += k;
                continue;
            }
        }
        s += m[i];
        ++i;
    }
    return s;
}

namespace {

// Text escapes & < > and U+00A0; an attribute value also ".
void KodlaEkle(QStringView m, QString &s, bool deger)
{
    qsizetype bas = 0;
    const qsizetype n = m.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = m[i].unicode();
        const char16_t *yerine = nullptr;
        if (u == u'&')
            yerine = u"&amp;";
        else if (u == u'<')
            yerine = u"&lt;";
        else if (u == u'>')
            yerine = u"&gt;";
        else if (u == u'"' && deger)
            yerine = u"&quot;";
        else if (u == 0xA0)
            yerine = u"&nbsp;";
        if (!yerine)
            continue;
        // bas marks the start of the stretch not yet copied. Unchanged text is appended in whole
        // runs, and the last run is added after the loop.
        s += m.sliced(bas, i - bas);
        s += QStringView(yerine);
        bas = i + 1;
    }
    s += m.sliced(bas);
}

}   // namespace

QString THtmlBelge::MetinKodla(QStringView m)
{
    QString s;
    KodlaEkle(m, s, false);
    return s;
}

QString THtmlBelge::DegerKodla(QStringView m)
{
    QString s;
    KodlaEkle(m, s, true);
    return s;
}

namespace {

// Tag classes the reader's implied-end rules care about.
enum TEt : unsigned char {
    EtDiger,
    EtBos,    // void element
    EtBlok,   // closes an open p
    EtP,
    EtLi,
    EtDtDd,
    EtBaslik,   // h1..h6
    EtTd,
    EtTr,
    EtBolum,   // thead, tbody, tfoot
    EtTablo,
    EtCaption,
    EtListe,   // ul, ol, dl
    EtOption,
    EtHam,      // script, style: raw text
    EtRcdata,   // textarea, title: text without markup
    EtGovde,    // body
    // Must stay the last entry: FKonum is sized EtHtml + 1 and indexed by these values, so new
    // classes belong above it.
    EtHtml,
};

const QHash<QString, TEt> &EtTablosu()
{
    static const QHash<QString, TEt> t = [] {
        // Keys are lower case; EtBul does the folding for names written with capitals. A name left
        // out here counts as EtDiger and closes nothing by implication, except that any tag other
        // than col ends an open colgroup.
        QHash<QString, TEt> h;
        for (const char *a : {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                              "input", "keygen", "link", "meta", "param", "source", "track", "wbr"})
            h.insert(QString::fromLatin1(a), EtBos);
        for (const char *a :
             {"address", "article",  "aside",      "blockquote", "center",  "details", "dialog", "dir",
              "div",     "fieldset", "figcaption", "figure",     "footer",  "form",    "header", "hgroup",
              "main",    "menu",     "nav",        "pre",        "section", "summary", "listing"})
            h.insert(QString::fromLatin1(a), EtBlok);
        h.insert(QStringLiteral("p"), EtP);
        h.insert(QStringLiteral("li"), EtLi);
        h.insert(QStringLiteral("dt"), EtDtDd);
        h.insert(QStringLiteral("dd"), EtDtDd);
        for (const char *a : {"h1", "h2", "h3", "h4", "h5", "h6"})
            h.insert(QString::fromLatin1(a), EtBaslik);
        h.insert(QStringLiteral("td"), EtTd);
        h.insert(QStringLiteral("th"), EtTd);
        h.insert(QStringLiteral("tr"), EtTr);
        h.insert(QStringLiteral("thead"), EtBolum);
        h.insert(QStringLiteral("tbody"), EtBolum);
        h.insert(QStringLiteral("tfoot"), EtBolum);
        h.insert(QStringLiteral("table"), EtTablo);
        h.insert(QStringLiteral("caption"), EtCaption);
        h.insert(QStringLiteral("ul"), EtListe);
        h.insert(QStringLiteral("ol"), EtListe);
        h.insert(QStringLiteral("dl"), EtListe);
        h.insert(QStringLiteral("option"), EtOption);
        h.insert(QStringLiteral("script"), EtHam);
        h.insert(QStringLiteral("style"), EtHam);
        h.insert(QStringLiteral("textarea"), EtRcdata);
        h.insert(QStringLiteral("title"), EtRcdata);
        h.insert(QStringLiteral("body"), EtGovde);
        h.insert(QStringLiteral("html"), EtHtml);
        return h;
    }();
    return t;
}

TEt EtBul(const QString &ad)
{
    const auto &t = EtTablosu();
    auto it = t.constFind(ad);
    if (it != t.constEnd())
        return it.value();
    // Unknown names in lower case are settled here without building a lower-cased copy. Only a
    // name with an ASCII capital gets the second lookup.
    bool kucuk = true;
    for (QChar c : ad)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') {
            kucuk = false;
            break;
        }
    if (kucuk)
        return EtDiger;
    it = t.constFind(ad.toLower());
    return it != t.constEnd() ? it.value() : EtDiger;
}

bool BosAd(const QString &ad) { return EtBul(ad) == EtBos; }

// The limit BaslangicEtiketi checks before it nests another element.
constexpr size_t KEnDerin = 512;

// The tree builder: a stack of open elements over the document.
class TOkuyucu {
public:
    // FKok receives whatever arrives while no element is open, and is itself never put on the
    // stack. S is only a view, so the text must stay alive until Calis returns; the nodes get
    // strings of their own.
    TOkuyucu(THtmlBelge &belge, QStringView s, THtmlDugum *kok) : FBelge(belge), S(s), N(s.size()), FKok(kok) {}

    void Calis()
    {
        qsizetype i = 0;
        while (i < N) {
            const QChar c = S[i];
            // A "<" that starts none of the forms below falls through to the text branch. "a < b"
            // arrives as "a " and "< b", which MetinEkle joins into one text node.
            if (c == u'<' && i + 1 < N) {
                const QChar d = S[i + 1];
                if (d == u'!') {
                    i = Bildirim(i);
                    continue;
                }
                if (d == u'?') {
                    i = Isleme(i);
                    continue;
                }
                if (d == u'/') {
                    if (i + 2 < N && AsciiHarf(S[i + 2])) {
                        i = BitisEtiketi(i);
                        continue;
                    }
                    if (i + 2 < N && S[i + 2] == u'>') {   // "</>" is dropped, as browsers do
                        i += 3;
                        continue;
                    }
                } else if (AsciiHarf(d)) {
                    i = BaslangicEtiketi(i);
                    continue;
                }
            }
            // Text up to the next "<" that is not the one just seen.
            qsizetype j = S.indexOf(u'<', i + 1);
            if (j < 0)
                j = N;
            MetinEkle(S.sliced(i, j - i));
            i = j;
        }
    }

private:
    // Parent for the next node: the innermost open element, or the root when none is open.
    THtmlDugum *Ust() const { return FAcik.empty() ? FKok : FAcik.back(); }

    void MetinEkle(QStringView parca)
    {
        if (parca.isEmpty())
            return;
        THtmlDugum *ust = Ust();
        const QString metin = THtmlBelge::VarlikCoz(parca);
        THtmlDugum *son = ust->SonCocuk();
        // Joins adjoining pieces into one node, so a stray "<" does not split a run of text. A Ham
        // node is left alone because it is written without escaping, which would be wrong for
        // decoded text.
        if (son && son->MetinMi() && !son->Ham()) {
            son->MetinEkle(metin);
            return;
        }
        ust->CocukEkle(FBelge.MetinOlustur(metin));
    }

    qsizetype Bildirim(qsizetype i)
    {
        if (S.sliced(i).startsWith(u"<!--")) {
            // Without a closing "-->" the comment takes the rest of the input.
            qsizetype son = S.indexOf(u"-->", i + 4);
            const qsizetype ic = son < 0 ? N : son;
            Ust()->CocukEkle(FBelge.YorumOlustur(S.sliced(i + 4, ic - (i + 4)).toString()));
            return son < 0 ? N : son + 3;
        }
        return Isleme(i);
    }

    // <!DOCTYPE ...>, <![if ...]>, <?xml ...?>: kept as written.
    qsizetype Isleme(qsizetype i)
    {
        qsizetype son = S.indexOf(u'>', i + 2);
        const qsizetype ic = son < 0 ? N : son;
        // The angle brackets are left out here, and AcilisYaz puts them back around the stored
        // text. A missing ">" takes the rest of the input.
        Ust()->CocukEkle(FBelge.BildirimOlustur(S.sliced(i + 1, ic - (i + 1)).toString()));
        return son < 0 ? N : son + 1;
    }

    qsizetype AdOku(qsizetype i) const
    {
        while (i < N) {
            const QChar c = S[i];
            // Everything else belongs to the name, so "o:p" stays whole, and the case is kept as
            // written.
            if (Bosluk(c) || c == u'/' || c == u'>')
                break;
            ++i;
        }
        return i;
    }

    qsizetype BitisEtiketi(qsizetype i)
    {
        const qsizetype bas = i + 2;
        const qsizetype son = AdOku(bas);
        const QString ad = S.sliced(bas, son - bas).toString();
        // Anything between the name and ">" in an end tag is skipped.
        qsizetype k = S.indexOf(u'>', son);
        const qsizetype sonraki = k < 0 ? N : k + 1;
        Kapat(ad);
        return sonraki;
    }

    // Position of the innermost open element of a class, or -1.
    qsizetype SonKonum(TEt et) const { return FKonum[et].empty() ? -1 : FKonum[et].back(); }

    // The boundaries are looked up by position, so an end tag or an implied end costs the same
    // however many elements are open above the one it closes.
    void Kapat(const QString &ad)
    {
        const TEt et = EtBul(ad);
        // End tags of void elements have nothing to close. Those of body and html are ignored, so
        // content after them still goes into the element that is open.
        if (et == EtBos || et == EtGovde || et == EtHtml)
            return;
        auto it = FAdKonum.constFind(ad.toLower());
        if (it == FAdKonum.constEnd())
            return;   // nothing of that name is open
        // The list is never empty here, since Kirp removes a name from the table together with its
        // last position.
        const qsizetype k = it.value().back();
        // An end tag does not close the body, nor a table from inside it.
        if (SonKonum(EtGovde) > k || SonKonum(EtHtml) > k)
            return;
        const bool tabloEt = et == EtTd || et == EtTr || et == EtBolum || et == EtTablo || et == EtCaption;
        // With div at 0 and table at 1, a div end tag finds k = 0 below the table and is ignored.
        // The end tags of table parts may cross an inner table and close it on the way.
        if (!tabloEt && SonKonum(EtTablo) > k)
            return;
        Kirp(k);
    }

    // Closes the innermost open element of class `aranan`, unless a boundary comes first.
    bool KapsamdaKapat(TEt aranan, std::initializer_list<TEt> sinirlar)
    {
        // A boundary counts only when it was opened later than the element sought, that is, when
        // its position is greater than k. Kirp then closes that element together with everything
        // still open inside it.
        const qsizetype k = SonKonum(aranan);
        if (k < 0 || SonKonum(EtGovde) > k || SonKonum(EtHtml) > k)
            return false;
        for (TEt s : sinirlar)
            if (SonKonum(s) > k)
                return false;
        Kirp(k);
        return true;
    }

    void ImaliKapat(TEt et)
    {
        // Runs before the new element is attached, so Ust already gives the right parent
        // afterwards.
        switch (et) {
        case EtBlok:
        case EtP:
        case EtListe:
        case EtTablo:
        case EtBaslik:
            KapsamdaKapat(EtP, {EtTd, EtCaption, EtTablo});
            // A heading directly inside an open heading ends it, so the two become siblings. One
            // with another element open in between is left open.
            if (et == EtBaslik && !FEt.empty() && FEt.back() == EtBaslik)
                Cek();
            break;
        case EtLi:
            KapsamdaKapat(EtP, {EtTd, EtCaption, EtTablo});
            // With ul 0 and li 1, a new li closes down to 1 and becomes a sibling. With a second
            // ul at 2, the list is the nearer boundary (2 > 1), so the outer li stays open and the
            // new one nests.
            KapsamdaKapat(EtLi, {EtListe, EtTd, EtCaption, EtTablo});
            break;
        case EtDtDd:
            KapsamdaKapat(EtP, {EtTd, EtCaption, EtTablo});
            KapsamdaKapat(EtDtDd, {EtListe, EtTd, EtCaption, EtTablo});
            break;
        case EtTd: KapsamdaKapat(EtTd, {EtTr, EtTablo}); break;
        // With table 0, tbody 1, tr 2, td 3, a new tr finds k = 2 and no later section or table,
        // so the cell and the row both close and the new row lands in the tbody.
        case EtTr: KapsamdaKapat(EtTr, {EtBolum, EtTablo}); break;
        case EtBolum: KapsamdaKapat(EtBolum, {EtTablo}); break;
        case EtOption:
            if (!FEt.empty() && FEt.back() == EtOption)
                Cek();
            break;
        default: break;
        }
    }

    // Needs at least one open element: Kirp(-1) would go on to pop from empty vectors. Callers
    // check this first.
    void Cek() { Kirp(qsizetype(FAcik.size()) - 1); }

    // The table parts a browser's parser implies: rows go into a tbody, a cell
    // without a row gets one, columns go into a colgroup. Our tree and the
    // editor page's then hold the same nodes, so a path into a table means the
    // same place on both sides.
    void TabloImali(const QString &ad, TEt et)
    {
        const bool sutun = ad.compare(u"col", Qt::CaseInsensitive) == 0;
        // An implied or written colgroup stays open for further col tags; the first other start
        // tag ends it, so that the table is on top again for the tests below.
        if (!FKucukAd.empty() && FKucukAd.back() == u"colgroup" && !sutun)
            Cek();
        if (FEt.empty())
            return;
        if (FEt.back() == EtTablo) {
            if (et == EtTr || et == EtTd)
                ImaliAc(QStringLiteral("tbody"), EtBolum);
            else if (sutun)
                ImaliAc(QStringLiteral("colgroup"), EtDiger);
        }
        // Tested after the step above on purpose: a cell directly in a table first gets its tbody,
        // which is now on top, and then a tr inside it.
        if (et == EtTd && FEt.back() == EtBolum)
            ImaliAc(QStringLiteral("tr"), EtTr);
    }

    void ImaliAc(const QString &ad, TEt et)
    {
        THtmlDugum *oge = FBelge.OgeOlustur(ad);
        Ust()->CocukEkle(oge);
        It(oge, et);
    }

    void It(THtmlDugum *oge, TEt et)
    {
        // The position is taken before the pushes, so it equals the element's index in FAcik.
        // Positions are added in rising order, which makes back() the innermost element of a class
        // or name and front() the outermost.
        const qsizetype k = qsizetype(FAcik.size());
        FAcik.push_back(oge);
        FEt.push_back(et);
        FKucukAd.push_back(oge->Ad().toLower());
        FKonum[et].push_back(k);
        FAdKonum[FKucukAd.back()].push_back(k);
    }

    // Pops the open elements down to `k` left.
    void Kirp(qsizetype k)
    {
        while (qsizetype(FAcik.size()) > k) {
            // The element on top of the stack is also the last entry in its class list and in its
            // name list, so a plain pop_back keeps all of them in step. The lists must be updated
            // before FEt and FKucukAd lose the keys.
            FKonum[FEt.back()].pop_back();
            auto it = FAdKonum.find(FKucukAd.back());
            if (it != FAdKonum.end()) {
                it.value().pop_back();
                if (it.value().empty())
                    FAdKonum.erase(it);
            }
            FAcik.pop_back();
            FEt.pop_back();
            FKucukAd.pop_back();
        }
    }

    qsizetype BaslangicEtiketi(qsizetype i)
    {
        const qsizetype adSon = AdOku(i + 1);
        const QString ad = S.sliced(i + 1, adSon - (i + 1)).toString();
        THtmlDugum *oge = FBelge.OgeOlustur(ad);
        std::vector<THtmlOznitelik> ozn;
        QSet<QString> oznAdlari;   // used once there are many attributes
        qsizetype j = adSon;
        bool kendiKapali = false;
        while (j < N) {
            while (j < N && (Bosluk(S[j]) || S[j] == u'/')) {
                // Only a "/" directly before ">" marks the element as self-closed; elsewhere it
                // just separates attributes.
                if (S[j] == u'/' && j + 1 < N && S[j + 1] == u'>')
                    kendiKapali = true;
                ++j;
            }
            if (j >= N)
                break;
            if (S[j] == u'>') {
                ++j;
                break;
            }
            kendiKapali = false;
            if (S[j] == u'=') {   // a stray "=" without a name: dropped
                ++j;
                continue;
            }
            const qsizetype ab = j;
            // The first character is taken whatever it is, so every round moves forward even on
            // odd input such as a lone quote.
            ++j;
            while (j < N && !Bosluk(S[j]) && S[j] != u'/' && S[j] != u'>' && S[j] != u'=')
                ++j;
            const QString oad = S.sliced(ab, j - ab).toString();
            // Looks ahead past blanks for "=" with a separate index. If there is none, j stays at
            // the end of the name and the attribute has no value.
            qsizetype k = j;
            while (k < N && Bosluk(S[k]))
                ++k;
            QString deger;
            bool degerVar = false;
            if (k < N && S[k] == u'=') {
                ++k;
                while (k < N && Bosluk(S[k]))
                    ++k;
                degerVar = true;
                if (k < N && (S[k] == u'"' || S[k] == u'\'')) {
                    const QChar tirnak = S[k];
                    qsizetype kapanis = S.indexOf(tirnak, k + 1);
                    if (kapanis < 0) {
                        // No closing quote: take the value up to the next ">" instead of the whole rest.
                        kapanis = S.indexOf(u'>', k + 1);
                        if (kapanis < 0)
                            kapanis = N;
                        deger = THtmlBelge::VarlikCoz(S.sliced(k + 1, kapanis - (k + 1)));
                        // j stops on the ">" itself, so the next round sees it and ends the tag.
                        j = kapanis;
                    } else {
                        deger = THtmlBelge::VarlikCoz(S.sliced(k + 1, kapanis - (k + 1)));
                        j = kapanis + 1;
                    }
                } else {
                    const qsizetype vb = k;
                    // A "/" does not end an unquoted value, so a path such as a/b is read whole.
                    // It also means that x/ directly before ">" belongs to the value and does not
                    // self-close the element.
                    while (k < N && !Bosluk(S[k]) && S[k] != u'>')
                        ++k;
                    deger = THtmlBelge::VarlikCoz(S.sliced(vb, k - vb));
                    j = k;
                }
            }
            // A repeated attribute is dropped: the first one counts.
            bool tekrar = false;
            // Up to eight kept attributes are compared one by one; from then on a set of
            // lower-cased names, filled once from those eight, keeps a tag with very many
            // attributes from costing quadratic time.
            if (ozn.size() < 8) {
                for (const THtmlOznitelik &o : ozn)
                    if (QStringView(o.Ad).compare(oad, Qt::CaseInsensitive) == 0)
                        tekrar = true;
            } else {
                if (oznAdlari.isEmpty())
                    for (const THtmlOznitelik &o : ozn)
                        oznAdlari.insert(o.Ad.toLower());
                tekrar = oznAdlari.contains(oad.toLower());
                if (!tekrar)
                    oznAdlari.insert(oad.toLower());
            }
            if (!tekrar)
                ozn.push_back({oad, deger, degerVar});
        }
        oge->OznitelikleriAyarla(std::move(ozn));

        const TEt et = EtBul(ad);
        // The new node is used only as a carrier of attributes: it is never attached or opened,
        // and what follows goes on in the element already open.
        if ((et == EtGovde || et == EtHtml) && HtmlGovdeAcik(et)) {
            // A second <body>/<html> only lends attributes the first one lacks.
            THtmlDugum *ilk = HtmlGovdeAcik(et);
            for (const THtmlOznitelik &o : oge->Oznitelikler())
                if (!ilk->OznVar(o.Ad)) {
                    if (o.DegerVar)
                        ilk->OznAyarla(o.Ad, o.Deger);
                    else
                        ilk->OznAyarlaDegersiz(o.Ad);
                }
            return j;
        }
        // Closing comes first because TabloImali decides from the top of the stack which parts are
        // still to be supplied.
        ImaliKapat(et);
        TabloImali(ad, et);
        // Beyond this depth new elements become siblings (as browsers do), which keeps every
        // scan of the open elements short whatever the input.
        if (FAcik.size() >= KEnDerin && et != EtBos && !kendiKapali)
            Cek();
        Ust()->CocukEkle(oge);
        // Holds for any element name: it is not opened, so what follows becomes its sibling, and a
        // self-closed script does not swallow the text after it.
        if (kendiKapali) {
            oge->KendiKapaliAyarla(true);
            return j;
        }
        if (et == EtBos)
            return j;
        if (et == EtHam || et == EtRcdata) {
            // Text up to the matching end tag, without markup.
            qsizetype son = j;
            for (;;) {
                son = S.indexOf(u"</", son);
                if (son < 0) {
                    son = N;
                    break;
                }
                // The character after the name is checked too, so a script is not ended by a
                // longer name that merely starts with "script".
                if (S.sliced(son + 2).startsWith(ad, Qt::CaseInsensitive)) {
                    const qsizetype sonra = son + 2 + ad.size();
                    if (sonra >= N || Bosluk(S[sonra]) || S[sonra] == u'>' || S[sonra] == u'/')
                        break;
                }
                son += 2;
            }
            if (son > j) {
                THtmlDugum *m;
                if (et == EtHam) {
                    // Script and style text is stored undecoded and flagged Ham, so it is written
                    // back unchanged. Textarea and title text is decoded like ordinary text and
                    // escaped again on output.
                    m = FBelge.MetinOlustur(S.sliced(j, son - j).toString());
                    m->HamAyarla(true);
                } else {
                    m = FBelge.MetinOlustur(THtmlBelge::VarlikCoz(S.sliced(j, son - j)));
                }
                oge->CocukEkle(m);
            }
            if (son >= N)
                return N;
            // The end tag is consumed here and the element never goes on the stack, so no later
            // end tag has to match it.
            const qsizetype k = S.indexOf(u'>', son);
            return k < 0 ? N : k + 1;
        }
        It(oge, et);
        return j;
    }

    // The outermost open element of that class, or null.
    THtmlDugum *HtmlGovdeAcik(TEt et) const { return FKonum[et].empty() ? nullptr : FAcik[size_t(FKonum[et].front())]; }

    THtmlBelge &FBelge;
    QStringView S;
    qsizetype N;
    THtmlDugum *FKok;
    // FAcik, FEt and FKucukAd run in parallel, one entry per open element. Change them only
    // through It and Kirp, which also maintain the position lists.
    std::vector<THtmlDugum *> FAcik;
    std::vector<TEt> FEt;
    std::vector<QString> FKucukAd;
    // Positions in FAcik of the open elements, by class and by lower-cased name.
    std::vector<qsizetype> FKonum[EtHtml + 1];
    QHash<QString, std::vector<qsizetype>> FAdKonum;
};

}   // namespace

// ---------------------------------------------------------------------------------------
// Document

THtmlBelge::THtmlBelge() { FKok = Yeni(THtmlDugumTur::Belge); }

THtmlBelge::THtmlBelge(QStringView html) : THtmlBelge() { Yukle(html); }

THtmlDugum *THtmlBelge::Yeni(THtmlDugumTur tur)
{
    // 32 KB blocks stay below malloc's mmap threshold: a document read after another one
    // reuses the freed memory instead of mapping and faulting in fresh pages.
    constexpr int blok = 256;
    // Node 0 opens the first block, node 256 the second. Growing FBloklar moves only the owning
    // pointers, not the nodes, so node addresses stay valid. Nodes are not released one by one: a
    // detached node lives until its block goes.
    if (FDugumSayisi % blok == 0)
        FBloklar.push_back(std::make_unique<THtmlDugum[]>(blok));
    THtmlDugum *d = &FBloklar.back()[FDugumSayisi % blok];
    ++FDugumSayisi;
    d->FTur = tur;
    d->FBelge = this;
    return d;
}

void THtmlBelge::Yukle(QStringView html)
{
    // Every node pointer obtained earlier dies here, and html must not be a view into text held by
    // those nodes. The counter has to be reset with the blocks, so that the next Yeni allocates a
    // block before using the last one.
    FBloklar.clear();
    FDugumSayisi = 0;
    FKok = Yeni(THtmlDugumTur::Belge);
    FDegisti = false;
    TOkuyucu(*this, html, FKok).Calis();
}

bool THtmlBelge::BosOgeMi(QStringView ad) { return BosAd(ad.toString()); }

THtmlDugum *THtmlBelge::Yeni(THtmlDugumTur tur, const QString &metin)
{
    THtmlDugum *d = Yeni(tur);
    d->FMetin = metin;
    return d;
}

THtmlDugum *THtmlBelge::BildirimOlustur(const QString &metin) { return Yeni(THtmlDugumTur::Bildirim, metin); }

THtmlDugum *THtmlBelge::OgeOlustur(const QString &ad)
{
    THtmlDugum *d = Yeni(THtmlDugumTur::Oge);
    d->FAd = ad;
    return d;
}

THtmlDugum *THtmlBelge::MetinOlustur(const QString &metin) { return Yeni(THtmlDugumTur::Metin, metin); }

THtmlDugum *THtmlBelge::YorumOlustur(const QString &metin) { return Yeni(THtmlDugumTur::Yorum, metin); }

THtmlDugum *THtmlBelge::Kopyala(const THtmlDugum *kaynak, bool derin)
{
    if (!kaynak)
        return nullptr;
    auto tek = [this](const THtmlDugum *k) {
        // The copies are created by this document whatever document the source belongs to, so they
        // can be inserted here, where OnuneEkle would refuse the source itself. A copied root
        // becomes an element, so no second Belge node arises.
        THtmlDugum *d = Yeni(k->FTur == THtmlDugumTur::Belge ? THtmlDugumTur::Oge : k->FTur);
        d->FAd = k->FAd;
        d->FMetin = k->FMetin;
        d->FOzn = k->FOzn;
        d->FHam = k->FHam;
        d->FKendiKapali = k->FKendiKapali;
        return d;
    };
    THtmlDugum *kopya = tek(kaynak);
    if (!derin)
        return kopya;
    // Walk the source in document order and mirror it; `hedef` follows `k`.
    const THtmlDugum *k = kaynak->FIlk;
    THtmlDugum *ust = kopya;
    while (k) {
        THtmlDugum *y = tek(k);
        ust->CocukEkle(y);
        if (k->FIlk) {
            ust = y;
            k = k->FIlk;
            continue;
        }
        // Both pointers climb together, so ust remains the copy of k's parent. Reaching kaynak
        // ends the walk, which keeps the source's own siblings out. The loop needs no recursion,
        // so deep trees do not use up the call stack.
        while (k && k != kaynak && !k->FSonraki) {
            k = k->FEbeveyn;
            ust = ust->FEbeveyn;
        }
        if (!k || k == kaynak)
            break;
        k = k->FSonraki;
    }
    // The copy has no parent yet; the caller has to insert it.
    return kopya;
}

THtmlDugum *THtmlBelge::BelgeOgesi() const { return FKok->IlkOgeCocuk(); }

THtmlDugum *THtmlBelge::Govde() const
{
    // Looks only at the top level and directly inside html, so a body nested deeper is not found.
    for (THtmlDugum *c = FKok->FIlk; c; c = c->FSonraki) {
        if (c->AdEsit(u"body"))
            return c;
        if (c->AdEsit(u"html"))
            for (THtmlDugum *g = c->FIlk; g; g = g->FSonraki)
                if (g->AdEsit(u"body"))
                    return g;
    }
    return nullptr;
}

THtmlDugum *THtmlBelge::HikayeKabi() const
{
    if (THtmlDugum *g = Govde())
        return g;
    // "<html>" without a body (the reader does not invent one): the headers sit in html.
    for (THtmlDugum *c = FKok->FIlk; c; c = c->FSonraki)
        if (c->AdEsit(u"html"))
            return c;
    // Last resort for a fragment with neither body nor html. The result is therefore never null,
    // unlike that of Govde.
    return FKok;
}

QString THtmlBelge::Yaz() const
{
    QString s;
    Yaz(FKok, s);
    return s;
}

QString THtmlBelge::Yaz(const THtmlDugum *dugum)
{
    QString s;
    Yaz(dugum, s);
    return s;
}

namespace {

void AcilisYaz(const THtmlDugum *d, QString &s)
{
    switch (d->Tur()) {
    case THtmlDugumTur::Belge: return;
    case THtmlDugumTur::Metin:
        // Ham text goes out as it was read; escaping it would change the script or style.
        if (d->Ham())
            s += d->Metin();
        else
            KodlaEkle(d->Metin(), s, false);
        return;
    case THtmlDugumTur::Yorum:
        s += u"<!--";
        s += d->Metin();
        s += u"-->";
        return;
    case THtmlDugumTur::Bildirim:
        s += u'<';
        s += d->Metin();
        s += u'>';
        return;
    case THtmlDugumTur::Oge: break;
    }
    s += u'<';
    s += d->Ad();
    for (const THtmlOznitelik &o : d->Oznitelikler()) {
        s += u' ';
        s += o.Ad;
        // A value is always written in double quotes, whichever quotes it was read with, which is
        // why KodlaEkle is told to escape them.
        if (o.DegerVar) {
            s += u"=\"";
            KodlaEkle(o.Deger, s, true);
            s += u'"';
        }
    }
    // Children are tested first, so an element read as self-closed that has since gained children
    // gets ordinary tags. A childless element is finished here, end tag included, and KapanisYaz
    // adds nothing for it.
    if (d->CocukVar()) {
        s += u'>';
    } else if (d->KendiKapali()) {
        s += u"/>";
    } else if (BosAd(d->Ad())) {
        s += u'>';
    } else {
        s += u"></";
        s += d->Ad();
        s += u'>';
    }
}

void KapanisYaz(const THtmlDugum *d, QString &s)
{
    // The exact counterpart of AcilisYaz: an end tag is due only where that function stopped after
    // an opening tag with content to follow.
    if (!d->OgeMi() || !d->CocukVar() || BosAd(d->Ad()))
        return;
    s += u"</";
    s += d->Ad();
    s += u'>';
}

}   // namespace

void THtmlBelge::Yaz(const THtmlDugum *bas, QString &s)
{
    if (!bas)
        return;
    const THtmlDugum *d = bas;
    // Walks without recursion: write the opening, go down if possible, otherwise close each
    // finished parent on the way up to the next sibling. For a p holding "a" this writes the
    // opening tag, then "a", then climbs to p and writes its end tag.
    for (;;) {
        AcilisYaz(d, s);
        if (d->IlkCocuk()) {
            d = d->IlkCocuk();
            continue;
        }
        if (d != bas)
            KapanisYaz(d, s);
        while (d != bas && !d->Sonraki()) {
            d = d->Ebeveyn();
            KapanisYaz(d, s);
        }
        // Stops at the starting node before its sibling is looked at, so only the subtree of bas
        // is written.
        if (d == bas)
            break;
        d = d->Sonraki();
    }
}
