/*
 * Pins the exact results of the string, XML, value and file helpers, mostly with tables of input
 * and expected output run through one loop. The search functions count positions from 1 and use 0
 * for not found. Several helpers write through a reference parameter, so the tests fill those
 * variables beforehand to tell replacing, appending and leaving untouched apart. Span replacement
 * is also compared with a simple in-place version on generated text. The file tests use a fixture
 * that writes and reads raw bytes without the functions under test.
 */
#include "Yardimci/Corvane/GenelYardimci.h"

#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <random>

using namespace Corvane;

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
}   // namespace

TEST(IlkParcaAl, CutsAtFirstDelimiterOrTakesWhole)
{
    struct Durum {
        const char *kaynak, *ayrac;
        bool kes;
        const char *sonuc, *kalan;
    };
    // A missing or empty delimiter takes the whole text, and cutting then leaves the source empty.
    // With a match, the delimiter itself is dropped: cutting "a</pravio>b</pravio>" returns "a"
    // and leaves "b</pravio>". Without cutting, the source stays as it was.
    const std::vector<Durum> durumlar = {
        {"a</pravio>b</pravio>", "</pravio>", true, "a", "b</pravio>"},
        {"a</pravio>b</pravio>", "</pravio>", false, "a", "a</pravio>b</pravio>"},
        {"abc", "</pravio>", true, "abc", ""},
        {"abc", "", true, "abc", ""},
        {"abc", "", false, "abc", "abc"},
        {"", ";", true, "", ""},
        {";abc", ";", true, "", "abc"},
        {"GETIR DURUM", " ", true, "GETIR", "DURUM"},
    };
    for (const auto &d : durumlar) {
        QString kaynak = S(d.kaynak);
        EXPECT_EQ(IlkParcaAl(kaynak, S(d.ayrac), d.kes), S(d.sonuc)) << d.kaynak;
        EXPECT_EQ(kaynak, S(d.kalan)) << d.kaynak;
    }
    // The source is a temporary here, so the function must also be callable without a modifiable
    // string to cut.
    EXPECT_EQ(IlkParcaAl(QStringLiteral("x;y"), QStringLiteral(";")), QStringLiteral("x"));
}

TEST(Bolme, ListeyeBolAndMetinBolDifferAtTrailingSeparator)
{
    QStringList liste;
    // The text after the last separator counts as an item even when it is empty, so "a, b,," gives
    // four items. MetinBol below drops that last empty piece: "a;b;" gives two.
    ListeyeBol(liste, S("a, b,,"), u',', true);
    EXPECT_EQ(liste, (QStringList{"a", "b", "", ""}));
    ListeyeBol(liste, S(""), u',', true);   // empty text leaves the list as it was
    EXPECT_EQ(liste, (QStringList{"a", "b", "", ""}));
    // Non-empty text replaces the earlier four items instead of adding to them. With the last
    // argument false the blanks around the items stay.
    ListeyeBol(liste, S(" x ;\ty"), u';', false);
    EXPECT_EQ(liste, (QStringList{" x ", "\ty"}));
    // Trimming also takes control characters such as \x01 off the ends, not just blanks and tabs.
    ListeyeBol(liste, S(" x ;\ty\x01"), u';', true);
    EXPECT_EQ(liste, (QStringList{"x", "y"}));

    struct Durum {
        const char *metin, *ayrac;
        QStringList beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"a;b;", ";", {"a", "b"}},     {";", ";", {""}},      {"", ";", {}},        {";a", ";", {"", "a"}},
        {"a;;b", ";", {"a", "", "b"}}, {"abc", ";", {"abc"}}, {"abc", "", {"abc"}}, {"a<>b<>", "<>", {"a", "b"}},
    };
    for (const auto &d : durumlar) {
        // The old entry must be gone after the call, also for empty text, where the result is an
        // empty array and a count of 0.
        TMetinDizi dizi{"eski"};
        EXPECT_EQ(MetinBol(S(d.metin), S(d.ayrac), dizi), d.beklenen.size()) << d.metin;
        EXPECT_EQ(dizi, d.beklenen) << d.metin;
    }
}

