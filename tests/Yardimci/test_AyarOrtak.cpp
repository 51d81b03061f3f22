/*
 * Checks the settings record that both programs share, and how the Studio's own record starts up,
 * by writing ini files into a temporary home and comparing fields, log text and saved bytes. The
 * fixture creates the home, then the record, then binds the diagnostic log to a switch of its own.
 * A typical test writes a file, loads it into the record and reads the fields back; the save tests
 * go the other way and compare the whole file. The log binding and the registered record are
 * shared by the process, so each test has to release what it bound.
 */
#include "Yardimci/Ayar.h"
#include "Yardimci/AyarOrtak.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/YerelCocuk.h"
#include "support/DosyaYardim.h"

#include <gtest/gtest.h>

namespace {

// The diagnostic log is bound to a folder of the temporary HOME, so a test
// can see the line a bad value leaves.
class AyarOrtakTest : public GeciciEvTest {
protected:
    std::unique_ptr<TAyarOrtak> ayar;
    // Handed to the log by address, so it has to exist for as long as the log is bound; TearDown
    // unbinds before the fixture is destroyed.
    std::atomic<bool> logAcik{true};
    void SetUp() override
    {
        // The base comes first: Create looks for its folders in the temporary home, and the log
        // path below is built from ev.
        GeciciEvTest::SetUp();
        ayar = std::make_unique<TAyarOrtak>(TProgramTur::Studio);
        ayar->Create();
        TProYardimci::GunlukBagla(&logAcik, ev->yol("log/"), "Studio");
    }
    void TearDown() override
    {
        // Unbound while logAcik and the temporary folder still exist, so nothing can log through a
        // pointer into a fixture that is gone.
        TProYardimci::GunlukBagla(nullptr, {}, {});
        GeciciEvTest::TearDown();
    }
    // What the log holds so far; emptied for the next case.
    QString logAl()
    {
        // Each file is deleted once read, so a second call returns just the lines written in
        // between. A log folder that does not exist yet lists no files and gives an empty text.
        QString metin;
        QDir dizin(ev->yol("log/Studio"));
        for (const QString &ad : dizin.entryList(QDir::Files)) {
            metin += QString::fromUtf8(Oku(dizin.filePath(ad)));
            QFile::remove(dizin.filePath(ad));
        }
        return metin;
    }
    // Built at each call from the record's current folder, so it follows a test that changes
    // DizinCalisma.
    QString profilDosya() const { return ayar->DizinCalisma + "PV Profiles.ini"; }
    void profillerYaz(const QByteArray &metin)
    {
        // The same record loads each text in turn, so a load has to replace the profiles and the
        // index of the one before.
        Yaz(profilDosya(), metin);
        ayar->ProfilleriYukle();
    }
};

}   // namespace

TEST_F(AyarOrtakTest, FoldersEndWithASlashAndTheWorkingFolderExists)
{
    // The trailing slash matters because file paths are made by plain joining, as in DizinCalisma
    // + "PV Profiles.ini".
    EXPECT_EQ(ayar->DizinCalisma, ev->calisma());
    EXPECT_TRUE(QFileInfo(ayar->DizinCalisma).isDir());
    EXPECT_EQ(ayar->DizinLog, ev->kok() + ".cache/Pravio Studio/Logs/");
    EXPECT_FALSE(QFileInfo::exists(ayar->DizinLog));   // the log makes it when it first writes
    EXPECT_TRUE(ayar->DizinProgram.endsWith('/'));
    EXPECT_EQ(ayar->ProgramAdi(), "Studio");
    // Create is not called here: the program name follows from the constructor's argument alone.
    EXPECT_EQ(TAyarOrtak(TProgramTur::Engine).ProgramAdi(), "Engine");
}

TEST_F(AyarOrtakTest, WithoutPravioHomeTheDocumentsFolderHoldsTheWorkingFolder)
{
    // The fixture's record found its folders in SetUp, so a new one is created while the variable
    // is unset. The old value is put back before the checks, where a failure could not skip it.
    const QByteArray eski = qgetenv("PRAVIO_HOME");
    qunsetenv("PRAVIO_HOME");
    TAyarOrtak a(TProgramTur::Studio);
    a.Create();
    qputenv("PRAVIO_HOME", eski);
    EXPECT_EQ(TAyarOrtak::DizinCalismaKokGetir(), ev->kok() + "Documents/");
    EXPECT_EQ(a.DizinCalisma, ev->kok() + "Documents/Pravio Studio/");
    EXPECT_TRUE(QFileInfo(a.DizinCalisma).isDir());
}

