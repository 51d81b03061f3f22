// The CSS reader on its own: the values and selectors the cascade is built on.

#include <gtest/gtest.h>

#include "engine/belge/CssAyristirici.h"

namespace {

TEST(CssAyristirici, LengthsBecomePixels)
{
    struct TDurum {
        const char *metin;
        bool gecerli;
        double px;   // em = 20, % of 200
    };
    const std::vector<TDurum> durumlar = {
        {"12", true, 12},   {"12px", true, 12},  {" 1.5em ", true, 30}, {"2rem", true, 32},   {"2ex", true, 20},
        {"12pt", true, 16}, {"1pc", true, 16},   {"1in", true, 96},     {"2.54cm", true, 96}, {"25.4mm", true, 96},
        {"25%", true, 50},  {"-3PX", true, -3},  {".5em", true, 10},    {"", false, 0},       {"12 px x", false, 0},
        {"auto", false, 0}, {"1e3px", false, 0}, {"px", false, 0},
    };
    for (const auto &d : durumlar) {
        bool ok = !d.gecerli;
        const double px = TCssAyristirici::Uzunluk(d.metin, 20, 200, &ok);
        EXPECT_EQ(ok, d.gecerli) << d.metin;
        EXPECT_NEAR(px, d.px, 1e-9) << d.metin;
    }
}

TEST(CssAyristirici, ColoursAreReadInEveryNotation)
{
    struct TDurum {
        const char *metin;
        QColor beklenen;   // invalid: not a colour
    };
    const std::vector<TDurum> durumlar = {
        {"red", QColor(255, 0, 0)},
        {" #0a0b0c ", QColor(10, 11, 12)},
        {"0a0b0c", QColor(10, 11, 12)},   // a bare hex triple, as old word processors write it
        {"rgb(1, 2, 3)", QColor(1, 2, 3)},
        {"RGB(100%,0%,20%)", QColor(255, 0, 51)},
        {"rgba(1,2,3,0.5)", QColor(1, 2, 3, 128)},
        {"rgb(1 2 3 / 50%)", QColor(1, 2, 3, 128)},
        {"rgb(300,2,3)", QColor(255, 2, 3)},
        {"transparent", QColor(0, 0, 0, 0)},
        {"nocolour", QColor()},
        {"rgb(1,2)", QColor()},
    };
    for (const auto &d : durumlar) {
        const QColor c = TCssAyristirici::RenkCoz(d.metin);
        EXPECT_EQ(c.isValid(), d.beklenen.isValid()) << d.metin;
        if (d.beklenen.isValid())
            EXPECT_EQ(c.rgba(), d.beklenen.rgba()) << d.metin << " " << c.name(QColor::HexArgb).toStdString();
    }
}

TEST(CssAyristirici, SelectorsCarryTheirWeight)
{
    struct TDurum {
        const char *metin;
        bool gecerli;
        int ozgulluk;
        int parca;
    };
    const std::vector<TDurum> durumlar = {
        {"p", true, 1, 1},
        {"div > p.a", true, 102, 2},
        {"#s001 span", true, 10001, 2},
        {"h1[disabled]:first-child", true, 201, 1},
        {"*", true, 0, 1},
        {"p::before", true, 2, 1},
        {"p + p", false, 0, 0},   // sibling combinators are never matched
        {"p ~ p", false, 0, 0},
        {"p[", false, 0, 0},
        {"   ", false, 0, 0},
    };
    for (const auto &d : durumlar) {
        TCssAyristirici::TSecim s;
        EXPECT_EQ(TCssAyristirici::SecimAyristir(d.metin, s), d.gecerli) << d.metin;
        if (!d.gecerli)
            continue;
        EXPECT_EQ(s.Ozgulluk, d.ozgulluk) << d.metin;
        EXPECT_EQ(s.Parcalar.size(), d.parca) << d.metin;
    }
    // a rule list with one bad selector keeps the good ones, in order
    TCssAyristirici::TKurallar k;
    TCssAyristirici::StilMetniAyristir("p + p, h1, .a { color: red; content: \"x;y\" }", k);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0]->Secim.Parcalar[0].Etiket, "h1");
    EXPECT_EQ(k[1]->Sira, 1);
    ASSERT_EQ(k[1]->Bildirimler.size(), 2);
    EXPECT_EQ(k[1]->Bildirimler[1].Deger, "\"x;y\"");
}

// A rule repeated later (style blocks pasted with every story) is kept once, at its
// last place, where it wins wherever the earlier copy would. Rules of one selector
// share one entry; what tells rules apart is never confused by what they contain.
TEST(CssAyristirici, RepeatedRulesAreKeptOnceAtTheirLastPlace)
{
    const QString us(QChar(0x1f));
    struct TDurum {
        const char *ad;
        QString css;
        QStringList kalan;   // per entry: the last part's tag or class, then its values ("!" important)
    };
    const std::vector<TDurum> durumlar = {
        {"the same rule three times", "p{color:red} p{color:red} p{color:red}", {"p red"}},
        {"the later copy keeps its place", "p{color:red} .a{color:blue} p{color:red}", {".a blue", "p red"}},
        {"other values join the selector's entry", "p{color:red} p{color:blue}", {"p red blue"}},
        {"importance is part of it", "p{color:red !important} p{color:red}", {"p red! red"}},
        {"one of a selector list", "p, .a{color:red} p{color:red}", {".a red", "p red"}},
        {"another combinator", "div p{color:red} div > p{color:red}", {"p red", "p red"}},
        {"whole blocks", ".x{margin:0} h1{color:red}\n.x{margin:0} h1{color:red}\n", {".x 0", "h1 red"}},
        {"importance is not a value",
         "p{color:#00f!important;c:d} p{color:#00f!c" + us + "d}",
         {"p #00f! d #00f!c" + us + "d"}},
        {"ids are not classes", "p##{color:red} p..{color:red}", {"p red", ". red"}},
        {"attribute values hold no separators",
         "p[a=\"b\"][c=\"d\"]{color:red} p[a=\"b" + us + "c" + us + "=" + us + "d\"]{color:red}",
         {"p red", "p red"}},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TCssAyristirici::TKurallar k;
        TCssAyristirici::StilMetniAyristir(d.css, k);
        TCssAyristirici::TekrarlariAt(k);
        QStringList kalan;
        for (const auto &r : k) {
            const auto &p = r->Secim.Parcalar.last();
            QString s = p.Siniflar.isEmpty() ? p.Etiket : "." + p.Siniflar.first();
            for (const auto &b : r->Bildirimler)
                s += " " + b.Deger + (b.Onemli ? "!" : "");
            kalan << s;
        }
        EXPECT_EQ(kalan, d.kalan);
        for (size_t i = 1; i < k.size(); ++i)
            EXPECT_LT(k[i - 1]->Sira, k[i]->Sira);
    }
}

}   // namespace
