/*
 * Checks how the engine's replies are turned into values, and how the position bar is worked out
 * from them. Literal text goes straight into the parsing functions, so no engine or connection is
 * needed. DurumCoz reads the whole status document, while OzellikAl, XmlCoz and HizAl are tried on
 * the smaller pieces: one attribute, one escaped text, one speed. Bad or absent input must give
 * zero, an empty text or a false result. KonumCubukHesapla takes plain numbers, and the tests
 * share no state.
 */
#include "studio/baglanti/EngineYanit.h"

#include <gtest/gtest.h>

using namespace EngineYanit;

TEST(EngineYanit, TheStatusDocumentIsRead)
{
    // As the engine writes it: CR between pieces, device texts escaped.
    const QString govde = QString::fromUtf8(
        "<PRAVIO>\r<DURUM PrompterHiz=\"-4\" PrompterKonumOran=\"25\" PrompterAktifHaber=\"a&quot;b&amp;c\" "
        "YayinCerceveYuk=\"100\" YayinKayanYuk=\"1000\" YayinKayanKonum=\"250\" Monitor=\"1\" CC=\"TWVyaGFiYQ==\" />"
        "<NDI Aktif=\"1\" Kanal=\" Ch 1 \" Fps=\"50\" YayinAdi=\"PV\" YayinAdres=\"10.0.0.2\" />"
        "<KUMANDAUSB Tip=\"USB\" TurAd=\"x\" Model=\"Jog &lt;2&gt;\" Seri=\"1\"/>\r"
        "<KUMANDAELCIK Tip=\"RF\" TurAd=\"h\" Model=\"Hand\" Seri=\"2\" Pil=\"80\" Mesafe=\"2\" Durum=\"1\"/>\r"
        "<KUMANDA Tip=\"COM\" TurAd=\"s\" Model=\"Corvane X\" Seri=\"3\" Durum=\"2\" />\r</PRAVIO>");
    const TDurum d = DurumCoz(govde);
    EXPECT_EQ(d.PrompterHiz, -4);
    EXPECT_EQ(d.PrompterKonumYuzde, 25);
    EXPECT_EQ(d.PrompterAktifHaber, "a\"b&c");
    // The attribute holds Base64, and the field already has the decoded text.
    EXPECT_EQ(d.CC, "Merhaba");
    EXPECT_EQ(d.YayinCerceveYuk, 100);
    EXPECT_EQ(d.YayinKayanYuk, 1000);
    EXPECT_EQ(d.YayinKayanKonum, 250);
    EXPECT_EQ(d.Monitor, 1);
    EXPECT_TRUE(d.NdiAktif);
    // The blanks around the channel name in the document are trimmed.
    EXPECT_EQ(d.NdiKanal, "Ch 1");
    EXPECT_EQ(d.NdiYayinAdi, "PV");
    EXPECT_EQ(d.NdiYayinAdres, "10.0.0.2");
    // Serial controllers, then handsets, then USB devices, whatever the document's order.
    ASSERT_EQ(d.Kumandalar.size(), 3);
    // The document lists USB, handset, serial; the result is the reverse, so the order comes from
    // the element kind.
    EXPECT_EQ(d.Kumandalar[0].Model, "Corvane X");
    EXPECT_EQ(d.Kumandalar[0].Durum, "2");
    // This element has no such attribute, so the field stays empty and takes nothing from its
    // neighbours.
    EXPECT_EQ(d.Kumandalar[0].Pil, "");
    EXPECT_EQ(d.Kumandalar[1].Tip, "RF");
    EXPECT_EQ(d.Kumandalar[1].Mesafe, "2");
    EXPECT_EQ(d.Kumandalar[1].Pil, "80");
    EXPECT_EQ(d.Kumandalar[2].Model, "Jog <2>");
    EXPECT_EQ(d.Kumandalar[2].Durum, "");   // a USB row has no status: drawn as 0
}