TEST_F(AyarOrtakTest, ProfileCountAndIndexAreClamped)
{
    struct Durum {
        const char *metin;
        int adet;
        int sira;
        bool log;
    };
    // Count is held to 0..100 and the index to -1..Count-1: with Count=3 an index of 5 becomes 2
    // and -7 becomes -1, while with Count=0 the index 3 becomes -1. A line is logged when a value
    // had to be changed or was no number; a missing key takes its default silently.
    const std::vector<Durum> durumlar = {
        {"[Profiles]\nCount=150\nActiveProfileIndex=5\n", 100, 5, true},
        {"[Profiles]\nCount=3\nActiveProfileIndex=5\n", 3, 2, true},
        {"[Profiles]\nCount=3\nActiveProfileIndex=-7\n", 3, -1, true},
        {"[Profiles]\nCount=3\nActiveProfileIndex=2\n", 3, 2, false},
        {"[Profiles]\nCount=3\n", 3, -1, false},
        {"[Profiles]\nCount=0\nActiveProfileIndex=3\n", 0, -1, true},
        {"[Profiles]\nCount=-4\nActiveProfileIndex=0\n", 0, -1, true},
        {"[Profiles]\nCount=many\nActiveProfileIndex=1\n", 0, -1, true},
        {"", 0, -1, false},
    };
    // Drops what was logged before the table, so the first row is judged by its own load.
    logAl();
    for (const Durum &d : durumlar) {
        profillerYaz(d.metin);
        EXPECT_EQ(ayar->Profiller.size(), d.adet) << d.metin;
        EXPECT_EQ(ayar->SecilenProfilSira, d.sira) << d.metin;
        // Reading the log also empties it, which keeps one row's line from counting for the next.
        EXPECT_EQ(logAl().contains("PV Profiles.ini: Count"), d.log) << d.metin;
    }
}

TEST_F(AyarOrtakTest, PresentKeysSetTheProfilesFlags)
{
    // The second profile is spelled in lower case, so this also shows that section and key names
    // match without regard to case.
    profillerYaz("[Profiles]\nCount=2\n"
                 "[Profile_0]\nName=Anna\nDefaultFontSize=200\n"
                 "[profile_1]\nname=Ben\nDefaultFont=\nDefaultFontBold=1\nDefaultFontAlign=Right\n");
    ASSERT_EQ(ayar->Profiller.size(), 2);
    const TAyarProfil &a = ayar->Profiller[0];
    EXPECT_EQ(a.Baslik, "Anna");
    EXPECT_TRUE(a.Editor_DefaultFontSize_Set);
    EXPECT_EQ(a.Editor_DefaultFontSize, 200);
    // The flags tell a missing key from one given with its default value; the overlay on the base
    // profile depends on that difference.
    EXPECT_FALSE(a.Editor_DefaultFont_Set || a.Editor_DefaultFontBold_Set || a.Editor_DefaultFontAlign_Set);
    const TAyarProfil &b = ayar->Profiller[1];
    EXPECT_EQ(b.Baslik, "Ben");
    EXPECT_TRUE(b.Editor_DefaultFont_Set);   // an empty value still counts as given
    EXPECT_EQ(b.Editor_DefaultFont, "");
    EXPECT_TRUE(b.Editor_DefaultFontBold_Set && b.Editor_DefaultFontBold);
    EXPECT_EQ(b.Editor_DefaultFontAlign, "Right");
    EXPECT_FALSE(b.Editor_DefaultFontSize_Set);
}

