/*
 * Checks how the settings record, TAyar, becomes the form of the settings screen and returns to
 * it, and what Apply then does to the main window and to the files on disk. AyarlariGoster fills a
 * TAyarForm from a record, a test changes the form as an operator would, and AyarlariAl stores it
 * back; both ways convert and limit values. Uygula is run with a fake main window that logs its
 * calls, so their order can be compared as one list. The smaller rules (hidden text pairs, rundown
 * lines, hot keys, languages, engine link) are called directly with plain values.
 */
#include "studio/ayar/AyarEkranMantik.h"

#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/DilYardimci.h"
#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

using M = TAyarEkranMantik;

namespace {

// Gives each test a temporary home and a record holding the values of Init(). No settings files
// are read here, so a test sets the fields it depends on itself.
class AyarEkranMantikTest : public GeciciEvTest {
protected:
    std::unique_ptr<TAyar> a;
    void SetUp() override
    {
        GeciciEvTest::SetUp();
        a = std::make_unique<TAyar>();
        AyarlarBaslat(*a);
        a->Init();
    }
    // Undoes SetUp in reverse: the shared record is cleared while the object still exists, then
    // the object is freed, and the home goes last.
    void TearDown() override
    {
        AyarOrtakKaydet(nullptr);
        a.reset();
        GeciciEvTest::TearDown();
    }
    // The record after showing it and storing the controls again.
    void GidipGel(const std::function<void(TAyarForm &)> &degistir)
    {
        // The record is passed as changeable because showing can write to it too: an empty MOS ID
        // is filled in at this step, before anything is stored.
        TAyarForm f = M::AyarlariGoster(*a);
        degistir(f);
        M::AyarlariAl(f, *a);
    }
};

// Records what Apply did to the main window, in order.
struct SahteAna : IAyarEkranAna {
    // One entry for each logged call, with its argument after a colon where it matters. Tests
    // compare the whole list, so a call that is added, dropped or moved fails them.
    QStringList cagrilar;
    // The answer EngineBagli gives, set by the test before Apply together with bagli.
    QString host;
    bool bagli = false;
    // No real interval is negative, so -1 means the preview clock was never set.
    int aralik = -1;
    bool saat = false;
    QStringList kuyruklar;
    void OnizleSaatAyarla(bool Aktif, int AralikMsn) override
    {
        // The values are kept apart from the call list, which holds the name alone; a test checks
        // them separately from the order.
        saat = Aktif;
        aralik = AralikMsn;
        cagrilar << "OnizleSaat";
    }
    void RtlButonGorunur(bool g) override { cagrilar << QStringLiteral("Rtl:%1").arg(g); }
    void INewsRundownListeAta(const QStringList &k) override
    {
        kuyruklar = k;
        cagrilar << "INewsListe";
    }
    void DilUygula() override { cagrilar << "Dil"; }
    void EngineHazirla() override { cagrilar << "EngineHazirla"; }
    bool EngineBagli(QString &h) override
    {
        // The host is handed out even when the answer is "not connected"; the caller has to go by
        // the returned value.
        h = host;
        return bagli;
    }
    void EngineBaglantiKes() override { cagrilar << "EngineKes"; }
    void EditorStilAyarla() override { cagrilar << "Stil"; }
    void OnizleFlipAyarla(bool f) override { cagrilar << QStringLiteral("Flip:%1").arg(f); }
    void GlobalTuslarAktif(bool x) override { cagrilar << QStringLiteral("Tuslar:%1").arg(x); }
    void EditorChange() override { cagrilar << "EditorChange"; }
    void OnizleKomutAktif() override { cagrilar << "OnizleKomut"; }
    // MOS counts as stopped here. Starting and stopping it leave no entry in the list, so a test
    // on this fake cannot tell whether they were called.
    bool MosCalisiyor() override { return false; }
    void MosBaslat(int, int) override {}
    void MosDurdur() override {}
    // Logs both IDs as the record holds them after storing: the default MOS ID with an empty NCS
    // ID gives "Mos:Pravio/".
    void MosAyarlariAl(const TAyar &a) override { cagrilar << "Mos:" + a.Mos_MosID + "/" + a.Mos_NcsID; }
    void RundownSeciciGoster(TAyarEkran &) override {}
    std::unique_ptr<IINewsBulucu> INewsBulucuOlustur() override { return nullptr; }
};

TEST_F(AyarEkranMantikTest, ControlsMapValuesAsTheyHoldThem)
{
    struct Durum {
        const char *ad;
        std::function<void(TAyarForm &)> degistir;
        std::function<bool(const TAyar &)> beklenen;
    };
    // Each row changes one control and checks one stored field. The rows with an empty change
    // check what showing and storing do alone. Kisayol is addressed by position: 0 is
    // BaslatDurdur, 3 is BosEkran, 5 is ImleceGit. In the rundown memo each line is trimmed, blank
    // ones are dropped and each kept one ends with a semicolon, so "  a \r\n\n b" gives "a;b;".
    const Durum durumlar[] = {
        {"DPI 400 stores 250", [](TAyarForm &f) { f.OnizleOlcek = "400"; },
         [](const TAyar &x) { return x.Onizle_Olcek == 250; }},
        {"no FPS stores 15", [](TAyarForm &f) { f.OnizleFps.clear(); },
         [](const TAyar &x) { return x.Onizle_Fps == 15; }},
        {"header scale default stores 100", [](TAyarForm &f) { f.BaslikOran = "(Default)"; },
         [](const TAyar &x) { return x.Editor_BaslikOran == 100; }},
        {"header scale 80%", [](TAyarForm &f) { f.BaslikOran = "80%"; },
         [](const TAyar &x) { return x.Editor_BaslikOran == 80; }},
        {"blank MOS ID", [](TAyarForm &f) { f.MosID = "   "; }, [](const TAyar &x) { return x.Mos_MosID == "Pravio"; }},
        {"MOS ID trimmed", [](TAyarForm &f) { f.MosID = " PV1 "; },
         [](const TAyar &x) { return x.Mos_MosID == "PV1"; }},
        {"hot key (None)", [](TAyarForm &f) { f.Kisayol[0] = "(None)"; },
         [](const TAyar &x) { return x.Kisayol_BaslatDurdur == 0; }},
        {"hot key unselected", [](TAyarForm &f) { f.Kisayol[5].clear(); },
         [](const TAyar &x) { return x.Kisayol_ImleceGit == 0; }},
        {"hot key F1", [](TAyarForm &f) { f.Kisayol[3] = "F1"; },
         [](const TAyar &x) { return x.Kisayol_BosEkran == 112; }},
        {"the default gap 0.1 is kept", [](TAyarForm &) {},
         [](const TAyar &x) { return x.Editor_ParaBosluk == "0.1"; }},
        {"a chosen gap", [](TAyarForm &f) { f.ParaBosluk = "1.2"; },
         [](const TAyar &x) { return x.Editor_ParaBosluk == "1.2"; }},
        {"rundown memo", [](TAyarForm &f) { f.INewsRundownMetin = "  a \r\n\n b"; },
         [](const TAyar &x) { return x.INews.RundownListe == "a;b;"; }},
        {"empty find filter shows .RUNDOWN", [](TAyarForm &) {},
         [](const TAyar &x) { return x.INews.TumAra == ".RUNDOWN"; }},
        {"remote engine", [](TAyarForm &f) { f.EngineLokal = false; }, [](const TAyar &x) { return !x.Engine_Lokal; }},
    };
    for (const Durum &d : durumlar) {
        // A new record for each row, so that a value stored by one row cannot make the next one
        // pass.
        a = std::make_unique<TAyar>();
        a->Init();
        GidipGel(d.degistir);
        EXPECT_TRUE(d.beklenen(*a)) << d.ad;
    }
}

TEST_F(AyarEkranMantikTest, StoredValuesOutsideTheBoxesShowAtTheNearestBound)
{
    // Values a hand-edited file could hold, each beyond what its box accepts: 500 shows as 300, 5
    // as 10, 999999 as 65535 and 10 as 32. A header scale of 0 is not limited to a number but
    // shows as "(Default)", which would be stored as 100.
    a->AktifProfil.Editor_DefaultFontSize = 500;
    a->Editor_DefaultMarjin = 5;
    a->Engine_LokalPort = 999999;
    a->Mos_PortLower = 10;
    a->Editor_BaslikOran = 0;
    a->Mos_MosID.clear();
    const TAyarForm f = M::AyarlariGoster(*a);
    EXPECT_EQ(f.DefaultFontSize, 300);
    EXPECT_EQ(f.DefaultMarjin, 10);
    EXPECT_EQ(f.EngineLokalPort, 65535);
    EXPECT_EQ(f.MosPortL, 32);
    EXPECT_EQ(f.BaslikOran, "(Default)");
    EXPECT_EQ(a->Mos_MosID, "Pravio");   // filled in the record itself
}

TEST_F(AyarEkranMantikTest, ShowingAndStoringKeepsEveryUntouchedValue)
{
    a->LogAktif = true;
    a->AktifProfil.Editor_DefaultFont = "DejaVu Sans";
    a->AktifProfil.Editor_DefaultFontSize = 120;
    a->AktifProfil.Editor_DefaultFontAlign = "Center";
    a->Editor_ParaBosluk = "0.5";
    a->Editor_BaslikOran = 70;
    a->Editor_BaslikRenk = 0xFF112233;
    a->Editor_BasBosluk = 3;
    a->Onizle_Fps = 30;
    a->Onizle_Olcek = 150;
    a->Onizle_Kaynak = 1;
    a->Engine_UzakAdres = "10.0.0.5";
    a->Mos_ParGizle = true;
    a->Mos_ParGizleMetinAdet = 2;
    // The count above and this list belong together: two pairs, count 2.
    a->Mos_ParGizleMetinDizi = {{"(", ")"}, {"[", "]"}};
    a->Mos_Liste = {{"NCS1", "10.1.1.1"}};
    a->INews.Parola = "s3cret";
    a->INews.TumAra = ".SHOW";
    a->INews.RundownListe = "/a;/b;";
    a->INews_CCRenkli = false;
    a->Kisayol_HizYukari = 113;

    TAyar once;
    once.Init();
    // Copies the compared fields one by one. The same function takes both snapshots, so a field
    // left out here is at its Init() value on both sides and its comparison proves nothing; a new
    // field needs a line here and one below.
    auto kopya = [](const TAyar &k, TAyar &h) {
        h.AktifProfil = k.AktifProfil;
        h.Editor_ParaBosluk = k.Editor_ParaBosluk;
        h.Editor_BaslikOran = k.Editor_BaslikOran;
        h.Editor_BaslikRenk = k.Editor_BaslikRenk;
        h.Editor_BasBosluk = k.Editor_BasBosluk;
        h.Onizle_Fps = k.Onizle_Fps;
        h.Onizle_Olcek = k.Onizle_Olcek;
        h.Onizle_Kaynak = k.Onizle_Kaynak;
        h.Engine_UzakAdres = k.Engine_UzakAdres;
        h.Mos_ParGizleMetinDizi = k.Mos_ParGizleMetinDizi;
        h.Mos_Liste.clear();
        for (const auto &m : k.Mos_Liste)
            h.Mos_Liste.push_back(m);
        h.INews.Parola = k.INews.Parola;
        h.INews.TumAra = k.INews.TumAra;
        h.INews.RundownListe = k.INews.RundownListe;
        h.Kisayol_HizYukari = k.Kisayol_HizYukari;
    };
    // Must be taken before the round trip, which changes the record in place.
    kopya(*a, once);
    GidipGel([](TAyarForm &) {});
    TAyar sonra;
    sonra.Init();
    kopya(*a, sonra);
    EXPECT_EQ(sonra.AktifProfil, once.AktifProfil);
    EXPECT_EQ(sonra.Editor_ParaBosluk, once.Editor_ParaBosluk);
    EXPECT_EQ(sonra.Editor_BaslikOran, once.Editor_BaslikOran);
    EXPECT_EQ(sonra.Editor_BaslikRenk, once.Editor_BaslikRenk);
    EXPECT_EQ(sonra.Editor_BasBosluk, once.Editor_BasBosluk);
    EXPECT_EQ(sonra.Onizle_Fps, once.Onizle_Fps);
    EXPECT_EQ(sonra.Onizle_Olcek, once.Onizle_Olcek);
    EXPECT_EQ(sonra.Onizle_Kaynak, once.Onizle_Kaynak);
    EXPECT_EQ(sonra.Mos_ParGizleMetinDizi, once.Mos_ParGizleMetinDizi);
    // Stops the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(sonra.Mos_Liste.size(), 1);
    EXPECT_EQ(sonra.Mos_Liste[0].Adres, "10.1.1.1");
    EXPECT_EQ(sonra.INews.Parola, "s3cret");
    EXPECT_EQ(sonra.INews.TumAra, ".SHOW");
    EXPECT_EQ(sonra.INews.RundownListe, "/a;/b;");
    EXPECT_EQ(sonra.Kisayol_HizYukari, 113);
    // These switches are not in the snapshots; they are checked against the values set at the top.
    EXPECT_TRUE(a->LogAktif);
    EXPECT_TRUE(a->Mos_ParGizle);
    EXPECT_FALSE(a->INews_CCRenkli);
}

TEST(AyarEkranMantik, HiddenTextPairsEndAtTheLastFilledRow)
{
    using P = QVector<QPair<QString, QString>>;
    struct Durum {
        P satirlar;
        P parlar;
    };
    // Only empty rows at the end are cut. An empty row between filled ones stays, so later pairs
    // keep their positions, and one filled side is enough to count as filled: {"c", ""} keeps the
    // empty row before it.
    const Durum durumlar[] = {
        {{{"a", "b"}, {"", ""}, {"c", ""}}, {{"a", "b"}, {"", ""}, {"c", ""}}},
        {{{"a", "b"}, {"", ""}}, {{"a", "b"}}},
        {{{"", ""}, {"", ""}}, {}},
        {{}, {}},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(M::ParGizleParlari(d.satirlar), d.parlar);
}

TEST(AyarEkranMantik, HiddenTextOptionIsStoredOffWithoutPairs)
{
    TAyar a;
    a.Init();
    a.Mos_ParGizle = true;
    a.Mos_ParGizleMetinAdet = 1;
    a.Mos_ParGizleMetinDizi = {{"(", ")"}};
    TAyarForm f = M::AyarlariGoster(a);
    // The form's switch is still on here; only the rows are gone. Storing turns the option off and
    // brings the count from 1 to 0.
    f.ParGizleSatirlar.clear();
    M::AyarlariAl(f, a);
    EXPECT_FALSE(a.Mos_ParGizle);
    EXPECT_EQ(a.Mos_ParGizleMetinAdet, 0);

    // The first pairs and the switch in one visit keep it on.
    f.ParGizle = true;
    f.ParGizleSatirlar = {{"<", ">"}};
    M::AyarlariAl(f, a);
    EXPECT_TRUE(a.Mos_ParGizle);
    EXPECT_EQ(a.Mos_ParGizleMetinAdet, 1);
}

TEST(AyarEkranMantik, RundownListEditing)
{
    // The memo is one text with a line for each rundown; the functions below edit it in place.
    QString memo = "/show/rundown\n/news/late";
    QString mesaj;
    // The comparison ignores case. A refusal leaves the memo as it was, and the message quotes the
    // text as entered, not as listed.
    EXPECT_FALSE(M::RundownEkle(memo, "/SHOW/Rundown", mesaj));
    EXPECT_EQ(mesaj, "'/SHOW/Rundown' rundown already exists!");
    EXPECT_EQ(memo, "/show/rundown\n/news/late");
    EXPECT_TRUE(M::RundownEkle(memo, "/x", mesaj));
    EXPECT_EQ(memo, "/show/rundown\n/news/late\n/x");

    QString bos;
    EXPECT_TRUE(M::RundownEkle(bos, "/x", mesaj));
    EXPECT_EQ(bos, "/x");   // no empty first line

    EXPECT_EQ(M::RundownTasi(memo, 0, -1), 0);   // first line cannot go up
    EXPECT_EQ(M::RundownTasi(memo, 2, 1), 2);    // last cannot go down
    // The result is the line's new index, for the caret to follow: "/x" goes from 2 to 1 and
    // changes places with "/news/late". A move that cannot be made returns the index it was given.
    EXPECT_EQ(M::RundownTasi(memo, 2, -1), 1);
    EXPECT_EQ(memo, "/show/rundown\n/x\n/news/late");
    M::RundownSil(memo, 1);
    EXPECT_EQ(memo, "/show/rundown\n/news/late");
    M::RundownSil(memo, 9);   // no caret line: the first goes
    EXPECT_EQ(memo, "/news/late");
}

TEST(AyarEkranMantik, FindAllRundownsQuestion)
{
    // Nothing found gives an empty text, so there is no question to ask.
    EXPECT_EQ(M::RundownBulSoru({}), "");
    EXPECT_EQ(M::RundownBulSoru({"/a/R.RUNDOWN"}), "1 rundown found. Replace the Rundown List?\r\n\r\n/a/R.RUNDOWN");
    EXPECT_EQ(M::RundownBulSoru({"/a", "/b"}), "2 rundowns found. Replace the Rundown List?\r\n\r\n/a\r\n/b");
}

TEST(AyarEkranMantik, EngineEndpointRule)
{
    struct Durum {
        QString host;
        bool lokal;
        QString uzak;
        bool kes;
    };
    const Durum durumlar[] = {
        {"127.0.0.1", true, "", false},
        {"127.0.0.1", false, "10.0.0.2", true},
        {"10.0.0.1", false, "10.0.0.2", true},
        {"10.0.0.1", false, "10.0.0.1", false},   // another port alone keeps the link
        {"10.0.0.1", true, "10.0.0.1", true},
    };
    for (const Durum &d : durumlar) {
        TAyar a;
        a.Engine_Lokal = d.lokal;
        a.Engine_UzakAdres = d.uzak;
        EXPECT_EQ(M::EngineKesilmeli(a, d.host), d.kes) << d.host.toStdString() << " " << d.uzak.toStdString();
    }
}

TEST(AyarEkranMantik, HotKeyNamesAndReset)
{
    // Codes 112 to 123 are F1 to F12, so F5 is 112 + 4 = 116. Codes and names outside that range
    // become "(None)" and 0.
    EXPECT_EQ(M::FTusAdi(112), "F1");
    EXPECT_EQ(M::FTusAdi(123), "F12");
    EXPECT_EQ(M::FTusAdi(0), "(None)");
    EXPECT_EQ(M::FTusAdi(124), "(None)");
    EXPECT_EQ(M::FTusKodu("F5"), 116);
    EXPECT_EQ(M::FTusKodu("F13"), 0);
    EXPECT_EQ(M::FTusKodu("(None)"), 0);
    std::vector<int> kodlar;
    for (const QString &s : M::KisayolVarsayilan())
        kodlar.push_back(M::FTusKodu(s));
    // The defaults in the order of the hot key boxes: F5 to F9, then F12.
    EXPECT_EQ(kodlar, (std::vector<int>{116, 117, 118, 119, 120, 123}));
}

TEST_F(AyarEkranMantikTest, LanguageListSortedWithEnglishAndTheSystemLanguageFirst)
{
    const QString dizin = ev->kok() + "Lang/";
    QDir().mkpath(dizin);
    // The ASSERT inside leaves only this lambda, not the test. An empty name writes the section
    // without a Name line.
    auto yaz = [&](const QString &kod, const QString &ad) {
        QFile f(dizin + kod + ".lang");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ad.isEmpty() ? QByteArray("[Language]\n") : ("[Language]\nName=" + ad + "\n").toUtf8());
    };
    yaz("TR", QString::fromUtf8("T\u00fcrk\u00e7e"));
    yaz("EN", "English");
    yaz("DE", "deutsch");
    yaz("AR", "");                      // no name: the code shows
    QDir().mkpath(dizin + "XX.lang");   // a folder is not a language
    auto kodlar = [&](const QString &aktif, const QString &sistem) {
        QStringList l;
        for (const auto &d : M::DilListesi(dizin, aktif, sistem))
            l << d.Kod;
        return l;
    };
    // Without an active or system language the list is simply sorted. Case is ignored: by
    // character codes "deutsch" would come after the capitalised names.
    EXPECT_EQ(kodlar("", ""), QStringList({"AR", "DE", "EN", "TR"}));
    // An active language brings English to the top, but is not moved up itself.
    EXPECT_EQ(kodlar("DE", ""), QStringList({"EN", "AR", "DE", "TR"}));
    // The system language goes ahead of English; when it is English, as in the next line, it is
    // listed once.
    EXPECT_EQ(kodlar("DE", "TR"), QStringList({"TR", "EN", "AR", "DE"}));
    EXPECT_EQ(kodlar("DE", "EN"), QStringList({"EN", "AR", "DE", "TR"}));
}

TEST_F(AyarEkranMantikTest, ApplyReappliesInOrderAndWritesOnlyTheGlobalFileForALanguage)
{
    SahteAna ana;
    // Connected to the local engine while the form below asks for a remote one, so Apply has to
    // cut the link.
    ana.bagli = true;
    ana.host = "127.0.0.1";
    TAyarForm f = M::AyarlariGoster(*a);
    f.Dil = "TR";
    f.OnizleFps = "50";
    f.EngineLokal = false;
    f.EngineUzakAdres = "10.0.0.9";
    f.INewsRundownMetin = "/a\n\n/b";
    ASSERT_TRUE(M::Uygula(f, *a, &ana));
    // The full order matters: the link is cut after the engine is prepared, and the editor and
    // preview are refreshed last.
    EXPECT_EQ(ana.cagrilar, QStringList({"Mos:Pravio/", "OnizleSaat", "Rtl:0", "INewsListe", "Dil", "EngineHazirla",
                                         "EngineKes", "Stil", "Flip:0", "Tuslar:0", "EditorChange", "OnizleKomut"}));
    EXPECT_TRUE(ana.saat);
    // 50 frames a second give 1000 / 50 = 20 ms between pictures.
    EXPECT_EQ(ana.aralik, 20);
    EXPECT_EQ(ana.kuyruklar, QStringList({"/a", "/b"}));

    TIniDosya global(a->DizinCalisma + "PV Global Settings.ini");
    EXPECT_EQ(global.MetinOku("Global", "Language"), "TR");
    // Storing a language leaves the profiles file next to the global one, while the Studio and
    // user settings files are not written by Apply.
    EXPECT_TRUE(QFile::exists(a->DizinCalisma + "PV Profiles.ini"));
    EXPECT_FALSE(QFile::exists(a->DizinCalisma + "PV Studio Settings.ini"));
    EXPECT_FALSE(QFile::exists(a->DizinCalisma + "PV User Settings.ini"));
}

TEST_F(AyarEkranMantikTest, ApplyWithoutALanguageWritesNothing)
{
    SahteAna ana;
    a->Onizle_Aktif = false;
    TAyarForm f = M::AyarlariGoster(*a);
    // With no language chosen, Apply skips both the language call and the files.
    f.Dil.clear();
    ASSERT_TRUE(M::Uygula(f, *a, &ana));
    EXPECT_FALSE(ana.saat);
    EXPECT_FALSE(ana.cagrilar.contains("Dil"));
    EXPECT_FALSE(ana.cagrilar.contains("EngineKes"));   // not connected
    // Looks at files only; a folder in the working directory would not fail this.
    EXPECT_TRUE(QDir(a->DizinCalisma).entryList(QDir::Files).isEmpty());
}

}   // namespace