TEST(Bolme, LinesAndJoining)
{
    // The width counts the text without the prefix, so width 3 gives "> abc" with five characters.
    // The line break stands between lines and does not follow the last one.
    EXPECT_EQ(SatirlaraBol(S("abcdefg"), 3, S("> ")), S("> abc\r\n> def\r\n> g"));
    EXPECT_EQ(SatirlaraBol(S(""), 3, S("> ")), S(""));
    EXPECT_EQ(SatirlaraBol(S("abc"), 0, S("")), S("a\r\nb\r\nc"));   // width below 1 acts as 1
    // Joining with the same prefix must undo the splitting. "a\tb c" has five characters and so
    // breaks after the fourth, which shows that tabs and blanks next to a break survive.
    for (const char *ornek : {"", "x", "abcdefghij", "a\tb c"}) {
        const QString m = S(ornek);
        EXPECT_EQ(SatirlariBirlestir(SatirlaraBol(m, 4, S("#")), S("#")), m) << ornek;
    }
    // A lone CR, a lone LF and a CR LF pair each end a line. The prefix is removed where a line
    // has it; " c" has none and is kept whole, so the blank in "ab cd" comes from the text.
    EXPECT_EQ(SatirlariBirlestir(S("#a\r#b\n c\r\n#d"), S("#")), S("ab cd"));
    EXPECT_EQ(SatirlariBirlestir(S("a\nb"), S("")), S("ab"));

    // The separator follows each item, the last one too. This is the form MetinBol reads back
    // without an extra empty item.
    EXPECT_EQ(DiziBirlestir({"a", "b"}, S(";")), S("a;b;"));
    EXPECT_EQ(DiziBirlestir({}, S(";")), S(""));
}

