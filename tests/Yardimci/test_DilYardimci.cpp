/*
 * Checks the path a translated text takes from a .lang file to a lookup or a widget. The tests
 * write files with dilYaz, load one by its code with TDil::DilYukle, and then read it through
 * TDil::Dil or push it into controls with TDil::DilUygula. The loaded language and its direction
 * are reached through the settings object that the fixture registers, so an object must be
 * registered before a file is loaded. The lookup cases also pin what happens on missing keys,
 * rejected codes, broken files and loads that run beside readers.
 */
#include "Yardimci/AyarOrtak.h"
#include "Yardimci/DilYardimci.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "support/YerelCocuk.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A registered settings head whose program folder is private, with language files in it.
class DilTest : public ::testing::Test {
protected:
    // Declared before ayar, so it is destroyed after it: members go in reverse order, and the
    // folder is removed with this object.
    QTemporaryDir dizin;
    std::unique_ptr<TAyarOrtak> ayar;

    void SetUp() override { kur(TProgramTur::Studio); }
    // Takes the registration away while ayar still exists; the member itself is destroyed only
    // later, with the fixture.
    void TearDown() override { AyarOrtakKaydet(nullptr); }
    // Builds a new settings head of the given kind. The old one is unregistered first, because the
    // make_unique assignment destroys it. A test may call this again to change the kind; the
    // folder stays the same, so files written earlier remain in place.
    void kur(TProgramTur tur)
    {
        AyarOrtakKaydet(nullptr);
        ayar = std::make_unique<TAyarOrtak>(tur);
        // The trailing slash is needed, as dilYaz appends the subfolder name directly to this
        // path.
        ayar->DizinProgram = dizin.path() + "/";
        AyarOrtakKaydet(ayar.get());
    }
    // Writes the bytes unchanged, so a test controls the byte order mark and line ends itself. An
    // existing file of the same code is replaced. A failed ASSERT in here leaves only this helper,
    // not the test that called it.
    void dilYaz(const QString &kod, const QByteArray &metin, const QString &dizinAdi = "Lang/")
    {
        QDir().mkpath(ayar->DizinProgram + dizinAdi);
        QFile f(ayar->DizinProgram + dizinAdi + kod + ".lang");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(metin);
    }
};

// One file with the awkward cases together: a byte order mark, CR LF line ends, a section in lower
// case, empty and blank values, and a repeated key. The literal is broken before the "e" of the
// name because a hex escape takes in the hex digits that follow, so \xA7 and e would be read as
// one number.
const QByteArray TurkceDosya =
    "\xEF\xBB\xBF[Language]\r\nName=T\xC3\xBCrk\xC3\xA7"
    "e\r\nRTL=0\r\n"
    "[main]\r\nClose=Kapat\r\nEmpty=\r\nBlank=   \r\nTrim=  spaced  \r\nTwice=one\r\nTwice=two\r\n"
    "Lines=Line 1\\nLine 2\r\nclose=lower\r\nBreakOnly=\\n\r\n"
    "[StdMain]\r\nAlignCenter=Ortala\r\n"
    "[EngMain]\r\nSpeed=Hiz\r\n"
    "[Unknown]\r\nX=y\r\n";

}   // namespace

