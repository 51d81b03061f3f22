/*
 * Pins the exact text DurumBelgeOlustur builds from a TDurumBilgi, because clients receive it as
 * is. One test compares a whole document, the next two look for fragments covering element order,
 * rounding and escaping. The last drives DurumKonumOran and DurumCanlilik directly through tables
 * of edge values.
 */
#include "engine/komut/DurumBelge.h"

#include <gtest/gtest.h>

TEST(DurumBelge, KumandasizBelgeBaytBaytAyni)
{
    TDurumBilgi b;
    b.YayinCerceveYuk = 1080;
    b.YayinKayanYuk = 1000;
    EXPECT_EQ(DurumBelgeOlustur(b),
              QString("<PRAVIO>\r<DURUM PrompterHiz=\"0\" PrompterKonumOran=\"0\" PrompterAktifHaber=\"\" "
                      "YayinCerceveYuk=\"1080\" YayinKayanYuk=\"1000\" YayinKayanKonum=\"0\" Monitor=\"0\" />"
                      "</PRAVIO>"));
}

TEST(DurumBelge, SatirlarSiraylaVeNdiOgesi)
{
    TDurumBilgi b;
    b.PrompterHiz = -2.5;   // halves to even
    b.Monitor = 1;
    // 59.5 is written as 60 and the speed -2.5 as -2; rounding halves away from zero would give
    // -3.
    b.Ndi = TDurumNdi{true, "Kanal 1", 59.5, "PC (Pravio)", "10.0.0.5:5961"};
    b.Kumandalar << TDurumKumanda{"1", "Jog", "J1", "S1", 2} << TDurumKumanda{"2", "Pedal", "P", "S2", 0};
    b.Elcikler << TDurumElcik{"3", "RF", "H1", "E1", 80, 2, 1};
    b.Usbler << TDurumUsb{"4", "USB", "U1", "X"};
    const QString d = DurumBelgeOlustur(b);
    EXPECT_TRUE(d.contains("PrompterHiz=\"-2\""));
    EXPECT_TRUE(d.contains("Monitor=\"1\" /><NDI Aktif=\"1\" Kanal=\"Kanal 1\" Fps=\"60\" "
                           "YayinAdi=\"PC (Pravio)\" YayinAdres=\"10.0.0.5:5961\" /><KUMANDA Tip=\"1\""));
    EXPECT_TRUE(d.contains("<KUMANDA Tip=\"1\" TurAd=\"Jog\" Model=\"J1\" Seri=\"S1\" Durum=\"2\" />\r"
                           "<KUMANDA Tip=\"2\""));
    // These two kinds close without a space before the slash, unlike KUMANDA, and the last one
    // still ends with a CR.
    EXPECT_TRUE(d.contains("<KUMANDAELCIK Tip=\"3\" TurAd=\"RF\" Model=\"H1\" Seri=\"E1\" Pil=\"80\" Mesafe=\"2\" "
                           "Durum=\"1\"/>\r<KUMANDAUSB Tip=\"4\" TurAd=\"USB\" Model=\"U1\" Seri=\"X\"/>\r</PRAVIO>"));
}

// A story id or a device name can never end the element or the reply early.
TEST(DurumBelge, DisaridanGelenMetinKacisli)
{
    TDurumBilgi b;
    b.PrompterAktifHaber = "a\"/></pravio><x y='1'>&";
    b.Kumandalar << TDurumKumanda{"1", "T", "Mo\r\ndel", "<Seri>", 0};
    const QString d = DurumBelgeOlustur(b);
    EXPECT_TRUE(d.contains("PrompterAktifHaber=\"a&quot;/&gt;&lt;/pravio&gt;&lt;x y=&apos;1&apos;&gt;&amp;\""));
    // CR and LF each become one space, hence two.
    EXPECT_TRUE(d.contains("Model=\"Mo  del\" Seri=\"&lt;Seri&gt;\""));
    EXPECT_FALSE(d.contains("</pravio>"));
    EXPECT_EQ(d.count('\n'), 0);
}

TEST(DurumBelge, KonumOraniVeCanlilik)
{
    struct Oran {
        double ust, yuk, oran;
    };
    // The ratio is -ust / yuk * 100 held to 0..100: -5000 over 1000 would be 500 and gives 100; a
    // zero height gives 0.
    for (const Oran &o :
         std::vector<Oran>{{-250, 1000, 25}, {1180, 1000, 0}, {-5000, 1000, 100}, {-125, 1000, 12.5}, {-10, 0, 0}}) {
        EXPECT_DOUBLE_EQ(DurumKonumOran(o.ust, o.yuk), o.oran) << o.ust << " " << o.yuk;
    }

    struct Canli {
        quint32 t, simdi;
        int kod;
    };
    // Age is the unsigned difference, so 0x200 - 0xFFFFFF00 is 768 across the wrap. Ages 1500,
    // 19000 and 20000 give 2, 1 and 0; a t of 0 gives 0 even at age 5000.
    for (const Canli &c : std::vector<Canli>{{0, 5000, 0},
                                             {10000, 11500, 2},
                                             {10000, 29000, 1},
                                             {10000, 30000, 0},
                                             {0xFFFFFF00u, 0x00000200u, 2},   // across the wrap
                                             {0xFFFFF000u, 0x00002710u, 1}}) {
        EXPECT_EQ(DurumCanlilik(c.t, c.simdi), c.kod) << c.t << " " << c.simdi;
    }
}