TEST(Bolme, WhiteSpaceAndTrim)
{
    struct Durum {
        QString girdi, beklenen;
    };
    const std::vector<Durum> durumlar = {
        {S(" a \t\r\n b "), S("a b")},
        {S("abc\n"), S("abc")},
        {S("a\tb"), S("a b")},
        {S("   "), S("")},
        {QStringView(u"a\u000Cb\u000Bc\u00A0d").toString(),
         QStringView(u"a\u000Cb\u000Bc\u00A0d").toString()},   // only TAB LF CR space
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(BoslukSadelestir(d.girdi), d.beklenen) << qPrintable(d.girdi);

    // Trimming works on the ends alone, so the inner blank stays. The no-break space in the next
    // check is not in the trimmed range and stays even at the ends.
    EXPECT_EQ(Kirp(S("\x01 a b\t\r\n")), S("a b"));
    EXPECT_EQ(Kirp(QStringView(u"\u00A0a\u00A0").toString()), QStringView(u"\u00A0a\u00A0").toString());
    EXPECT_EQ(Kirp(S(" \t ")), S(""));
}

TEST(Arama, CountAndLastOccurrence)
{
    // Matches do not overlap: the search goes on after the whole match, so "aaa" holds "aa" once,
    // not twice.
    EXPECT_EQ(AltMetinSay(S("aaaa"), S("aa")), 2);
    EXPECT_EQ(AltMetinSay(S("aaa"), S("aa")), 1);
    EXPECT_EQ(AltMetinSay(S(""), S("a")), 0);
    EXPECT_EQ(AltMetinSay(S("abc"), S("")), 0);
    // The result is the position of the match's first character counted from the left, although
    // the last match wins: in "abcab" the second "ab" starts at 4.
    EXPECT_EQ(SondanAra(S("ab"), S("abcab")), 4);
    EXPECT_EQ(SondanAra(S("x"), S("abcab")), 0);
    EXPECT_EQ(SondanAra(S(""), S("abcab")), 0);
    // Positions count UTF-16 code units: the emoji takes two.
    EXPECT_EQ(SondanAra(S("b"), QStringView(u"\U0001F600b").toString()), 3);
}

TEST(Arama, AralikBulMarkerSearch)
{
    struct Durum {
        const char *metin;
        int baslangic;
        const char *bas, *son;
        bool bulundu;
        int b, s;
    };
    // Both positions count from 1 and the end position is the last character of the end marker. In
    // "x<a>y</a>z" the start marker is at 2 and "</a>" covers 6 to 9, which gives 2 and 9. An
    // empty end marker stretches the span to the end of the text, here 10.
    const std::vector<Durum> durumlar = {
        {"x<a>y</a>z", 1, "<a>", "</a>", true, 2, 9},
        {"x<a>y</a>z", 1, "<a>", "", true, 2, 10},
        {"x<a>y</a>z", 1, "<q>", "</a>", false, 0, -7},   // end output untouched
        {"x<a>y</a>z", 1, "<a>", "</q>", false, 2, 0},
        {"x<a>y</a>z<a>w</a>", 3, "<a>", "</a>", true, 11, 18},
        {"ab</a>cd</a>", 1, "", "</a>", true, 1, 6},
        {"ab</a>cd</a>", 4, "", "</a>", true, 1, 12},   // empty start marker: end searched from the start position
        {"<a></a>", 1, "<a>", "</a>", true, 1, 7},
        {"<a>", 1, "<a>", "<a>", false, 1, 0},   // the end marker is searched after the start marker
    };
    for (const auto &d : durumlar) {
        // The value -7 cannot be a real position, so it shows which outputs were written. A
        // missing start marker sets the start to 0 and leaves the end alone; a missing end marker
        // keeps the start that was found and sets the end to 0.
        int b = -7, s = -7;
        EXPECT_EQ(AralikBul(S(d.metin), d.baslangic, S(d.bas), S(d.son), b, s), d.bulundu) << d.metin;
        EXPECT_EQ(b, d.b) << d.metin;
        EXPECT_EQ(s, d.s) << d.metin;
    }
}

TEST(Arama, SpansTakeListReplace)
{
    // The last argument chooses between the text inside the markers and the span with its markers.
    // If either form finds no complete span, the result is empty, the same as for a span with
    // nothing in it.
    EXPECT_EQ(AraliktakiniAl(S("a<b>c</b>d"), 1, S("<b>"), S("</b>"), true), S("c"));
    EXPECT_EQ(AraliktakiniAl(S("a<b>c</b>d"), 1, S("<b>"), S("</b>"), false), S("<b>c</b>"));
    EXPECT_EQ(AraliktakiniAl(S("a<b>c</b>d"), 1, S("<b>"), S("</x>"), false), S(""));
    EXPECT_EQ(AraliktakiniAl(S("<a></a>"), 1, S("<a>"), S("</a>"), true), S(""));
    EXPECT_EQ(AraliktakiniAl(S("r <Release V=\"1\"/></Release> x"), 1, S("<Release"), S("</Release>"), false),
              S("<Release V=\"1\"/></Release>"));

    struct Liste {
        const char *metin, *bas, *son;
        bool ic;
        QStringList beklenen;
    };
    // The scan goes on after the end marker of the last span, and a rest without an end marker is
    // dropped, like the "c" in "a</p>b</p>c". A start marker is paired with the first end marker
    // after it, so in "<i><i>1</i>" the second "<i>" becomes part of the text.
    const std::vector<Liste> listeler = {
        {"<i>1</i>x<i>2</i>", "<i>", "</i>", true, {"1", "2"}},
        {"<i>1</i>x<i>2</i>", "<i>", "</i>", false, {"<i>1</i>", "<i>2</i>"}},
        {"a</p>b</p>c", "", "</p>", false, {"a</p>", "b</p>"}},
        {"x<i>1<i>2", "<i>", "", true, {"1<i>2"}},
        {"whole", "", "", false, {"whole"}},
        {"<i><i>1</i>", "<i>", "</i>", true, {"<i>1"}},
        {"", "<i>", "</i>", true, {}},
    };
    for (const auto &l : listeler) {
        // Unlike MetinBol, this function appends: the earlier entry must still be in front, and
        // the returned count covers just the new entries.
        TMetinDizi dizi{"onceki"};
        EXPECT_EQ(AraliklariListele(S(l.metin), S(l.bas), S(l.son), dizi, l.ic), l.beklenen.size()) << l.metin;
        EXPECT_EQ(dizi, QStringList{"onceki"} + l.beklenen) << l.metin;
    }

    struct Degis {
        const char *metin, *bas, *son, *yeni;
        bool hepsi, tamami;
        const char *beklenen;
    };
    // The first switch replaces every span instead of stopping after one. The second replaces the
    // markers together with the text between them; without it "<div x>" with empty new text
    // becomes "<div>".
    const std::vector<Degis> degisler = {
        {"a<div x>b<div y>c", "<div", ">", "<none>", true, true, "a<none>b<none>c"},
        {"a<div x>b<div y>c", "<div", ">", "", true, false, "a<div>b<div>c"},
        {"a<div x>b<div y>c", "<div", ">", "", false, false, "a<div>b<div y>c"},
        {"[1][2]", "[", "]", "[x]", true, true, "[x][x]"},   // inserted text is never searched again
        {"a[1", "[", "]", "", true, true, "a[1"},
        {"", "[", "]", "x", true, true, ""},
        {"a[1]", "", "]", "x", true, true, "a[1]"},   // empty marker: unchanged
    };
    for (const auto &d : degisler)
        EXPECT_EQ(AraliklariDegistir(S(d.metin), S(d.bas), S(d.son), S(d.yeni), d.hepsi, d.tamami), S(d.beklenen))
            << d.metin;
}

namespace {
// Reference: the span replacement as it stood before it was made linear
// (it replaced in place, moving the tail per span).
QString oncekiAraliklariDegistir(const QString &Metin, const QString &BasIsaret, const QString &SonIsaret,
                                 const QString &Yeni, bool Hepsi, bool Tamami)
{
    // indexOf finds an empty marker at any position, so an empty marker would match where nothing
    // is marked. Such calls return the text unchanged.
    if (Metin.isEmpty() || BasIsaret.isEmpty() || SonIsaret.isEmpty())
        return Metin;
    QString sonuc = Metin;
    const QString eklenen = Tamami ? Yeni : BasIsaret + Yeni + SonIsaret;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype s = sonuc.indexOf(BasIsaret, konum);
        if (s < 0)
            break;
        // The search starts behind the start marker, so with equal markers, such as "a" and "a",
        // one occurrence cannot serve as both ends.
        const qsizetype e = sonuc.indexOf(SonIsaret, s + BasIsaret.size());
        if (e < 0)
            break;
        sonuc.replace(s, e + SonIsaret.size() - s, eklenen);
        if (!Hepsi)
            break;
        // Continuing behind the inserted text keeps the loop finite when the new text contains the
        // markers. With "[" and "]" replaced by "[x]", "[1][2]" becomes "[x][2]" and the search
        // resumes at index 3, not inside the new "[x]".
        konum = s + eklenen.size();
    }
    return sonuc;
}
}   // namespace