TEST_F(AyarOrtakTest, ActivatingAProfileOverlaysOnlyItsSetValues)
{
    // Count is 3 but there are two sections: the third profile exists with nothing set, which the
    // row for index 2 uses.
    profillerYaz("[Profiles]\nCount=3\n[Profile_0]\nName=Anna\nDefaultFontSize=200\n"
                 "[Profile_1]\nName=Ben\nDefaultFont=Verdana\nDefaultFontBold=0\n");
    TAyarProfil taban;
    taban.Editor_DefaultFont = "Arial";
    taban.Editor_DefaultFontBold = true;
    taban.Editor_DefaultFontSize = 170;
    taban.Editor_DefaultFontAlign = "Center";

    struct Durum {
        int sira;
        int beklenenSira;
        QString font;
        bool kalin;
        int boyut;
    };
    // Index 1 brings Verdana and bold off from Ben and keeps the base size 170. Index 99 lies
    // beyond the three profiles and ends as -1, which gives the plain base.
    const std::vector<Durum> durumlar = {
        {0, 0, "Arial", true, 200},   {1, 1, "Verdana", false, 170},
        {2, 2, "Arial", true, 170},   // a profile with no values gives the base font
        {-1, -1, "Arial", true, 170}, {99, -1, "Arial", true, 170},
    };
    for (const Durum &d : durumlar) {
        ayar->AnaProfilKayit = taban;
        ayar->SecilenProfilSira = -2;   // force a change
        ayar->ProfiliAktifEt(d.sira);
        EXPECT_EQ(ayar->SecilenProfilSira, d.beklenenSira) << d.sira;
        EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFont, d.font) << d.sira;
        EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFontBold, d.kalin) << d.sira;
        EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFontSize, d.boyut) << d.sira;
        EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFontAlign, "Center") << d.sira;
        // The overlay copies values, not the name or the flags, so the active profile looks the
        // same whether a value came from the base or from a profile.
        EXPECT_TRUE(ayar->AktifProfil.Baslik.isEmpty());
        EXPECT_FALSE(ayar->AktifProfil.Editor_DefaultFontSize_Set);
    }

    // The selected index again: nothing changes, even after the base changed.
    ayar->ProfiliAktifEt(0);
    // Index 0 is selected by now, so the next call returns without merging. A changed base shows
    // up once a different index is activated.
    ayar->AnaProfilKayit.Editor_DefaultFont = "Times";
    ayar->ProfiliAktifEt(0);
    EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFont, "Arial");
    EXPECT_EQ(ayar->AktifProfil.Editor_DefaultFontSize, 200);
}

TEST_F(AyarOrtakTest, SavingProfilesRebuildsTheFileFromTheList)
{
    // With no old file and an empty list, the save still writes the section with its count and -1
    // for no selection.
    QFile::remove(profilDosya());
    ayar->Profiller.clear();
    ayar->SecilenProfilSira = -1;
    ASSERT_TRUE(ayar->ProfilleriKaydet());
    EXPECT_EQ(Oku(profilDosya()), "[Profiles]\nCount=0\nActiveProfileIndex=-1\n");

    // The extra section and the unknown key are in the file when it is loaded, yet missing from
    // the bytes compared below: this save does not edit the old text, unlike that of the global
    // file.
    Yaz(profilDosya(), "[Profiles]\nCount=1\n[Extra]\nKey=gone\n[Profile_0]\nName=Old\nUnknown=gone\n");
    ayar->ProfilleriYukle();
    TAyarProfil p;
    p.Baslik = "Anna";
    p.Editor_DefaultFontSize = 200;
    p.Editor_DefaultFontSize_Set = true;
    p.Editor_DefaultFontAlign = "Right";   // not set: not written
    ayar->Profiller = {p, TAyarProfil{}};
    ayar->Profiller[1].Baslik = "Ben, the second";
    // The flag is set and the value left false, so the key is written as 0. A profile can thus
    // turn bold off over a bold base.
    ayar->Profiller[1].Editor_DefaultFontBold_Set = true;
    ayar->SecilenProfilSira = 1;
    ASSERT_TRUE(ayar->ProfilleriKaydet());
    EXPECT_EQ(Oku(profilDosya()), "[Profiles]\nCount=2\nActiveProfileIndex=1\n\n"
                                  "[Profile_0]\nName=Anna\nDefaultFontSize=200\n\n"
                                  "[Profile_1]\nName=Ben, the second\nDefaultFontBold=0\n");

    // This record is not created; a folder set by hand is enough for loading the profiles.
    TAyarOrtak geri(TProgramTur::Studio);
    geri.DizinCalisma = ayar->DizinCalisma;
    geri.ProfilleriYukle();
    ASSERT_EQ(geri.Profiller.size(), 2);
    // The alignment had no flag and was not written, so it comes back empty and p has to match
    // that before the comparison.
    p.Editor_DefaultFontAlign.clear();
    EXPECT_EQ(geri.Profiller[0], p);
    EXPECT_EQ(geri.Profiller[1].Baslik, "Ben, the second");
    EXPECT_EQ(geri.SecilenProfilSira, 1);
}