// Runs the lookups twice, first with no language loaded and then with the file, so defaults and
// file texts are held to the same line-break rule.
TEST_F(DilTest, LookupsFollowTheLoadedFile)
{
    struct Durum {
        const char *anahtar;
        const char *varsayilan;
        QString beklenen;
    };
    const std::vector<Durum> yuklemeden = {
        {"Main_Close", "Close", "Close"}, {"Main_Lines", "A\\nB", "A\r\nB"},   // defaults get their line breaks too
    };
    for (const Durum &d : yuklemeden)
        EXPECT_EQ(TDil::Dil(d.anahtar, d.varsayilan), d.beklenen) << d.anahtar;

    dilYaz("TR", TurkceDosya);
    TDil::DilYukle("TR");
    ASSERT_NE(ayar->AktifDilVeri(), nullptr);
    const std::vector<Durum> durumlar = {
        {"Main_Close", "Close", "Kapat"},   // section matched without case
        {"Main_close", "Close", "lower"},   // keys keep their case
        {"Main_Empty", "Empty", "Empty"},
        {"Main_Blank", "Blank", "Blank"},
        {"Main_BreakOnly", "Default", "Default"},   // only white space after the line-break replacement
        {"Main_Trim", "x", "spaced"},
        {"Main_Twice", "x", "two"},   // the last of a name wins
        {"Main_Lines", "x", "Line 1\r\nLine 2"},
        {"Main_Missing", "Missing", "Missing"},
        {"StdMain_AlignCenter", "Center", "Ortala"},
        {"EngMain_Speed", "Speed", "Speed"},   // the Studio does not read the engine's sections
        {"Unknown_X", "X", "X"},
        {"Language_Name", "",
         QString::fromUtf8("T\xC3\xBCrk\xC3\xA7"
                           "e")},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(TDil::Dil(d.anahtar, d.varsayilan), d.beklenen) << d.anahtar;
    EXPECT_FALSE(ayar->AktifDilRTL);
}

TEST_F(DilTest, TheEngineReadsItsOwnSections)
{
    // Replaces the Studio head made by SetUp before the file is loaded.
    kur(TProgramTur::Engine);
    dilYaz("TR", TurkceDosya);
    TDil::DilYukle("TR");
    // The mirror image of the Studio case with the same file: EngMain is now read, StdMain falls
    // back to its default, and Main is read by both kinds.
    EXPECT_EQ(TDil::Dil("EngMain_Speed", "Speed"), "Hiz");
    EXPECT_EQ(TDil::Dil("Main_Close", "Close"), "Kapat");
    EXPECT_EQ(TDil::Dil("StdMain_AlignCenter", "Center"), "Center");
}

TEST_F(DilTest, AFailedLoadKeepsThePreviousTexts)
{
    dilYaz("TR", TurkceDosya);
    dilYaz("AR", "[Language]\nRTL=1\n[Main]\nClose=Arabic\n");
    dilYaz("ESCAPE", "[Main]\nClose=outside\n", "");   // next to Lang/, reachable only by "../"
    // The explicit length of 18 keeps the zero byte: 17 characters of text plus the zero. Without
    // a length the array would end before it.
    dilYaz("BAD", QByteArray("[Main]\nClose=bad\n\0", 18));
    TDil::DilYukle("TR");

    // Each code fails in its own way: empty, no such file, a path that leaves the folder, a blank
    // inside, and a file with a zero byte. After each one the Turkish text must still be there.
    for (const char *kod : {"", "DE", "../ESCAPE", "TR/../../ESCAPE", "T R", "BAD"}) {
        TDil::DilYukle(kod);
        EXPECT_EQ(TDil::Dil("Main_Close", "Close"), "Kapat") << kod;
    }
    TDil::DilYukle("AR");
    EXPECT_EQ(TDil::Dil("Main_Close", "Close"), "Arabic");
    EXPECT_TRUE(ayar->AktifDilRTL);
    TDil::DilYukle("TR");
    EXPECT_FALSE(ayar->AktifDilRTL);   // a file without RTL, or without the section, is left to right

    struct Kod {
        const char *kod;
        bool gecerli;
    };
    // Letters pass, with a hyphen or underscore between them. A dot, a slash, a blank, a leading
    // hyphen or nothing at all is refused.
    for (const Kod &k : std::vector<Kod>{{"EN", true},
                                         {"tr", true},
                                         {"pt-BR", true},
                                         {"zh_Hans", true},
                                         {"", false},
                                         {"..", false},
                                         {"a/b", false},
                                         {"EN.lang", false},
                                         {"E N", false},
                                         {"-EN", false}})
        EXPECT_EQ(TDil::DilKoduGecerli(k.kod), k.gecerli) << k.kod;
}

TEST_F(DilTest, AutomaticChoice)
{
    // In a Turkish locale, so the system language has something to fall back to.
    if (!YerelCocuktaMi())
        return;
    // The rows below expect TR as the system language, so the test stops here if it is something
    // else.
    ASSERT_EQ(TDil::DilVarsayilanGetir(), "TR");
    struct Durum {
        QString mevcut;
        QStringList dosyalar;
        QString beklenen;
    };
    std::vector<Durum> durumlar = {
        {"", {}, ""},
        {"", {"EN"}, "EN"},   // no file for the system language
        {"", {"EN", "TR"}, "TR"},
        {"", {"TR"}, "TR"},
        {"FR", {"EN", "TR"}, "FR"},   // a chosen language is left alone
    };
    for (const Durum &d : durumlar) {
        // Empties the folder first, or files from the previous row would count as available
        // languages.
        QDir(dizin.path() + "/Lang").removeRecursively();
        for (const QString &k : d.dosyalar)
            dilYaz(k, "[Main]\n");
        // DilOtoAyarla reads this field and writes its choice back to it. Empty means nothing is
        // chosen yet; "FR" stays even though its row has no such file.
        ayar->AktifDil = d.mevcut;
        TDil::DilOtoAyarla();
        EXPECT_EQ(ayar->AktifDil, d.beklenen) << d.dosyalar.join(',').toStdString();
    }
}

TEST_F(DilTest, ReadersOnOtherThreadsSeeWholeLanguagesWhileTheyChange)
{
    dilYaz("TR", "[Main]\nClose=Kapat\nOpen=Ac\n");
    dilYaz("DE", "[Main]\nClose=Schliessen\nOpen=Oeffnen\n");
    // Loaded before the readers start, since a lookup with nothing loaded returns the default
    // "Close" and would be counted as an error.
    TDil::DilYukle("TR");
    std::atomic<bool> dur{false};
    std::atomic<int> hatali{0};
    std::vector<std::thread> okuyucular;
    for (int i = 0; i < 4; ++i)
        okuyucular.emplace_back([&] {
            // Either language's text is right at any moment. Anything else, the default included,
            // would mean that a reader caught a load halfway.
            while (!dur) {
                const QString k = TDil::Dil("Main_Close", "Close");
                if (k != "Kapat" && k != "Schliessen")
                    ++hatali;
            }
        });
    // Starts with DE because TR is already active, so each of the 200 loads changes the language.
    for (int i = 0; i < 200; ++i)
        TDil::DilYukle(i % 2 ? "TR" : "DE");
    // Must come before the joins, because the readers loop until they see it. The joins in turn
    // must finish before the captured locals go out of scope.
    dur = true;
    for (auto &t : okuyucular)
        t.join();
    EXPECT_EQ(hatali.load(), 0);
}

TEST_F(DilTest, WindowTablesTranslateNamedControls)
{
    QWidget pencere;
    pencere.setWindowTitle("Settings");
    auto *tamam = new QPushButton("OK", &pencere);
    tamam->setObjectName("KomutTamam");
    auto *vazgec = new QPushButton("Cancel", &pencere);
    vazgec->setObjectName("KomutVazgec");
    auto *sekmeler = new QTabWidget(&pencere);
    auto *genel = new QWidget;
    genel->setObjectName("Sayfa_Genel");
    // The tab widget takes ownership of the page and also holds its title, which is why the page's
    // "Text" entry is checked through tabText.
    sekmeler->addTab(genel, "General");
    auto *ara = new QLineEdit(&pencere);
    ara->setObjectName("StoryAra");
    ara->setPlaceholderText(QString::fromUtf8("Search\xE2\x80\xA6"));
    auto *oran = new QComboBox(&pencere);
    oran->setObjectName("EditorBaslikOran");
    oran->addItems({"Default", "50"});
    auto *eylem = new QAction("Center", &pencere);
    eylem->setObjectName("HtActionAlignCenter");
    auto *liste = new QTreeWidget(&pencere);
    liste->setHeaderLabels({"Device", "Model"});
    // Ties header entries to columns by position: CihazListe_Model is second in the list, so its
    // text goes to column 1. Column 0 has no entry in the table and stays "Device".
    liste->setProperty("dilSutunlari", QStringList{"CihazListe_Device", "CihazListe_Model"});

    // A row names the control, the property, the text key and, where given, a suffix to append. An
    // empty control name means the window itself, and a row whose control does not exist is passed
    // over.
    const QVector<TDilGirdi> tablo = {
        {"", "Caption", "Main_Settings"},
        {"KomutTamam", "Text", "Main_OK"},
        {"KomutVazgec", "Text", "Main_Cancel"},   // no text in the file: unchanged
        {"Sayfa_Genel", "Text", "Main_General"},
        {"StoryAra", "TextPrompt", "Main_Search", "\xE2\x80\xA6"},
        {"EditorBaslikOran", "Items[0]", "StdSettings_Default_"},
        {"HtActionAlignCenter", "Text", "StdMain_AlignCenter"},
        {"HtActionAlignCenter", "Hint", "StdMain_AlignCenter"},
        {"CihazListe_Model", "Header", "StdMain_DeviceListModel"},
        {"NoSuchControl", "Text", "Main_OK"},
        {"KomutTamam", "Hint", "Main_Hint1"},
        {"KomutTamam", "Hint", "Main_Hint2"},   // a later entry for the same property wins
    };

    TDil::DilUygula(&pencere, tablo);   // nothing loaded: nothing changes
    EXPECT_EQ(tamam->text(), "OK");

    dilYaz("TR", "[Main]\nSettings=Ayarlar\nOK=Tamam\nGeneral=Genel\nSearch=Ara\nHint1=a\nHint2=b\n"
                 "[StdSettings]\nDefault_=Varsayilan\n[StdMain]\nAlignCenter=Ortala\nDeviceListModel=Model TR\n");
    TDil::DilYukle("TR");
    // Applied twice to show that the result does not build up: the suffix is added to the file's
    // text, not to what the control already shows.
    for (int kez = 0; kez < 2; ++kez) {
        TDil::DilUygula(&pencere, tablo);
        EXPECT_EQ(pencere.windowTitle(), "Ayarlar");
        EXPECT_EQ(tamam->text(), "Tamam");
        EXPECT_EQ(tamam->toolTip(), "b");
        EXPECT_EQ(vazgec->text(), "Cancel");
        EXPECT_EQ(sekmeler->tabText(0), "Genel");
        EXPECT_EQ(ara->placeholderText(),
                  QString::fromUtf8("Ara\xE2\x80\xA6"));   // one ellipsis, however often applied
        EXPECT_EQ(oran->itemText(0), "Varsayilan");
        EXPECT_EQ(eylem->text(), "Ortala");
        EXPECT_EQ(eylem->toolTip(), "Ortala");
        EXPECT_EQ(liste->headerItem()->text(0), "Device");
        EXPECT_EQ(liste->headerItem()->text(1), "Model TR");
    }

    // Another language without a key keeps the previous language's text.
    dilYaz("DE", "[Main]\nSettings=Einstellungen\n");
    // Only the title has a German text, so the OK button keeps "Tamam" and does not go back to its
    // first caption.
    TDil::DilYukle("DE");
    TDil::DilUygula(&pencere, tablo);
    EXPECT_EQ(pencere.windowTitle(), "Einstellungen");
    EXPECT_EQ(tamam->text(), "Tamam");
}

TEST_F(DilTest, TheStudioTablesHaveTheirEntries)
{
    // The sizes are exact, so adding or removing a table entry means changing the number here too.
    EXPECT_EQ(TDil::Tablo_StudioAna().size(), 127);
    EXPECT_EQ(TDil::Tablo_StudioAyarlar().size(), 82);
    EXPECT_EQ(TDil::Tablo_StudioLayout().size(), 15);
    EXPECT_EQ(TDil::Tablo_StudioHakkinda().size(), 3);

    // The main window names the alignment button's hint twice; the later key wins.
    QWidget ana;
    auto *buton = new QPushButton(&ana);
    buton->setObjectName("MenuHizalaButon");
    auto *ara = new QLineEdit(&ana);
    ara->setObjectName("StoryAra");
    dilYaz("TR", "[Main]\nAlignment=first\nSearch=Ara\n[StdMain]\nMenuAlignment=second\n");
    TDil::DilYukle("TR");
    // Only two of the controls named by the table exist in this window; the remaining entries find
    // nothing and must do no harm.
    TDil::DilUygula_StudioAna(&ana);
    EXPECT_EQ(buton->toolTip(), "second");
    EXPECT_EQ(ara->placeholderText(), QString::fromUtf8("Ara\xE2\x80\xA6"));
}