TEST(Arama, SpanReplacementMatchesTheReferenceOnAGeneratedCorpus)
{
    // Markers that overlap, repeat, nest and turn up in the replacement.
    const QStringList parcalar = {"<",  ">",  "<p>", "</p>", "<cc>", "</cc>", "<p><cc>", "</cc></p>", "[", "]",
                                  "[[", "]]", "a",   "b",    " ",    "x",     "ab",      "ba",        "Ş", "🎉"};
    // The last two pairs have an empty marker, for which both versions must return the text as it
    // is.
    const char *const isaretler[][2] = {{"<cc>", "</cc>"}, {"<p><cc>", "</cc></p>"},
                                        {"[", "]"},        {"[[", "]]"},
                                        {"a", "a"},        {"ab", "ba"},
                                        {"<", ">"},        {"]", "["},
                                        {"x", ""},         {"", "x"}};
    const char *const yeniler[] = {"", "[x]", "a", "<cc>", "ba"};
    // The fixed seed gives the same texts on each run. The numbers are taken by remainder because
    // the standard fixes the output of mt19937 but not that of its distributions, which may differ
    // between libraries.
    std::mt19937 uret(5);
    auto sayi = [&](int n) { return int(uret() % unsigned(n)); };
    // The loop stops at the first mismatch, so the log shows one text to look at instead of
    // thousands.
    for (int i = 0; i < 4000 && !HasFailure(); ++i) {
        QString metin;
        // One round in a hundred may use up to 1999 pieces, the others up to 29, so a few long
        // texts are covered without slowing the run much.
        for (int n = sayi(i % 100 == 0 ? 2000 : 30); n > 0; --n)
            metin += parcalar[sayi(int(parcalar.size()))];
        const auto &im = isaretler[sayi(int(std::size(isaretler)))];
        const QString yeni = S(yeniler[sayi(int(std::size(yeniler)))]);
        const bool hepsi = sayi(4) != 0, tamami = sayi(3) != 0;
        EXPECT_EQ(AraliklariDegistir(metin, S(im[0]), S(im[1]), yeni, hepsi, tamami),
                  oncekiAraliklariDegistir(metin, S(im[0]), S(im[1]), yeni, hepsi, tamami))
            << metin.toStdString() << " | " << im[0] << " " << im[1] << " " << hepsi << tamami;
    }
}