TEST_F(AyarOrtakTest, GlobalLanguageFallsBackToTheSystemLanguage)
{
    // In a Turkish locale, so the fallback gives a code rather than nothing.
    if (!YerelCocuktaMi())
        return;
    // The rows below expect TR as the fallback, so a different system language stops the test here
    // instead of failing row after row.
    ASSERT_EQ(TDil::DilVarsayilanGetir(), "TR");
    struct Durum {
        const char *metin;
        QString dil;
        QString surum;
        bool log;
    };
    // Codes are put into upper case, so pt-br becomes PT-BR. A slash, a dot or a space makes the
    // code invalid; the system language then takes its place and a line is logged.
    const std::vector<Durum> durumlar = {
        {"", "TR", "", false},
        {"[Global]\nLanguage=\nVersion=3.8.0\n", "TR", "3.8.0", false},
        {"[Global]\nLanguage=tr\n", "TR", "", false},
        {"[global]\nlanguage=DE\n", "DE", "", false},   // DE needs no language file here
        {"[GLOBAL]\nLANGUAGE=pt-br\n", "PT-BR", "", false},
        // Not a plain code: it would become part of a file path.
        {"[Global]\nLanguage=../../x\n", "TR", "", true},
        {"[Global]\nLanguage=EN/../TR\n", "TR", "", true},
        {"[Global]\nLanguage=E N\n", "TR", "", true},
    };
    for (const Durum &d : durumlar) {
        Yaz(ayar->DizinCalisma + "PV Global Settings.ini", d.metin);
        // Emptied just before the load, so the check that follows sees the lines of this load.
        logAl();
        ayar->AyarlariGetir_Global();
        EXPECT_EQ(logAl().contains("language code ignored"), d.log) << d.metin;
        EXPECT_EQ(ayar->AyarDosyaGlobal, ayar->DizinCalisma + "PV Global Settings.ini");
        EXPECT_EQ(ayar->AktifDil, d.dil) << d.metin;
        EXPECT_EQ(ayar->AyarSurum, d.surum) << d.metin;
        EXPECT_EQ(ayar->SistemDil, "TR");
    }
}

TEST_F(AyarOrtakTest, SavingTheGlobalFileWritesTheVersionAndKeepsOtherKeys)
{
    const QString dosya = ayar->DizinCalisma + "PV Global Settings.ini";
    Yaz(dosya, "[Global]\nVersion=1.0\nLanguage=EN\nOwn=kept\n");
    // Takes the file just written with it, so the first save starts from nothing: Own is gone and
    // the keys stand in the order they are written, Language before Version.
    QDir(ayar->DizinCalisma).removeRecursively();   // created again before the save
    ayar->AktifDil = "TR";
    ASSERT_TRUE(ayar->AyarlariKaydet_Global());
    EXPECT_EQ(Oku(dosya), "[Global]\nLanguage=TR\nVersion=3.9.1\n");
    // Saving the global settings also writes the profiles file.
    EXPECT_TRUE(QFile::exists(profilDosya()));

    Yaz(dosya, "[Global]\nVersion=1.0\nLanguage=EN\nOwn=kept\n");
    ASSERT_TRUE(ayar->AyarlariKaydet_Global());
    // Here the old file exists, so its keys keep their places, with Version first, and Own
    // survives.
    EXPECT_EQ(Oku(dosya), "[Global]\nVersion=3.9.1\nLanguage=TR\nOwn=kept\n");
}

TEST_F(AyarOrtakTest, AFailedSaveIsReported)
{
    // A plain file stands where the path needs a folder, so creating the working folder must fail
    // whatever the permissions are.
    Yaz(ev->kok() + "file", "x");
    ayar->DizinCalisma = ev->kok() + "file/Pravio Studio/";
    QString hata;
    EXPECT_FALSE(ayar->AyarlariKaydet_Global(&hata));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_FALSE(ayar->ProfilleriKaydet());
}

TEST_F(AyarOrtakTest, LanguageTextsAreReleasedByFree)
{
    ayar->AktifDilVeriAta(std::make_shared<TDilVeri>(TDilVeri{{"Main_Close", "Kapat"}}));
    // A second owner of the texts: Free drops the record's share, and the map lives on until this
    // one is released.
    const auto tutulan = ayar->AktifDilVeri();
    ayar->Free();
    EXPECT_EQ(ayar->AktifDilVeri(), nullptr);
    // Free on a record that is already empty has to be harmless, as it can be called more than
    // once.
    ayar->Free();
    EXPECT_EQ(tutulan->value("Main_Close"), "Kapat");   // a reader's snapshot stays valid
}

