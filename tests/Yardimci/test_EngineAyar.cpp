/*
 * Holds TEngineAyar to its rules for reading, limiting and saving the engine's ini settings. Most
 * tests write a small file into a temporary working folder, call AyarlariGetir and look at the
 * fields, and some then call AyarlariKaydet and look at the bytes on disk. Values that depend on
 * others, such as frame sizes, rates and the speed factor, are tested by setting the source field
 * and calling the method that derives them. The same object may be read into repeatedly, and each
 * read starts from the keys' defaults rather than from the earlier values.
 */
#include "Yardimci/EngineAyar.h"
#include "Yardimci/ProYardimci.h"

#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives each test its own settings object, pointed at the working folder of the temporary home
// that the base class supplies through ev.
class EngineAyarTest : public GeciciEvTest {
protected:
    std::unique_ptr<TEngineAyar> ayar;

    void SetUp() override
    {
        // The base goes first because the lines below already use ev.
        GeciciEvTest::SetUp();
        ayar = std::make_unique<TEngineAyar>();
        // Set before Init, so that Init works with the temporary folder.
        ayar->DizinCalisma = ev->calisma();
        ayar->Init();
    }
    void TearDown() override
    {
        // The settings object is released before the base tears down the home it points into.
        ayar.reset();
        GeciciEvTest::TearDown();
    }
    // Creates the working folder if needed. Opening with WriteOnly alone empties an existing file,
    // so a second call replaces the first text.
    void yaz(const QString &dosya, const QByteArray &metin)
    {
        QDir().mkpath(ev->calisma());
        QFile f(ev->calisma() + dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(metin);
    }
    // Returns an empty array when the file can't be opened, so a missing file and an empty one
    // look the same to the caller.
    QByteArray oku(const QString &dosya)
    {
        QFile f(ev->calisma() + dosya);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void motorDosya(const QByteArray &metin) { yaz("PV Engine Settings.ini", metin); }
};

}   // namespace

TEST_F(EngineAyarTest, DosyaYokkenVarsayilanlar)
{
    // No ini file has been written, so the values below are the defaults alone.
    ayar->AyarlariGetir();
    EXPECT_EQ(ayar->AyarDosyaEngine, ev->calisma() + "PV Engine Settings.ini");
    EXPECT_EQ(ayar->PromptHizCarpan, 1.0);
    EXPECT_TRUE(ayar->PromptPerformansYuksek);
    EXPECT_EQ(ayar->PromptBosEkran, "Black");
    EXPECT_EQ(ayar->YayinCerceveGenislik, 1920);
    EXPECT_EQ(ayar->YayinCerceveYukseklik, 1080);
    EXPECT_EQ(ayar->NetPort, 6710);
    EXPECT_FALSE(ayar->NetAktif);   // remote connections stay off until chosen
    EXPECT_FALSE(ayar->NetAdresKisitla);
    EXPECT_TRUE(ayar->NetAdresListe.isEmpty());
    EXPECT_TRUE(ayar->NdiAktif);
    EXPECT_EQ(ayar->NdiYayinAdi, "Pravio Studio");
    EXPECT_EQ(ayar->NdiCozunurluk, "1920x1080  (16:9)");
    EXPECT_EQ(ayar->Ndi_EkranGen, 1920);
    EXPECT_EQ(ayar->Ndi_EkranYuk, 1080);
    // The rate is a fraction: 60000 / 1000 is 60 frames a second.
    EXPECT_EQ(ayar->Ndi_OranN, 60000);
    EXPECT_EQ(ayar->Ndi_OranD, 1000);
    EXPECT_FALSE(ayar->CC.Aktif);
    EXPECT_EQ(ayar->CC.Genel_SatirAdet, 2);
    EXPECT_EQ(ayar->CC.Genel_SureSiyah, 5);
    EXPECT_EQ(ayar->CC.Fab_Port, 8080);
    EXPECT_TRUE(ayar->EkranYerlesimHatirla);
    EXPECT_EQ(ayar->IsaretciOkKonum, 0);
    EXPECT_EQ(ayar->IsaretciBarKonum, 0);
    EXPECT_EQ(ayar->IsaretciBarBoyut, 0);
    EXPECT_EQ(ayar->IsaretciBarAlfa, 0);
    EXPECT_EQ(ayar->IsaretciOkRenk, 0xFF778899u);
    EXPECT_FALSE(ayar->Editor_Engine_UzakKumanda);
    EXPECT_TRUE(ayar->Editor_Engine_Lokal);

    // Saving without an existing file writes the defaults out, which shows their form on disk.
    ASSERT_TRUE(ayar->AyarlariKaydet());
    const QByteArray metin = oku("PV Engine Settings.ini");
    // The colour is stored as a signed 32-bit number: 0xFF778899 is 4286023833, and less
    // 4294967296 that gives -8943463.
    EXPECT_TRUE(metin.contains("PointerArrowColor=-8943463"));
    EXPECT_TRUE(metin.contains("SpeedFactor=1x"));
    EXPECT_TRUE(metin.contains("NetActive=0"));
    EXPECT_TRUE(metin.contains("Resolution=1920x1080  (16:9)"));
    EXPECT_TRUE(metin.contains("NetIPList=\n") || metin.contains("NetIPList=\r\n"));
}

TEST_F(EngineAyarTest, OkurkenSinirlar)
{
    // Most values lie just or far outside their range and are pulled to the nearest limit, such as
    // 99 to 32 for the display and 101 to 100 for the arrow position. Text that is no number gives
    // the default instead.
    motorDosya("[Prompt]\nPromptDisplay=99\nControlJumpToEnd=-3\nPointerType=5\nPointerArrowPos=101\n"
               "PointerBarAlpha=-1\nTextureSizeItem=7\nHighPerformance=2\nHideMouse=abc\n"
               "[Network]\nNetPort=99999\nNetActive=1\n[NDI]\nPreset=42\n[CC]\nFab_Port=0\nLines=9\n");
    ayar->AyarlariGetir();
    EXPECT_EQ(ayar->PromptEkranSira, 32);
    EXPECT_EQ(ayar->KontrolBasSonGit, 0);
    EXPECT_EQ(ayar->IsaretciTurSira, 1);
    EXPECT_EQ(ayar->IsaretciOkKonum, 100);
    EXPECT_EQ(ayar->IsaretciBarAlfa, 0);
    EXPECT_EQ(ayar->YayinDokuSecenek, 7);        // kept as read
    EXPECT_TRUE(ayar->PromptPerformansYuksek);   // any non-zero integer
    EXPECT_FALSE(ayar->PromptFareGizle);         // not a number: the default
    EXPECT_EQ(ayar->NetPort, 65535);             // a port stays a port
    EXPECT_TRUE(ayar->NetAktif);
    EXPECT_EQ(ayar->NdiPreset, 42);
    EXPECT_EQ(ayar->CC.Fab_Port, 8080);   // not set: the key's default
    EXPECT_EQ(ayar->CC.Genel_SatirAdet, 9);

    struct Doku {
        int secenek, boyut;
    };
    // Only options 2 and 3 give a smaller texture. An unknown option such as 7 stays in its field
    // as read, and the derived size falls back to 8192.
    for (const Doku &d : std::vector<Doku>{{0, 8192}, {1, 8192}, {2, 4096}, {3, 2048}, {7, 8192}}) {
        ayar->YayinDokuSecenek = d.secenek;
        ayar->DokuBoyutUygula();
        EXPECT_EQ(ayar->YayinDokuBoyut, d.boyut) << d.secenek;
    }
}

// A port of 0 or below is one nobody chose: the key's default, never port 1.
TEST_F(EngineAyarTest, PortlarVarsayilanaDuser)
{
    struct Durum {
        const char *metin;
        int netPort, fabPort;
    };
    // The rows sit on both edges. From 1 to 65535 the number is kept, 65536 is cut to 65535, and
    // 0, negative numbers, words and an empty value give the default. The two ends are thus
    // treated differently: too high is limited, too low is replaced.
    const std::vector<Durum> durumlar = {
        {"0", 6710, 8080},    {"-1", 6710, 8080},      {"-70000", 6710, 8080},  {"1", 1, 1},
        {"6711", 6711, 6711}, {"65535", 65535, 65535}, {"65536", 65535, 65535}, {"abc", 6710, 8080},
        {"", 6710, 8080},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        // The same text goes to both ports, so a row differs only in the two defaults, 6710 and
        // 8080.
        motorDosya(QByteArray("[Network]\nNetPort=") + d.metin + "\n[CC]\nFab_Port=" + d.metin + "\n");
        // Reads into the same object for each row. "abc" follows two rows that gave 65535 and must
        // still give 6710, so an unreadable value does not keep the previous port.
        ayar->AyarlariGetir();
        EXPECT_EQ(ayar->NetPort, d.netPort);
        EXPECT_EQ(ayar->CC.Fab_Port, d.fabPort);
    }
}

TEST_F(EngineAyarTest, HizCarpaniGidipGelir)
{
    struct Durum {
        const char *metin;
        double carpan;
        const char *geri;
    };
    // Accepted are the whole factors up to 4 and the fractions 1/2, 1/3 and 1/4, with blanks
    // ignored. Anything else sets the factor to 1 and does not keep the last one: "5x" comes right
    // after "3x" and gives 1.
    const std::vector<Durum> durumlar = {
        {"2x", 2, "2x"}, {"1/2x", 0.5, "1/2x"}, {"1/4x", 0.25, "1/4x"}, {"1/3x", 1.0 / 3, "1/3x"},
        {"3x", 3, "3x"}, {"5x", 1, "1x"},       {"8x", 1, "1x"},        {"1.5x", 1, "1x"},
        {"", 1, "1x"},   {"1/0x", 1, "1x"},     {" 4 x", 4, "4x"},      {"x2x", 1, "1x"},
    };
    for (const Durum &d : durumlar) {
        ayar->HizCarpanCoz(QString::fromLatin1(d.metin));
        EXPECT_DOUBLE_EQ(ayar->PromptHizCarpan, d.carpan) << d.metin;
        // The text is built from the number, not remembered: " 4 x" comes back as "4x", and a
        // third as "1/3x".
        EXPECT_EQ(ayar->HizCarpanMetin(), QString::fromLatin1(d.geri)) << d.metin;
    }
}

TEST_F(EngineAyarTest, CozunurlukVeNdiKurallari)
{
    struct Yayin {
        const char *metin;
        int g, y;
    };
    // Width and height stand or fall together. 8001x1000 is not cut to a limit but replaced by
    // 1920x1080 as a pair, and the text after the size, such as "(16:9)", is ignored.
    for (const Yayin &d : std::vector<Yayin>{{"2560x1440", 2560, 1440},
                                             {"1920x1080  (16:9)", 1920, 1080},
                                             {"1280x720  (16:9)", 1280, 720},
                                             {"100x100", 1920, 1080},
                                             {"abc", 1920, 1080},
                                             {"8001x1000", 1920, 1080},
                                             {"", 1920, 1080}}) {
        ayar->YayinCozunurluk = QString::fromLatin1(d.metin);
        ayar->YayinCozunurlukUygula();
        EXPECT_EQ(ayar->YayinCerceveGenislik, d.g) << d.metin;
        EXPECT_EQ(ayar->YayinCerceveYukseklik, d.y) << d.metin;
        // The setting's text stays as the user's file had it, even where the frame size fell back.
        EXPECT_EQ(ayar->YayinCozunurluk, QString::fromLatin1(d.metin));
    }

    struct Ndi {
        const char *cozunurluk, *fps;
        int g, y, n, d;
        const char *fpsSonra;
    };
    // Here each side is limited on its own, unlike the frame size above: 4096x2160 becomes
    // 2000x2000, and an empty text gives 10x10. The rates are fractions, so 60000 / 1200 is 50 and
    // 30000 / 1001 is about 29.97. An empty rate is rewritten as "60", while "abc" and "0" keep
    // their text but run at 60000 / 1000.
    for (const Ndi &d : std::vector<Ndi>{{"4096x2160", "60", 2000, 2000, 60000, 1000, "60"},
                                         {"", "50", 10, 10, 60000, 1200, "50"},
                                         {"640x360  (16:9)", "25", 640, 360, 30000, 1200, "25"},
                                         {"1920x1080", "29.97", 1920, 1080, 30000, 1001, "29.97"},
                                         {"1920x1080", "59.94", 1920, 1080, 60000, 1001, "59.94"},
                                         {"1920x1080", "23.98", 1920, 1080, 24000, 1001, "23.98"},
                                         {"1920x1080", "30", 1920, 1080, 30000, 1000, "30"},
                                         {"1920x1080", "", 1920, 1080, 60000, 1000, "60"},
                                         {"1920x1080", "abc", 1920, 1080, 60000, 1000, "abc"},
                                         {"1920x1080", "0", 1920, 1080, 60000, 1000, "0"}}) {
        ayar->NdiCozunurluk = QString::fromLatin1(d.cozunurluk);
        ayar->NdiFps = QString::fromLatin1(d.fps);
        // Uses both texts set above, so they have to be in place before the call.
        ayar->NdiCozunurlukUygula();
        EXPECT_EQ(ayar->Ndi_EkranGen, d.g) << d.cozunurluk;
        EXPECT_EQ(ayar->Ndi_EkranYuk, d.y) << d.cozunurluk;
        EXPECT_EQ(ayar->Ndi_OranN, d.n) << d.fps;
        EXPECT_EQ(ayar->Ndi_OranD, d.d) << d.fps;
        EXPECT_EQ(ayar->NdiFps, QString::fromLatin1(d.fpsSonra));
    }

    // A name of blanks only counts as not set.
    motorDosya("[NDI]\nStreamName=   \n");
    ayar->AyarlariGetir();
    EXPECT_EQ(ayar->NdiYayinAdi, "Pravio Studio");
}

TEST_F(EngineAyarTest, AdresListesiVeBilinmeyenAnahtarlarKorunur)
{
    // The engine takes its two editor switches from the [Engine] section of the Studio's file. CR
    // LF line ends and a foreign section are there to show that the file stays the same byte for
    // byte.
    const QByteArray studio = "[Engine]\r\nRemoteController=1\r\nLocal=0\r\n[Editor]\r\nX=1\r\n";
    yaz("PV Studio Settings.ini", studio);
    motorDosya("; kept\n[Network]\nNetIPList=10.0.0.1;;10.0.0.2\nUnknown=keep me\n[Other]\nA=b\n");
    ayar->AyarlariGetir();
    // An empty entry between two separators is kept as an entry, so positions in the list do not
    // shift.
    EXPECT_EQ(ayar->NetAdresListe, (QStringList{"10.0.0.1", "", "10.0.0.2"}));
    EXPECT_TRUE(ayar->Editor_Engine_UzakKumanda);
    EXPECT_FALSE(ayar->Editor_Engine_Lokal);
    EXPECT_EQ(ayar->AyarDosyaStudio, ev->calisma() + "PV Studio Settings.ini");

    // The save changes keys within the existing text: the comment line, the unknown key and the
    // foreign section all have to survive it.
    ASSERT_TRUE(ayar->AyarlariKaydet());
    const QByteArray metin = oku("PV Engine Settings.ini");
    EXPECT_TRUE(metin.contains("NetIPList=10.0.0.1;;10.0.0.2;"));
    EXPECT_TRUE(metin.contains("Unknown=keep me"));
    EXPECT_TRUE(metin.startsWith("; kept"));
    EXPECT_TRUE(metin.contains("[Other]\nA=b"));
    EXPECT_EQ(oku("PV Studio Settings.ini"), studio);   // never written

    EXPECT_EQ(TEngineAyar::AdresListeCoz(""), QStringList());
    // A closing separator ends the last entry and does not start another, which matches the form
    // the save writes.
    EXPECT_EQ(TEngineAyar::AdresListeCoz("a;b;"), (QStringList{"a", "b"}));
    EXPECT_EQ(TEngineAyar::AdresListeMetin({}), "");
}

// A damaged file holds lines the engine could not read: its save leaves the
// file as it is and says why, rather than replacing it with defaults.
TEST_F(EngineAyarTest, OkunamayanDosyaninUzerineYazilmaz)
{
    // The first lines are well formed, but the two zero bytes make the whole file count as
    // unreadable. That is why NetPort is 6710 below and not 7001.
    const QByteArray bozuk = QByteArray("[Network]\nNetPort=7001\n") + QByteArray(2, '\0');
    motorDosya(bozuk);
    yaz("PV Global Settings.ini", bozuk);
    ayar->AyarlariGetir();
    EXPECT_EQ(ayar->NetPort, 6710);
    QString hata;
    EXPECT_FALSE(ayar->AyarlariKaydet(&hata));
    EXPECT_TRUE(hata.contains("not saved over")) << hata.toStdString();
    EXPECT_EQ(oku("PV Engine Settings.ini"), bozuk);
    EXPECT_EQ(oku("PV Global Settings.ini"), bozuk) << "the Studio's to move";
}

TEST_F(EngineAyarTest, KaydetKlasoruOlusturur)
{
    ayar->DizinCalisma = ev->kok() + "yeni/alt/";
    // With the path cleared, the save has to work it out from the new DizinCalisma; geri then
    // finds the values there.
    ayar->AyarDosyaEngine.clear();
    ayar->NetAdresListe = {"192.168.1.5"};
    ayar->PromptHizCarpan = 0.25;
    ASSERT_TRUE(ayar->AyarlariKaydet());
    // A second object proves that the values came through the disk and not from the fields of the
    // first.
    TEngineAyar geri;
    geri.DizinCalisma = ayar->DizinCalisma;
    geri.Init();
    geri.AyarlariGetir();
    EXPECT_EQ(geri.NetAdresListe, QStringList{"192.168.1.5"});
    EXPECT_EQ(geri.PromptHizCarpan, 0.25);

    // A folder that can't be made: false with a reason, the fields stay.
    yaz("dosya", "x");
    // "dosya" is a plain file, so no folder can be created beneath it and the save has to fail.
    ayar->DizinCalisma = ev->calisma() + "dosya/alt/";
    ayar->AyarDosyaEngine = ayar->DizinCalisma + "PV Engine Settings.ini";
    QString hata;
    EXPECT_FALSE(ayar->AyarlariKaydet(&hata));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_EQ(ayar->NetAdresListe, QStringList{"192.168.1.5"});
}

TEST_F(EngineAyarTest, YerlesimMotorBolumundenOkunur)
{
    // Both sections hold a layout, so reading the wrong one would show up as index 1. The engine's
    // 300 is cut to 255.
    yaz("PV User Layouts.ini", "[Editor]\nMonitorIndex=1\nMonitorRect=0.1000;0.1000;0.9000;0.9000\n"
                               "[Engine]\nMonitorIndex=300\nMonitorRect=0.0000;0.0000;1.0000;1.0000\n");
    // Starts at a value the limited result can't have, so an untouched variable would be noticed.
    int sira = -1;
    QString metin;
    ayar->YerlesimOku(sira, metin);
    EXPECT_EQ(sira, 255);   // a display index 0..255
    EXPECT_EQ(metin, "0.0000;0.0000;1.0000;1.0000");
}

TEST_F(EngineAyarTest, BaslangicDenetimleriGunlugeYazar)
{
    // The engine's own log switch is read before the checks that may report.
    for (const bool acik : {true, false}) {
        {
            // Uses an object of its own rather than the fixture's, because here the order of the
            // startup calls is what counts.
            TEngineAyar a;
            a.DizinleriBul();
            // The three files are written before AyarlarBaslat, which comes ahead of Init and
            // AyarlariGetir. The negative count and the language code with a slash are there to
            // give the checks something to report.
            motorDosya(acik ? "[Prompt]\nLogging=1\n" : "[Prompt]\nLogging=0\n");
            yaz("PV Profiles.ini", "[Profiles]\nCount=-3\n");
            yaz("PV Global Settings.ini", "[Global]\nLanguage=a/b\n");
            // Removes the log of the previous round, or its messages would still be found when
            // logging is off.
            QDir(a.DizinLog).removeRecursively();
            AyarlarBaslat(a);
            a.Init();
            a.AyarlariGetir();
            QString log;
            for (const QString &f : QDir(a.DizinLog + "Engine").entryList(QDir::Files)) {
                QFile g(a.DizinLog + "Engine/" + f);
                if (g.open(QIODevice::ReadOnly))
                    log += QString::fromUtf8(g.readAll());
            }
            // Compared with the switch itself, so the message must appear when logging is on and
            // must be absent when it is off.
            EXPECT_EQ(log.contains("PV Profiles.ini: Count -3"), acik) << log.toStdString();
            EXPECT_EQ(log.contains("language code ignored: A/B"), acik) << log.toStdString();
        }
        TProYardimci::GunlukBagla(nullptr, {}, {});
    }
}