TEST(Xml, EscapeAndRoundTrip)
{
    EXPECT_EQ(XmlKodla(S("a<b>&c")), S("a&lt;b&gt;&amp;c"));
    EXPECT_EQ(XmlKodla(S("\"'")), S("\"'"));
    // Just the three entities that XmlKodla writes are decoded; quotes and numeric references pass
    // through as text.
    EXPECT_EQ(XmlKodCoz(S("&quot;&#60;")), S("&quot;&#60;"));
    // Decoding must not read its own output again. "&lt;" is encoded as "&amp;lt;"; decoding
    // "&amp;" first and "&lt;" after it would give "<" instead of the original text.
    for (const char *s : {"", "&lt;", "&amp;amp;", "<&>", "a&gt;b", "&&lt;;"})
        EXPECT_EQ(XmlKodCoz(XmlKodla(S(s))), S(s)) << s;
}

TEST(Degerler, RangesAndVariants)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(AraliktaMi(1, 1, 2));
    EXPECT_TRUE(AraliktaMi(2, 1, 2));
    EXPECT_FALSE(AraliktaMi(2.5, 1, 2));
    // Comparisons with NaN are false, so a range test written as "not below and not above" would
    // wrongly accept it. NaN has to fail as the value and as either limit.
    EXPECT_FALSE(AraliktaMi(nan, 0, 1));
    EXPECT_FALSE(AraliktaMi(0.5, nan, 1));
    EXPECT_FALSE(AraliktaMi(0.5, 0, nan));
    EXPECT_EQ(AralikliDeger(5, 1, 10, 3), 5);
    // Outside the range the fourth argument is returned; the value is not moved to the nearest
    // limit, which would give 10 here.
    EXPECT_EQ(AralikliDeger(11, 1, 10, 3), 3);
    EXPECT_EQ(AralikliDeger(0, 1, 10, 3), 3);

    EXPECT_EQ(VaryantMetin(QVariant()), S(""));
    EXPECT_EQ(VaryantMetin(QVariant::fromValue(nullptr)), S(""));
    EXPECT_EQ(VaryantMetin(QVariantList{1, 2}), S(""));
    // QVariant's own conversion turns a string list with one item into that item, so a plain
    // toString would give "a" here.
    EXPECT_EQ(VaryantMetin(QStringList{"a"}), S(""));
    EXPECT_EQ(VaryantMetin(42), S("42"));
    EXPECT_EQ(VaryantMetin(S("Intel")), S("Intel"));
}