TEST_F(AyarOrtakTest, StartUpRegistersTheRecordAndBindsTheLog)
{
    {
        // The inner block destroys the record before the last checks, which look at what remains
        // registered afterwards.
        TAyar studio;
        AyarlarBaslat(studio);
        EXPECT_EQ(AyarOrtakGetir(), &studio);
        // Start-up bound the log to this field, so setting it is enough to make the next line
        // reach a file.
        studio.LogAktif = true;
        TProYardimci::GunlukYaz("hello");
        const QStringList loglar = QDir(studio.DizinLog + "Studio").entryList(QDir::Files);
        ASSERT_EQ(loglar.size(), 1);
        EXPECT_TRUE(loglar[0].startsWith("PV "));
        // A damaged settings file leaves a line in the diagnostic log.
        Yaz(studio.DizinCalisma + "PV Global Settings.ini", QByteArray("\0\1\2", 3));
        studio.AyarlariGetir_Global();
        EXPECT_TRUE(Oku(studio.DizinLog + "Studio/" + loglar[0]).contains("PV Global Settings.ini\" is damaged"));
        studio.LogAktif = false;
    }
    EXPECT_EQ(AyarOrtakGetir(), nullptr);   // a destroyed record is no longer the program's
    // The log binding and the ini hook belong to the process and outlive the record, so both are
    // released by hand.
    TProYardimci::GunlukBagla(nullptr, {}, {});
    TIniDosya::GunlukKancasiAta(nullptr);
}

TEST_F(AyarOrtakTest, StartUpChecksLogWhenTheSettingsSwitchLoggingOn)
{
    // What the files say is wrong only reaches the log if the switch was read first.
    for (const bool acik : {true, false}) {
        {
            TAyar studio;
            // Finds the folders without the rest of the start-up, so the files can be in place
            // before AyarlarBaslat runs.
            studio.DizinleriBul();
            Yaz(studio.DizinCalisma + "PV Studio Settings.ini",
                acik ? "[Editor]\nLogging=1\n" : "[Editor]\nLogging=0\n");
            Yaz(studio.DizinCalisma + "PV Profiles.ini", "[Profiles]\nCount=500\n");
            Yaz(studio.DizinCalisma + "PV Global Settings.ini", "[Global]\nLanguage=../x\n");
            // Clears the log folder, so what is read afterwards comes from this start.
            QDir(studio.DizinLog).removeRecursively();
            AyarlarBaslat(studio);
            studio.Init();
            studio.AyarlariGetir();
            QString log;
            for (const QString &f : QDir(studio.DizinLog + "Studio").entryList(QDir::Files))
                log += QString::fromUtf8(Oku(studio.DizinLog + "Studio/" + f));
            // The count of 500 is reported as it stands in the file, while the language appears as
            // ../X because it is put into upper case before it is checked.
            EXPECT_EQ(log.contains("PV Profiles.ini: Count 500"), acik) << log.toStdString();
            EXPECT_EQ(log.contains("language code ignored: ../X"), acik) << log.toStdString();
        }
        TProYardimci::GunlukBagla(nullptr, {}, {});
        TIniDosya::GunlukKancasiAta(nullptr);
    }
}

TEST_F(AyarOrtakTest, StudioInitSetsPathsAndDefaults)
{
    TAyar a;
    a.Create();
    // These fields get wrong values first, so the checks below prove that Init assigns the
    // defaults and does not merely rely on fresh members.
    a.Editor_DefaultMarjin = 1;
    a.Mos_MosID.clear();
    a.Onizle_Fps = 0;
    a.Init();
    EXPECT_EQ(a.AyarDosyaStudio, ev->calisma() + "PV Studio Settings.ini");
    EXPECT_EQ(a.AyarDosyaKullanici, ev->calisma() + "PV User Settings.ini");
    EXPECT_EQ(a.SonBelgeYazi, ev->calisma() + "Editor/LastText.dat");
    EXPECT_EQ(a.SonBelgeStil, ev->calisma() + "Editor/LastStyle.dat");
    EXPECT_EQ(a.AktifProfil.Editor_DefaultFontSize, 170);
    EXPECT_EQ(a.Editor_DefaultMarjin, 80);
    EXPECT_EQ(a.Engine_LokalPort, 6710);
    EXPECT_EQ(a.Mos_MosID, "Pravio");
    EXPECT_EQ(a.Mos_PortLower, 10540);
    EXPECT_EQ(a.Mos_PortUpper, 10541);
    EXPECT_EQ(a.INews.Port, 21);
    EXPECT_EQ(a.Onizle_Kaynak, 0);
    EXPECT_EQ(a.Onizle_Fps, 50);
    EXPECT_EQ(a.Onizle_Olcek, 100);
    EXPECT_EQ(a.ProgramTur(), TProgramTur::Studio);
}