TEST(EngineYanit, MissingOrBadValuesGiveZeroOrEmpty)
{
    const TDurum d = DurumCoz("<PRAVIO>\r<DURUM PrompterHiz=\"fast\" YayinKayanYuk=\"12.5\" /></PRAVIO>");
    EXPECT_EQ(d.PrompterHiz, 0);
    // "12.5" is no whole number and gives 0; it is not cut down to 12.
    EXPECT_EQ(d.YayinKayanYuk, 0);
    EXPECT_EQ(d.Monitor, 0);
    EXPECT_EQ(d.CC, "");
    EXPECT_FALSE(d.NdiAktif);   // no NDI element
    EXPECT_TRUE(d.Kumandalar.isEmpty());
    // Text without any element still gives a usable result with empty fields.
    EXPECT_EQ(DurumCoz("garbage").PrompterAktifHaber, "");
    // An attribute name inside another one's value is not taken for it.
    EXPECT_EQ(OzellikAl("<DURUM X=\"a\" Monitor=\"3\" />", "Monitor"), "3");
    // The name has to match from its beginning: XMonitor ends in Monitor but is another attribute.
    EXPECT_EQ(OzellikAl("<DURUM XMonitor=\"3\" />", "Monitor"), "");
    // Unescaping is a single pass. The ampersand it produces is not read again together with
    // "lt;", which would give "<".
    EXPECT_EQ(XmlCoz("&amp;lt;"), "&lt;");
}

TEST(EngineYanit, PositionBarBesideTheSpeedBar)
{
    struct Durum {
        double h;
        int cerceve, kayan, konum;
        bool gecerli;
        double ust, yuk;
        int yuzde;
    };
    // The first row: top 315 * 250 / 1000 = 78.75, height 315 * 100 / 1000 = 31.5, position 25 %.
    // In the second the height would be 3.15 and is raised to 10. Past the end the top stops at
    // 315 - 31.5 = 283.5.
    const std::vector<Durum> durumlar = {
        {315, 100, 1000, 250, true, 78.75, 31.5, 25},
        {315, 100, 10000, 0, true, 0, 10, 0},   // never thinner than 10
        {315, 100, 0, 50, false, 0, 0, 0},      // no text: the bar keeps its place
        {315, 0, 1000, 50, false, 0, 0, 0},
        {315, 100, 1000, -200, true, 0, 31.5, 0},         // above the text's top: kept at the top
        {315, 100, 1000, 1000, true, 283.5, 31.5, 100},   // past the end: kept inside the bar
        {200, 10, 1000, 125, true, 25, 10, 12},           // 12.5 % rounds to the even 12
    };
    for (const Durum &d : durumlar) {
        const TKonumCubuk k = KonumCubukHesapla(d.h, d.cerceve, d.kayan, d.konum);
        EXPECT_EQ(k.Gecerli, d.gecerli) << d.konum;
        // For an invalid bar the other results carry no meaning and are not compared.
        if (!d.gecerli)
            continue;
        EXPECT_DOUBLE_EQ(k.Ust, d.ust) << d.konum;
        EXPECT_DOUBLE_EQ(k.Yukseklik, d.yuk) << d.konum;
        EXPECT_EQ(k.Yuzde, d.yuzde) << d.konum;
    }
}

TEST(EngineYanit, SpeedReplyWithinTheBarOnly)
{
    struct Durum {
        const char *govde;
        bool gecerli;
        int hiz;
    };
    // A number outside the bar is refused just like text that is no number, and PrompterHiz does
    // not pass for Hiz.
    const std::vector<Durum> durumlar = {
        {"<DURUM Hiz=\"5\" />", true, 5},          {"<DURUM Hiz=\"-15\" />", true, -15},
        {"<DURUM Hiz=\"20\" />", false, 0},        {"<DURUM Hiz=\"x\" />", false, 0},
        {"<DURUM PrompterHiz=\"5\" />", false, 0},
    };
    for (const Durum &d : durumlar) {
        // 99 is in none of the rows, so an accepted reply must really have written the speed.
        int hiz = 99;
        EXPECT_EQ(HizAl(d.govde, hiz), d.gecerli) << d.govde;
        if (d.gecerli)
            EXPECT_EQ(hiz, d.hiz);
    }
}