TEST(Degerler, RandomText)
{
    const QString izinli = S("0123456789abcdefghijklmnopqrstuvwxyz");
    QSet<QString> gorulen;
    // With 36 possible characters in 12 places, a repeat among 1000 texts is practically
    // impossible by chance, so a repeat points to reseeding.
    for (int i = 0; i < 1000; ++i) {
        const QString s = RastgeleMetin(12, true, false, true, false);
        ASSERT_EQ(s.size(), 12);
        for (QChar c : s)
            ASSERT_TRUE(izinli.contains(c)) << qPrintable(s);
        gorulen.insert(s);
    }
    EXPECT_EQ(gorulen.size(), 1000);   // calls in one clock tick still differ

    // With no character set chosen there is nothing to draw from, and the result is empty whatever
    // the length. The optional last argument adds characters of its own, which is enough to fill
    // the text.
    EXPECT_EQ(RastgeleMetin(12, false, false, false, false), S(""));
    EXPECT_EQ(RastgeleMetin(0, true, true, true, true), S(""));
    EXPECT_EQ(RastgeleMetin(5, false, false, false, false, S("x")), S("xxxxx"));
    QString hedef = RastgeleMetin(12, true, false, true, false);
    hedef = RastgeleMetin(12, true, false, true, false);
    EXPECT_EQ(hedef.size(), 12);

    // 2000 draws make it safe to expect all 26 letters: the chance that one is missing is about 26
    // * (25/26)^2000, far below one in a billion.
    const QString buyuk = RastgeleMetin(2000, false, true, false, false);
    const QString sembol = RastgeleMetin(2000, false, false, false, true);
    EXPECT_EQ(QSet<QChar>(buyuk.begin(), buyuk.end()).size(), 26);
    for (QChar c : sembol)
        ASSERT_TRUE(S("@$?+-*/\\&#%~|^_;:.,()[]{}<=>").contains(c));
}

TEST(DosyaAdlari, NamesAndCharacters)
{
    struct Durum {
        const char *yol, *uzantisiz, *son;
    };
    // The two functions differ at a colon: "C:name" gives "name" without the extension part, but
    // the last path part keeps "C:name". The extension starts at the last dot, so "archive.tar.gz"
    // loses just ".gz", and ".hidden" has nothing in front of its dot and gives an empty name.
    const std::vector<Durum> durumlar = {
        {"C:\\x\\rundown.old.xml", "rundown.old", "rundown.old.xml"},
        {".hidden", "", ".hidden"},
        {"archive.tar.gz", "archive.tar", "archive.tar.gz"},
        {"queue/story", "story", "story"},
        {"a/b/r.xml", "r", "r.xml"},
        {"C:name", "name", "C:name"},
        {"folder/", "", ""},
        {"plain", "plain", "plain"},
    };
    for (const auto &d : durumlar) {
        EXPECT_EQ(UzantisizAd(S(d.yol)), S(d.uzantisiz)) << d.yol;
        EXPECT_EQ(YolSonParca(S(d.yol)), S(d.son)) << d.yol;
    }
    EXPECT_EQ(KarakterDegistir(S("a/b:c?d"), u'_'), S("a_b:c_d"));
    EXPECT_EQ(KarakterDegistir(S("\"*+,/;<=>?[\\]^|"), u'_'), QString(15, u'_'));
    EXPECT_EQ(KarakterDegistir(QStringView(u"ş-ü.(x)&%").toString(), u'_'), QStringView(u"ş-ü.(x)&%").toString());
}

// The helpers use QFile directly, so the tests can check the bytes DosyaYaz produced and feed
// DosyaOku bytes that DosyaYaz would not write.
class DosyaTest : public GeciciEvTest {
protected:
    QString yol(const QString &g) const { return ev->yol(g); }
    void yaz(const QString &g, const QByteArray &veri) const
    {
        // QFile does not create missing folders when it opens a file, so the parent path has to
        // exist first.
        QDir().mkpath(QFileInfo(yol(g)).absolutePath());
        QFile f(yol(g));
        // A failed ASSERT leaves this helper alone and the calling test runs on. It also requires
        // the function to return void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
    }
    QByteArray oku(const QString &g) const
    {
        QFile f(yol(g));
        // A file that cannot be opened reads as empty, so an expected empty result would not prove
        // that the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DosyaTest, ReadWriteEncodingsAndByteOrderMarks)
{
    const QString metin = QStringView(u"Merhaba ş\r\nİkinci").toString();
    DosyaYaz(yol("u8.txt"), metin, QStringConverter::Utf8);
    // UTF-8 and UTF-16 files start with a byte order mark, which DosyaOku takes off again. Latin-1
    // has no such mark, so its file holds exactly the three text bytes.
    EXPECT_TRUE(oku("u8.txt").startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(DosyaOku(yol("u8.txt"), QStringConverter::Utf8), metin);

    DosyaYaz(yol("u16.txt"), metin, QStringConverter::Utf16LE);
    EXPECT_TRUE(oku("u16.txt").startsWith("\xFF\xFE"));
    EXPECT_EQ(DosyaOku(yol("u16.txt"), QStringConverter::Utf16LE), metin);

    DosyaYaz(yol("l1.txt"), S("abc"), QStringConverter::Latin1);
    EXPECT_EQ(oku("l1.txt"), QByteArray("abc"));

    // Only the encoding's own mark is skipped; a second one stays text.
    yaz("iki.txt", "\xEF\xBB\xBF\xEF\xBB\xBFx");
    EXPECT_EQ(DosyaOku(yol("iki.txt"), QStringConverter::Utf8), QStringView(u"\uFEFFx").toString());
    yaz("isaretsiz.txt", "x");
    EXPECT_EQ(DosyaOku(yol("isaretsiz.txt"), QStringConverter::Utf8), S("x"));

    // Rewriting empties the old content.
    DosyaYaz(yol("u8.txt"), S("k"), QStringConverter::Utf8);
    EXPECT_EQ(oku("u8.txt"), QByteArray("\xEF\xBB\xBFk"));
    DosyaYaz(yol("bos.txt"), S(""), QStringConverter::Utf8);
    EXPECT_EQ(DosyaOku(yol("bos.txt"), QStringConverter::Utf8), S(""));
}

TEST_F(DosyaTest, ReadAndWriteErrors)
{
    // A missing file is not an error and reads as empty text. A file that exists but cannot be
    // decoded or opened throws DosyaHatasi.
    EXPECT_EQ(DosyaOku(yol("yok.txt"), QStringConverter::Utf8), S(""));
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one: "\xFEb" would be a single escape.
    yaz("bozuk.txt", "a\xFF\xFE"
                     "b");
    EXPECT_THROW(DosyaOku(yol("bozuk.txt"), QStringConverter::Utf8), DosyaHatasi);
    EXPECT_THROW(DosyaYaz(yol("yok/klasor/x.txt"), S("x"), QStringConverter::Utf8), DosyaHatasi);
    // Root may open files whatever their permission bits say, so the check would fail when the
    // tests run as root.
    if (::geteuid() != 0) {
        yaz("kapali.txt", "x");
        QFile::setPermissions(yol("kapali.txt"), QFileDevice::Permissions());
        EXPECT_THROW(DosyaOku(yol("kapali.txt"), QStringConverter::Utf8), DosyaHatasi);
    }
}

TEST_F(DosyaTest, SizeOfFilesAndFolders)
{
    yaz("bes.bin", "12345");
    QDir().mkpath(yol("klasor"));
    // A folder counts as existing with size 0, which keeps it apart from a missing path with -1.
    EXPECT_EQ(DosyaBoyut(yol("bes.bin")), 5);
    EXPECT_EQ(DosyaBoyut(yol("klasor")), 0);
    EXPECT_EQ(DosyaBoyut(yol("yok.bin")), -1);
}

TEST_F(DosyaTest, ListingWithAttributeFilter)
{
    yaz("Lang/TR.lang", "x");
    yaz("Lang/EN.lang", "x");
    yaz("Lang/RO.lang", "x");
    yaz("Lang/.gizli.lang", "x");
    yaz("Lang/notes.txt", "x");
    yaz("Lang/noext", "x");
    QDir().mkpath(yol("Lang/dir.lang"));
    // Without the owner's write permission this file counts as read-only, and the first listing
    // below must leave it out.
    QFile::setPermissions(yol("Lang/RO.lang"), QFileDevice::ReadOwner);

    QStringList liste{"onceki"};
    // Names are appended to the list without their folder. An entry with a special attribute is
    // listed when the mask includes that attribute.
    DosyaListele(yol("Lang/*.lang"), liste, faArchive);
    EXPECT_EQ(liste, (QStringList{"onceki", "EN.lang", "TR.lang"}));   // read-only, hidden, folder left out

    liste.clear();
    DosyaListele(yol("Lang/*.lang"), liste, faArchive | faReadOnly | faHidden | faDirectory);
    // The order ignores case: "dir.lang" comes before "EN.lang", although a plain character
    // comparison would put the capital "E" first.
    EXPECT_EQ(liste, (QStringList{".gizli.lang", "dir.lang", "EN.lang", "RO.lang", "TR.lang"}));

    liste.clear();
    DosyaListele(yol("Lang/*.*"), liste, faArchive);
    EXPECT_TRUE(liste.contains("noext"));   // "*.*" matches names without a dot
    EXPECT_FALSE(liste.contains("."));
    EXPECT_FALSE(liste.contains(".."));

    liste.clear();
    DosyaListele(yol("nowhere/*.lang"), liste, faAnyFile);
    EXPECT_TRUE(liste.isEmpty());
}

TEST_F(DosyaTest, RecursiveListingOwnMatchesFirstDepthFirst)
{
    yaz("k/a.xml", "x");
    yaz("k/b/c.xml", "x");
    yaz("k/b/d/e.xml", "x");
    yaz("k/f/g.xml", "x");
    yaz("k/h.txt", "x");
    QDir().mkpath(yol("k/z.xml"));
    // A link back up the tree must not be followed.
    ASSERT_TRUE(QFile::link(yol("k"), yol("k/b/geri")));

    const QString kok = yol("k/");
    QStringList liste{"onceki"};
    DosyaListeleAlt(kok, S("*.xml"), liste, true, true);
    // Matches in a folder come before those of its subfolders, which follow in name order, each
    // finished before the next begins. The folder "z.xml" is listed because its name matches the
    // pattern.
    EXPECT_EQ(liste, (QStringList{"onceki", kok + "a.xml", kok + "z.xml", kok + "b/c.xml", kok + "b/d/e.xml",
                                  kok + "f/g.xml"}));

    liste.clear();
    // With both switches off, the names come without the path and subfolders are not searched.
    DosyaListeleAlt(kok, S("*.xml"), liste, false, false);
    EXPECT_EQ(liste, (QStringList{"a.xml", "z.xml"}));

    liste.clear();
    DosyaListeleAlt(yol("nowhere/"), S("*"), liste, true, true);
    EXPECT_TRUE(liste.isEmpty());
}
