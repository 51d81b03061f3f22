/*
 * Checks the Studio's settings record against its ini files: defaults, limits, a round trip of the
 * keys, the protected password, damaged files and window placement. The fixture makes records that
 * have folders and defaults but have read nothing, and its helpers write or read files in the same
 * working folder, so a second record stands for the next program start. Most tests write a text,
 * load it into a new record, compare fields, save, and then look at the file again. The placement
 * tests add a record of the engine's kind, and the last one runs it in a child process to show
 * that two programs can save into one file without losing each other's sections.
 */
#include "Yardimci/Ayar.h"

#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/Corvane/YerlesimYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "Yardimci/SifreKasa.h"
#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStringEncoder>
#include <QThread>
#include <QWidget>
#include <functional>

namespace {

// These names also serve as keys in the tables below: a row whose file is not Studio is looked up
// in the user file.
const QString Studio = QStringLiteral("PV Studio Settings.ini");
const QString Kullanici = QStringLiteral("PV User Settings.ini");
const QString Yerlesim = QStringLiteral("PV User Layouts.ini");

// The rundown tab control as the user settings see it.
struct SahteSayfalar : IAkisSayfalar {
    int sayi = 0;
    // -1 stands for no page selected, which is also what the record meets when it saves before a
    // page was chosen.
    int aktif = -1;
    // Tells a call that selects a page from no call at all, which aktif alone might not show.
    int cagri = 0;
    int SayfaSayisi() const override { return sayi; }
    int AktifSayfa() const override { return aktif; }
    void AktifSayfaYap(int sira) override
    {
        // Stored without a range check, so a test sees the very index that the settings code
        // worked out.
        aktif = sira;
        ++cagri;
    }
};

class AyarStudioTest : public GeciciEvTest {
protected:
    std::unique_ptr<TAyar> a;

    void SetUp() override
    {
        // The temporary home has to be in place before Yeni, because Create finds the working
        // folder there.
        GeciciEvTest::SetUp();
        a = Yeni();
    }

    // Gives a record as it is right after start, with nothing read from a file. Create comes
    // before Init, since Init builds the file paths from the folder that Create finds.
    static std::unique_ptr<TAyar> Yeni()
    {
        auto ayar = std::make_unique<TAyar>();
        ayar->Create();
        ayar->Init();
        return ayar;
    }

    // Uses the fixture's own record for the folder; the other records of a test share it, so the
    // path is right for them too.
    QString Yol(const QString &dosya) const { return a->DizinCalisma + dosya; }

    void Yaz(const QString &dosya, const QString &metin) const
    {
        QFile f(Yol(dosya));
        // ASSERT needs a function that returns void, and a failure leaves this helper, not the
        // test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(metin.toUtf8());
    }

    // The text as it lies on disk, for checks that a parsed value would hide, such as line ends or
    // a password in clear. A file that cannot be opened gives an empty string.
    QString Ham(const QString &dosya) const
    {
        QFile f(Yol(dosya));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A record that read the Studio file holding only this text.
    std::unique_ptr<TAyar> StudioOku(const QString &metin)
    {
        Yaz(Studio, metin);
        // A new record for each text, so a key missing from it shows the default and not a value
        // read earlier.
        auto b = Yeni();
        b->AyarlariGetir_Studio();
        return b;
    }
};

struct Anahtar {
    QString dosya, bolum, ad;
};

// Every key of the two files, in the order the files list them.
std::vector<Anahtar> TumAnahtarlar()
{
    // The keys whose number depends on a count, HideCharsText1 and on and the sections Mos_1 and
    // on, are left out: with the default empty lists a save has none of them to write.
    std::vector<Anahtar> v;
    auto ekle = [&](const QString &dosya, const QString &bolum, const QStringList &adlar) {
        for (const auto &ad : adlar)
            v.push_back({dosya, bolum, ad});
    };
    ekle(Studio, "Editor",
         {"Logging",
          "RememberLayout",
          "DefaultFont",
          "DefaultFontBold",
          "DefaultFontSize",
          "DefaultFontAlign",
          "ParagraphGap",
          "DefaultMargin",
          "MarginEnabled",
          "RtlOption",
          "RtlActive",
          "WordBreak",
          "HeaderScale",
          "HeaderGap",
          "HeaderColorAuto",
          "HeaderColor",
          "HeaderColor2",
          "FollowPrompterContinuous",
          "BookmarkWithPara",
          "ReadingMarker",
          "PreviewFlip",
          "AutoLoadLastScript",
          "AutoLoadLastScriptFile"});
    ekle(Studio, "Engine", {"RemoteController", "Local", "LocalPort", "RemoteAddress", "RemotePort"});
    ekle(Studio, "Mos",
         {"PortLower",
          "PortUpper",
          "NcsAddress",
          "NcsID",
          "MosID",
          "Logging",
          "HideCharsCount",
          "HideChars",
          "HeaderWithPageNumber",
          "HeaderWithPageID",
          "AdditionalTexts",
          "ShowPresenterName",
          "ListCount",
          "AutoSelectAutoUpdate",
          "KeepRundowns",
          "AutoLoadRundowns",
          "CommentBrackets",
          "CommentBracketA",
          "CommentBracketB",
          "CommentBracketColorA",
          "CommentBracketColorB"});
    ekle(Studio, "INews",
         {"Logging", "CCHide", "CCColored", "Address", "Port", "User", "Pass", "FtpSecure", "FtpPassive", "FtpBinary",
          "RundownList", "InitialDir", "FindFilter"});
    ekle(Studio, "Hotkeys", {"Active", "PlayStop", "SpeedUp", "SpeedDown", "BlankScreen", "FtpUpdate", "JumpToCursor"});
    ekle(Kullanici, "Main", {"Version", "RundownListPage", "LastOpened"});
    ekle(Kullanici, "Preview", {"PreviewSource", "PreviewFlip", "PreviewMirror", "Fps", "DpiScale", "Enabled"});
    ekle(Kullanici, "Spot",
         {"TimerText", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"});
    ekle(Kullanici, "Layout",
         {"Speed", "Prompter", "Story", "Control", "Message", "Engine", "CC", "Rundown", "RunMos", "RunFtp"});
    return v;
}

}   // namespace

TEST_F(AyarStudioTest, BosKlasordeVarsayilanlar)
{
    SahteSayfalar sayfalar;
    // With two pages and no stored page number the load has to select page 0, checked at the end.
    sayfalar.sayi = 2;
    a->AyarlariGetir(&sayfalar);
    // True because no version is stored yet; a user file holding the current version turns it off.
    EXPECT_TRUE(a->IlkKullanim);
    EXPECT_EQ(a->Mos_MosID, "Pravio");
    EXPECT_EQ(a->Engine_LokalPort, 6710);
    EXPECT_EQ(a->Engine_UzakPort, 6710);
    EXPECT_EQ(a->Mos_PortLower, 10540);
    EXPECT_EQ(a->Mos_PortUpper, 10541);
    EXPECT_EQ(a->INews.Port, 21);
    EXPECT_EQ(a->Kisayol_BaslatDurdur, 116);
    EXPECT_EQ(a->Kisayol_ImleceGit, 123);
    EXPECT_EQ(a->Onizle_Fps, 50);
    EXPECT_EQ(a->Onizle_Olcek, 100);
    EXPECT_EQ(a->AktifProfil.Editor_DefaultFontSize, 170);
    // Without a selected profile the active one is the base itself.
    EXPECT_EQ(a->AnaProfilKayit, a->AktifProfil);
    EXPECT_EQ(a->Editor_DefaultMarjin, 80);
    EXPECT_EQ(a->Editor_ParaBosluk, "0.1");
    // Colours carry the alpha in the top byte, so this is opaque black.
    EXPECT_EQ(a->Editor_BaslikRenk, 0xFF000000u);
    EXPECT_EQ(a->Editor_BaslikRenk2, 0xFFFFFFFFu);
    EXPECT_EQ(a->Mos_YorumAyiracRenkA, 0xFFEC1C24u);
    EXPECT_EQ(a->Mos_YorumAyiracA, "[[");
    EXPECT_TRUE(a->Editor_BaslikRenkOto);
    EXPECT_TRUE(a->SonBelgeKaydet);
    EXPECT_TRUE(a->INews.FtpPassive);
    EXPECT_TRUE(a->INews.FtpBinary);
    EXPECT_TRUE(a->Engine_Lokal);
    EXPECT_TRUE(a->Onizle_Aktif);
    EXPECT_TRUE(a->Yer_RunFtp);
    EXPECT_TRUE(a->Mos_Liste.isEmpty());
    EXPECT_EQ(sayfalar.aktif, 0);
}

TEST_F(AyarStudioTest, KayitHerAnahtariYazar)
{
    SahteSayfalar sayfalar;
    ASSERT_TRUE(a->AyarlariKaydet(&sayfalar));
    // Parsed again from disk after the save, so the check covers what was written and not what the
    // record holds.
    const TIniDosya studio(Yol(Studio)), kullanici(Yol(Kullanici));
    for (const auto &k : TumAnahtarlar()) {
        const TIniDosya &ini = k.dosya == Studio ? studio : kullanici;
        EXPECT_TRUE(ini.AnahtarVar(k.bolum, k.ad)) << k.bolum.toStdString() << "/" << k.ad.toStdString();
    }
    // Colours as signed decimal, the version as the program's.
    EXPECT_EQ(studio.MetinOku("Editor", "HeaderColor"), "-16777216");
    // The 32 bits of the colour read as a signed number: 0xFFFFFFFF is -1, and 0xFF000000 is
    // 4278190080 - 4294967296 = -16777216.
    EXPECT_EQ(studio.MetinOku("Editor", "HeaderColor2"), "-1");
    EXPECT_EQ(studio.MetinOku("Editor", "HeaderColorAuto"), "1");
    EXPECT_EQ(kullanici.MetinOku("Main", "Version"), "3.9.1");
    // The page control reports -1 here, and that is stored as page 0.
    EXPECT_EQ(kullanici.MetinOku("Main", "RundownListPage"), "0");
}

// Defaults are saved, every key is then changed by hand, and a new record
// must read each hand value, and write it back unchanged.
TEST_F(AyarStudioTest, ElleDegistirilenDosyaGidisDonus)
{
    // Puts the full set of keys into the files first, so the changes below edit existing entries
    // as a person would.
    ASSERT_TRUE(a->AyarlariKaydet());

    // One key with the text put into the file and a test of the field that must result from it.
    // The same text is compared again after the save.
    struct Deger {
        QString dosya, bolum, ad, deger;
        std::function<bool(const TAyar &)> dogru;
    };
    // The values lie within the limits applied on reading, since a clamped one would not come back
    // as written. Colours show the sign rule both ways: -65536 is 0xFFFF0000, and 16777215 keeps a
    // zero alpha. The list rows belong together: HideCharsCount and ListCount of 2 are what make
    // the numbered entries count. The iNews password is not here because its stored text differs
    // from the one typed in.
    const std::vector<Deger> degerler = {
        {Studio, "Editor", "Logging", "1", [](const TAyar &b) { return bool(b.LogAktif); }},
        {Studio, "Editor", "RememberLayout", "1", [](const TAyar &b) { return b.EkranYerlesimHatirla; }},
        {Studio, "Editor", "DefaultFont", "Arial, Helvetica",
         [](const TAyar &b) { return b.AktifProfil.Editor_DefaultFont == "Arial, Helvetica"; }},
        {Studio, "Editor", "DefaultFontBold", "1", [](const TAyar &b) { return b.AktifProfil.Editor_DefaultFontBold; }},
        {Studio, "Editor", "DefaultFontSize", "222",
         [](const TAyar &b) { return b.AktifProfil.Editor_DefaultFontSize == 222; }},
        {Studio, "Editor", "DefaultFontAlign", "Center",
         [](const TAyar &b) { return b.AktifProfil.Editor_DefaultFontAlign == "Center"; }},
        {Studio, "Editor", "ParagraphGap", "0.5", [](const TAyar &b) { return b.Editor_ParaBosluk == "0.5"; }},
        {Studio, "Editor", "DefaultMargin", "120", [](const TAyar &b) { return b.Editor_DefaultMarjin == 120; }},
        {Studio, "Editor", "MarginEnabled", "1", [](const TAyar &b) { return b.Editor_MarjinAktif; }},
        {Studio, "Editor", "RtlOption", "1", [](const TAyar &b) { return b.Editor_RtlOpsiyon; }},
        {Studio, "Editor", "RtlActive", "1", [](const TAyar &b) { return b.Editor_RtlAktif; }},
        {Studio, "Editor", "WordBreak", "1", [](const TAyar &b) { return b.Editor_KelimeBol; }},
        {Studio, "Editor", "HeaderScale", "-30", [](const TAyar &b) { return b.Editor_BaslikOran == -30; }},
        {Studio, "Editor", "HeaderGap", "3", [](const TAyar &b) { return b.Editor_BasBosluk == 3; }},
        {Studio, "Editor", "HeaderColorAuto", "0", [](const TAyar &b) { return !b.Editor_BaslikRenkOto; }},
        {Studio, "Editor", "HeaderColor", "-65536", [](const TAyar &b) { return b.Editor_BaslikRenk == 0xFFFF0000u; }},
        {Studio, "Editor", "HeaderColor2", "-16711936",
         [](const TAyar &b) { return b.Editor_BaslikRenk2 == 0xFF00FF00u; }},
        {Studio, "Editor", "FollowPrompterContinuous", "1", [](const TAyar &b) { return b.Editor_TakipSurekli; }},
        {Studio, "Editor", "BookmarkWithPara", "1", [](const TAyar &b) { return b.Editor_BookmarkParagrafli; }},
        {Studio, "Editor", "ReadingMarker", "1", [](const TAyar &b) { return b.Screen_Isaretci; }},
        {Studio, "Editor", "PreviewFlip", "1", [](const TAyar &b) { return b.Screen_Flip; }},
        {Studio, "Editor", "AutoLoadLastScript", "0", [](const TAyar &b) { return !b.SonBelgeKaydet; }},
        {Studio, "Editor", "AutoLoadLastScriptFile", "/a/b c.pravio",
         [](const TAyar &b) { return b.SonBelgeDosya == "/a/b c.pravio"; }},
        {Studio, "Engine", "RemoteController", "1", [](const TAyar &b) { return b.Engine_UzakKumanda; }},
        {Studio, "Engine", "Local", "0", [](const TAyar &b) { return !b.Engine_Lokal; }},
        {Studio, "Engine", "LocalPort", "7000", [](const TAyar &b) { return b.Engine_LokalPort == 7000; }},
        {Studio, "Engine", "RemoteAddress", "10.0.0.5",
         [](const TAyar &b) { return b.Engine_UzakAdres == "10.0.0.5"; }},
        {Studio, "Engine", "RemotePort", "7001", [](const TAyar &b) { return b.Engine_UzakPort == 7001; }},
        {Studio, "Mos", "PortLower", "11540", [](const TAyar &b) { return b.Mos_PortLower == 11540; }},
        {Studio, "Mos", "PortUpper", "11541", [](const TAyar &b) { return b.Mos_PortUpper == 11541; }},
        {Studio, "Mos", "NcsAddress", "ncs.local", [](const TAyar &b) { return b.Mos_NcsAdres == "ncs.local"; }},
        {Studio, "Mos", "NcsID", "NCS1", [](const TAyar &b) { return b.Mos_NcsID == "NCS1"; }},
        {Studio, "Mos", "MosID", "Prompter2", [](const TAyar &b) { return b.Mos_MosID == "Prompter2"; }},
        {Studio, "Mos", "Logging", "1", [](const TAyar &b) { return b.Mos_Logging; }},
        {Studio, "Mos", "HideCharsCount", "2",
         [](const TAyar &b) { return b.Mos_ParGizleMetinAdet == 2 && b.Mos_ParGizleMetinDizi.size() == 2; }},
        {Studio, "Mos", "HideCharsText1", "((\t))",
         [](const TAyar &b) { return b.Mos_ParGizleMetinDizi.value(0) == qMakePair(QString("(("), QString("))")); }},
        {Studio, "Mos", "HideCharsText2", "<\t>",
         [](const TAyar &b) { return b.Mos_ParGizleMetinDizi.value(1) == qMakePair(QString("<"), QString(">")); }},
        {Studio, "Mos", "HideChars", "1", [](const TAyar &b) { return b.Mos_ParGizle; }},
        {Studio, "Mos", "HeaderWithPageNumber", "0", [](const TAyar &b) { return !b.Mos_BasliktaSayfaGoster; }},
        {Studio, "Mos", "HeaderWithPageID", "0", [](const TAyar &b) { return !b.Mos_BaslikNodaSayfaGoster; }},
        {Studio, "Mos", "AdditionalTexts", "1", [](const TAyar &b) { return b.Mos_EkMetinler; }},
        {Studio, "Mos", "ShowPresenterName", "0", [](const TAyar &b) { return !b.Mos_HaberciGoster; }},
        {Studio, "Mos", "ListCount", "2", [](const TAyar &b) { return b.Mos_Liste.size() == 2; }},
        {Studio, "Mos_1", "NCS", "A", [](const TAyar &b) { return b.Mos_Liste.value(0).NCS == "A"; }},
        {Studio, "Mos_1", "Address", "a.local", [](const TAyar &b) { return b.Mos_Liste.value(0).Adres == "a.local"; }},
        {Studio, "Mos_2", "NCS", "B", [](const TAyar &b) { return b.Mos_Liste.value(1).NCS == "B"; }},
        {Studio, "Mos_2", "Address", "b.local", [](const TAyar &b) { return b.Mos_Liste.value(1).Adres == "b.local"; }},
        {Studio, "Mos", "AutoSelectAutoUpdate", "1", [](const TAyar &b) { return b.Mos_OtoGuncelOtoSec; }},
        {Studio, "Mos", "KeepRundowns", "0", [](const TAyar &b) { return !b.Mos_AkislariTut; }},
        {Studio, "Mos", "AutoLoadRundowns", "0", [](const TAyar &b) { return !b.Mos_AkislariBastaYukle; }},
        {Studio, "Mos", "CommentBrackets", "1", [](const TAyar &b) { return b.Mos_YorumAyiraclar; }},
        {Studio, "Mos", "CommentBracketA", "{", [](const TAyar &b) { return b.Mos_YorumAyiracA == "{"; }},
        {Studio, "Mos", "CommentBracketB", "}", [](const TAyar &b) { return b.Mos_YorumAyiracB == "}"; }},
        {Studio, "Mos", "CommentBracketColorA", "-16776961",
         [](const TAyar &b) { return b.Mos_YorumAyiracRenkA == 0xFF0000FFu; }},
        {Studio, "Mos", "CommentBracketColorB", "16777215",
         [](const TAyar &b) { return b.Mos_YorumAyiracRenkB == 0x00FFFFFFu; }},
        {Studio, "INews", "Logging", "1", [](const TAyar &b) { return b.INews_Logging; }},
        {Studio, "INews", "CCHide", "1", [](const TAyar &b) { return b.INews_CCGizle; }},
        {Studio, "INews", "CCColored", "0", [](const TAyar &b) { return !b.INews_CCRenkli; }},
        {Studio, "Hotkeys", "Active", "1", [](const TAyar &b) { return b.Kisayol_Aktif; }},
        {Studio, "Hotkeys", "PlayStop", "112", [](const TAyar &b) { return b.Kisayol_BaslatDurdur == 112; }},
        {Studio, "Hotkeys", "SpeedUp", "113", [](const TAyar &b) { return b.Kisayol_HizYukari == 113; }},
        {Studio, "Hotkeys", "SpeedDown", "114", [](const TAyar &b) { return b.Kisayol_HizAsagi == 114; }},
        {Studio, "Hotkeys", "BlankScreen", "115", [](const TAyar &b) { return b.Kisayol_BosEkran == 115; }},
        {Studio, "Hotkeys", "FtpUpdate", "121", [](const TAyar &b) { return b.Kisayol_FtpGuncelle == 121; }},
        {Studio, "Hotkeys", "JumpToCursor", "122", [](const TAyar &b) { return b.Kisayol_ImleceGit == 122; }},
        {Studio, "INews", "Address", "inews.local", [](const TAyar &b) { return b.INews.Adres == "inews.local"; }},
        {Studio, "INews", "Port", "990", [](const TAyar &b) { return b.INews.Port == 990; }},
        {Studio, "INews", "User", "operator", [](const TAyar &b) { return b.INews.Kullanici == "operator"; }},
        {Studio, "INews", "FtpSecure", "1", [](const TAyar &b) { return b.INews.FtpSecure; }},
        {Studio, "INews", "FtpPassive", "0", [](const TAyar &b) { return !b.INews.FtpPassive; }},
        {Studio, "INews", "FtpBinary", "0", [](const TAyar &b) { return !b.INews.FtpBinary; }},
        {Studio, "INews", "RundownList", "SHOW.A;SHOW.B",
         [](const TAyar &b) { return b.INews.RundownListe == "SHOW.A;SHOW.B"; }},
        {Studio, "INews", "InitialDir", "SHOW", [](const TAyar &b) { return b.INews.AnaDizin == "SHOW"; }},
        {Studio, "INews", "FindFilter", "*.RUN", [](const TAyar &b) { return b.INews.TumAra == "*.RUN"; }},
        {Kullanici, "Main", "Version", "3.9.1", [](const TAyar &b) { return !b.IlkKullanim; }},
        {Kullanici, "Main", "LastOpened", "yesterday", [](const TAyar &b) { return b.Main_LastOpened == "yesterday"; }},
        {Kullanici, "Preview", "PreviewSource", "2", [](const TAyar &b) { return b.Onizle_Kaynak == 2; }},
        {Kullanici, "Preview", "PreviewFlip", "1", [](const TAyar &b) { return b.Onizle_Flip; }},
        {Kullanici, "Preview", "PreviewMirror", "1", [](const TAyar &b) { return b.Onizle_Mirror; }},
        {Kullanici, "Preview", "Fps", "25", [](const TAyar &b) { return b.Onizle_Fps == 25; }},
        {Kullanici, "Preview", "DpiScale", "150", [](const TAyar &b) { return b.Onizle_Olcek == 150; }},
        {Kullanici, "Preview", "Enabled", "0", [](const TAyar &b) { return !b.Onizle_Aktif; }},
        {Kullanici, "Spot", "TimerText", "Kalan: %s", [](const TAyar &b) { return b.Spot_TimerText == "Kalan: %s"; }},
        {Kullanici, "Spot", "Text1", "Bir, iki", [](const TAyar &b) { return b.Spot_Text[1] == "Bir, iki"; }},
        {Kullanici, "Spot", "Text10", "On", [](const TAyar &b) { return b.Spot_Text[10] == "On"; }},
        {Kullanici, "Layout", "Speed", "0", [](const TAyar &b) { return !b.Yer_Hiz; }},
        {Kullanici, "Layout", "Prompter", "0", [](const TAyar &b) { return !b.Yer_Prompter; }},
        {Kullanici, "Layout", "Story", "0", [](const TAyar &b) { return !b.Yer_Story; }},
        {Kullanici, "Layout", "Control", "0", [](const TAyar &b) { return !b.Yer_Kumanda; }},
        {Kullanici, "Layout", "Message", "0", [](const TAyar &b) { return !b.Yer_Mesaj; }},
        {Kullanici, "Layout", "Engine", "0", [](const TAyar &b) { return !b.Yer_Engine; }},
        {Kullanici, "Layout", "CC", "0", [](const TAyar &b) { return !b.Yer_CC; }},
        {Kullanici, "Layout", "Rundown", "0", [](const TAyar &b) { return !b.Yer_Rundown; }},
        {Kullanici, "Layout", "RunMos", "0", [](const TAyar &b) { return !b.Yer_RunMos; }},
        {Kullanici, "Layout", "RunFtp", "0", [](const TAyar &b) { return !b.Yer_RunFtp; }},
    };
    for (const QString &dosya : {Studio, Kullanici}) {
        // Changes gather in this object and reach the disk with the one Kaydet after the loop, so
        // each file is written once.
        TIniDosya ini(Yol(dosya));
        for (const auto &d : degerler)
            if (d.dosya == dosya)
                ini.MetinYaz(d.bolum, d.ad, d.deger);
        ASSERT_TRUE(ini.Kaydet());
    }

    // A new record, so a value that passes can only have come from the files.
    auto b = Yeni();
    b->AyarlariGetir();
    for (const auto &d : degerler)
        EXPECT_TRUE(d.dogru(*b)) << d.bolum.toStdString() << "/" << d.ad.toStdString() << "=" << d.deger.toStdString();
    // The base profile is the font this file gives: no name, no flags.
    EXPECT_EQ(b->AnaProfilKayit, b->AktifProfil);
    EXPECT_TRUE(b->AnaProfilKayit.Baslik.isEmpty());
    // The same key in a profile section would set this flag; in the Studio file it is the base
    // value, which needs none.
    EXPECT_FALSE(b->AnaProfilKayit.Editor_DefaultFont_Set);

    // Nothing was changed since the load, so any difference found below comes from reading or
    // writing.
    ASSERT_TRUE(b->AyarlariKaydet());
    const TIniDosya studio(Yol(Studio)), kullanici(Yol(Kullanici));
    for (const auto &d : degerler) {
        // The comparison is on text, so a number must return in the same notation, such as -65536
        // for a colour.
        const TIniDosya &ini = d.dosya == Studio ? studio : kullanici;
        EXPECT_EQ(ini.MetinOku(d.bolum, d.ad), d.deger) << d.bolum.toStdString() << "/" << d.ad.toStdString();
    }
}

TEST_F(AyarStudioTest, OkurkenSinirlar)
{
    struct Durum {
        const char *ad;
        QString metin;
        std::function<void(const TAyar &)> kontrol;
    };
    // Sizes and gaps are clamped to their range, and text that is no number gives the default, 80
    // for the margin. A port of 0 or less falls back to its default, while one above 65535 becomes
    // 65535. Hotkeys are cut to a byte instead: 372 - 256 is 116, and -1 becomes 255.
    const std::vector<Durum> durumlar = {
        {"font size below 10", "[Editor]\nDefaultFontSize=5",
         [](const TAyar &b) { EXPECT_EQ(b.AktifProfil.Editor_DefaultFontSize, 10); }},
        {"font size above 500", "[Editor]\nDefaultFontSize=900",
         [](const TAyar &b) { EXPECT_EQ(b.AktifProfil.Editor_DefaultFontSize, 500); }},
        {"margin above 500", "[Editor]\nDefaultMargin=501",
         [](const TAyar &b) { EXPECT_EQ(b.Editor_DefaultMarjin, 500); }},
        {"margin not a number", "[Editor]\nDefaultMargin=abc",
         [](const TAyar &b) { EXPECT_EQ(b.Editor_DefaultMarjin, 80); }},
        {"header gap above 4", "[Editor]\nHeaderGap=9", [](const TAyar &b) { EXPECT_EQ(b.Editor_BasBosluk, 4); }},
        {"header gap negative", "[Editor]\nHeaderGap=-1", [](const TAyar &b) { EXPECT_EQ(b.Editor_BasBosluk, 0); }},
        {"header gap 260 is not its low byte", "[Editor]\nHeaderGap=260",
         [](const TAyar &b) { EXPECT_EQ(b.Editor_BasBosluk, 4); }},
        {"RtlActive without RtlOption", "[Editor]\nRtlActive=1\nRtlOption=0",
         [](const TAyar &b) { EXPECT_FALSE(b.Editor_RtlAktif); }},
        {"Boolean is any non-zero integer", "[Editor]\nWordBreak=-7",
         [](const TAyar &b) { EXPECT_TRUE(b.Editor_KelimeBol); }},
        {"HideChars with count 0", "[Mos]\nHideChars=1\nHideCharsCount=0",
         [](const TAyar &b) { EXPECT_FALSE(b.Mos_ParGizle); }},
        {"HideCharsCount 250", "[Mos]\nHideChars=1\nHideCharsCount=250",
         [](const TAyar &b) {
             // The list gets its length from the clamped count, though the file holds no
             // HideCharsText keys at all. HideChars stays on because the count is not 0.
             EXPECT_EQ(b.Mos_ParGizleMetinAdet, 100);
             EXPECT_EQ(b.Mos_ParGizleMetinDizi.size(), 100);
             EXPECT_TRUE(b.Mos_ParGizle);
         }},
        {"ListCount 500", "[Mos]\nListCount=500", [](const TAyar &b) { EXPECT_EQ(b.Mos_Liste.size(), 100); }},
        {"ListCount negative", "[Mos]\nListCount=-3", [](const TAyar &b) { EXPECT_TRUE(b.Mos_Liste.isEmpty()); }},
        {"PortLower 0", "[Mos]\nPortLower=0", [](const TAyar &b) { EXPECT_EQ(b.Mos_PortLower, 10540); }},
        {"PortLower -5", "[Mos]\nPortLower=-5", [](const TAyar &b) { EXPECT_EQ(b.Mos_PortLower, 10540); }},
        {"PortLower 70000 is no port", "[Mos]\nPortLower=70000",
         [](const TAyar &b) { EXPECT_EQ(b.Mos_PortLower, 65535); }},
        {"PortUpper 0", "[Mos]\nPortUpper=0", [](const TAyar &b) { EXPECT_EQ(b.Mos_PortUpper, 10541); }},
        {"LocalPort 70000", "[Engine]\nLocalPort=70000", [](const TAyar &b) { EXPECT_EQ(b.Engine_LokalPort, 65535); }},
        {"LocalPort 0", "[Engine]\nLocalPort=0", [](const TAyar &b) { EXPECT_EQ(b.Engine_LokalPort, 6710); }},
        {"LocalPort -7", "[Engine]\nLocalPort=-7", [](const TAyar &b) { EXPECT_EQ(b.Engine_LokalPort, 6710); }},
        {"RemotePort 0", "[Engine]\nRemotePort=0", [](const TAyar &b) { EXPECT_EQ(b.Engine_UzakPort, 6710); }},
        {"RemotePort -1", "[Engine]\nRemotePort=-1", [](const TAyar &b) { EXPECT_EQ(b.Engine_UzakPort, 6710); }},
        {"iNews port 100000", "[INews]\nPort=100000", [](const TAyar &b) { EXPECT_EQ(b.INews.Port, 65535); }},
        {"PlayStop 372 keeps the low byte", "[Hotkeys]\nPlayStop=372",
         [](const TAyar &b) { EXPECT_EQ(b.Kisayol_BaslatDurdur, 116); }},
        {"JumpToCursor -1 keeps the low byte", "[Hotkeys]\nJumpToCursor=-1",
         [](const TAyar &b) { EXPECT_EQ(b.Kisayol_ImleceGit, 255); }},
        {"section and key names without case", "[editor]\ndefaultmargin=99",
         [](const TAyar &b) { EXPECT_EQ(b.Editor_DefaultMarjin, 99); }},
    };
    for (const auto &d : durumlar) {
        // The checks sit in lambdas shared by one loop, so the trace is what names the failing
        // row.
        SCOPED_TRACE(d.ad);
        d.kontrol(*StudioOku(d.metin));
    }
}

TEST_F(AyarStudioTest, KullaniciDosyasiSinirlarVeSayfa)
{
    struct Durum {
        const char *ad;
        QString metin;
        int sayfaSayisi;
        int beklenenAktif;   // -1: no page is selected
        int fps;
    };
    // The page is clamped to the pages there are: 7 of two gives index 1 and -4 gives 0. The frame
    // rate is held to 15..60, so 5 becomes 15 and 100 becomes 60; the last row has no Fps key and
    // shows the default 50.
    const std::vector<Durum> durumlar = {
        {"page 7 of two", "[Main]\nRundownListPage=7\n[Preview]\nFps=5", 2, 1, 15},
        {"page 1 of three", "[Main]\nRundownListPage=1\n[Preview]\nFps=100", 3, 1, 60},
        {"negative page", "[Main]\nRundownListPage=-4\n[Preview]\nFps=30", 2, 0, 30},
        {"no pages at all", "[Main]\nRundownListPage=5", 0, -1, 50},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Yaz(Kullanici, d.metin);
        SahteSayfalar sayfalar;
        sayfalar.sayi = d.sayfaSayisi;
        auto b = Yeni();
        b->AyarlariGetir_Kullanici(&sayfalar);
        EXPECT_EQ(sayfalar.aktif, d.beklenenAktif);
        // With no pages the control must not be called at all, not even with index 0.
        EXPECT_EQ(sayfalar.cagri, d.beklenenAktif < 0 ? 0 : 1);
        EXPECT_EQ(b->Onizle_Fps, d.fps);
        // None of the rows stores a version, which counts as a first use.
        EXPECT_TRUE(b->IlkKullanim);
    }

    // Without a tab control the user file still loads.
    Yaz(Kullanici, "[Main]\nVersion=3.9.1\nRundownListPage=3\n[Spot]\nText3=uc");
    // The stored page 3 has nowhere to go and is passed over; the other keys are read as usual.
    a->AyarlariGetir_Kullanici(nullptr);
    EXPECT_FALSE(a->IlkKullanim);
    EXPECT_EQ(a->Spot_Text[3], "uc");

    // Written: the active page, 0 when none is active or there is no control.
    const std::vector<std::pair<int, QString>> yazilan = {{2, "2"}, {-1, "0"}};
    for (const auto &[aktif, beklenen] : yazilan) {
        SahteSayfalar sayfalar;
        sayfalar.sayi = 3;
        sayfalar.aktif = aktif;
        // A separate file check for each state, since a save with another control has to replace
        // the page number left by the previous one.
        ASSERT_TRUE(a->AyarlariKaydet_Kullanici(&sayfalar));
        EXPECT_EQ(TIniDosya(Yol(Kullanici)).MetinOku("Main", "RundownListPage"), beklenen);
    }
    ASSERT_TRUE(a->AyarlariKaydet_Kullanici(nullptr));
    EXPECT_EQ(TIniDosya(Yol(Kullanici)).MetinOku("Main", "RundownListPage"), "0");
}

TEST_F(AyarStudioTest, SinirlananDegerGeriYazilir)
{
    // The limits change the record at reading time, so the save writes the corrected values over
    // the old ones: 900 becomes 500, -5 the default port, and 372 the key code 116.
    auto b = StudioOku("[Editor]\nDefaultFontSize=900\n[Mos]\nPortLower=-5\n[Hotkeys]\nPlayStop=372");
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    const TIniDosya ini(Yol(Studio));
    EXPECT_EQ(ini.MetinOku("Editor", "DefaultFontSize"), "500");
    EXPECT_EQ(ini.MetinOku("Mos", "PortLower"), "10540");
    EXPECT_EQ(ini.MetinOku("Hotkeys", "PlayStop"), "116");
}

TEST_F(AyarStudioTest, GizliMetinCiftleri)
{
    struct Durum {
        QString deger, bas, son;
    };
    // The text is split at its tabs: the first part is the start, the second the end, and further
    // parts are dropped, so "a, tab, b, tab, c" gives a and b. Without a tab the end is empty.
    // Spaces next to the inner tab belong to the parts and stay.
    const std::vector<Durum> durumlar = {
        {"a", "a", ""},       {"a\tb\tc", "a", "b"}, {"(( \t ))", "(( ", " ))"},
        {"\tson", "son", ""},   // white space (a leading tab too) is trimmed first
        {"", "", ""},
    };
    // The rows become HideCharsText1 to HideCharsText5, with two spaces around each value to show
    // that the outer white space goes.
    QString metin = QStringLiteral("[Mos]\nHideCharsCount=%1\n").arg(durumlar.size());
    for (size_t i = 0; i < durumlar.size(); ++i)
        metin += QStringLiteral("HideCharsText%1=  %2  \n").arg(i + 1).arg(durumlar[i].deger);
    auto b = StudioOku(metin);
    ASSERT_EQ(b->Mos_ParGizleMetinDizi.size(), qsizetype(durumlar.size()));
    for (size_t i = 0; i < durumlar.size(); ++i) {
        EXPECT_EQ(b->Mos_ParGizleMetinDizi[i].first, durumlar[i].bas) << i;
        EXPECT_EQ(b->Mos_ParGizleMetinDizi[i].second, durumlar[i].son) << i;
    }

    // Written as start + one tab + end; keys beyond a smaller count stay unread.
    b->Mos_ParGizleMetinAdet = 2;
    // The count and the list are separate fields, and both are changed so that they agree when
    // saved.
    b->Mos_ParGizleMetinDizi.resize(2);
    // The list starts at 0 and the keys at 1, so this pair is written as HideCharsText2.
    b->Mos_ParGizleMetinDizi[1] = {"<", ">"};
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    const TIniDosya ini(Yol(Studio));
    EXPECT_EQ(ini.MetinOku("Mos", "HideCharsCount"), "2");
    EXPECT_EQ(ini.MetinOku("Mos", "HideCharsText1"), "a");   // the trailing tab is trimmed like any white space
    EXPECT_EQ(ini.MetinOku("Mos", "HideCharsText2"), "<\t>");
    // The save does not delete entries above the new count; the stored count of 2 keeps them from
    // being read.
    EXPECT_TRUE(ini.AnahtarVar("Mos", "HideCharsText5"));
    auto c = Yeni();
    c->AyarlariGetir_Studio();
    EXPECT_EQ(c->Mos_ParGizleMetinDizi.size(), 2);
    EXPECT_EQ(c->Mos_ParGizleMetinDizi[1], qMakePair(QString("<"), QString(">")));
}

TEST_F(AyarStudioTest, HaberOdasiListesiKisalirEskiBolumlerKalir)
{
    auto b = StudioOku("[Mos]\nListCount=3\n[Mos_1]\nNCS=A\nAddress=a\n[Mos_2]\nNCS=B\nAddress=b\n"
                       "[Mos_3]\nNCS=C\nAddress=c\n[Baska]\nanahtar=deger\n[Editor]\nBilinmeyen=x\n");
    // Sections are numbered from 1, so the entry at index 2 comes from Mos_3.
    ASSERT_EQ(b->Mos_Liste.size(), 3);
    EXPECT_EQ(b->Mos_Liste[2].NCS, "C");
    // Shortens the list in the record alone; its former sections are still in the file when the
    // save runs.
    b->Mos_Liste.resize(1);
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    const TIniDosya ini(Yol(Studio));
    EXPECT_EQ(ini.MetinOku("Mos", "ListCount"), "1");
    EXPECT_EQ(ini.MetinOku("Mos_1", "NCS"), "A");
    // Left over on purpose in the expectation: ListCount decides how many sections are read, so
    // the old ones do no harm.
    EXPECT_EQ(ini.MetinOku("Mos_2", "NCS"), "B");
    EXPECT_EQ(ini.MetinOku("Mos_3", "Address"), "c");
    // Keys the save does not write are left alone.
    EXPECT_EQ(ini.MetinOku("Baska", "anahtar"), "deger");
    EXPECT_EQ(ini.MetinOku("Editor", "Bilinmeyen"), "x");
    // Writes the saved text back unchanged and reads it, which shows that the leftover sections do
    // not return to the list.
    EXPECT_EQ(StudioOku(Ham(Studio))->Mos_Liste.size(), 1);
}

TEST_F(AyarStudioTest, ParolaDosyadaAcikDurmaz)
{
    // An older file with the password in clear: read as it is, and the file
    // holds only the protected form right after.
    auto b = StudioOku("[INews]\nUser=op\nPass=EskiParola!\n");
    // A value without the enc1: mark is taken as the password itself.
    EXPECT_EQ(b->INews.Parola, "EskiParola!");
    // No save was asked for: the load itself replaced the clear text in the file.
    EXPECT_FALSE(Ham(Studio).contains("EskiParola!"));
    EXPECT_TRUE(TIniDosya(Yol(Studio)).MetinOku("INews", "Pass").startsWith("enc1:"));
    // A second record reads the protected form back with the same key file, so the change made by
    // the load loses nothing.
    EXPECT_EQ(StudioOku(Ham(Studio))->INews.Parola, "EskiParola!");

    b->INews.Parola = "YeniParola?";
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    EXPECT_FALSE(Ham(Studio).contains("YeniParola?"));
    EXPECT_EQ(StudioOku(Ham(Studio))->INews.Parola, "YeniParola?");

    // An empty password stays an empty key.
    b->INews.Parola.clear();
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    // The default yok would show up if the key were missing, so an empty result means that it is
    // there with no value.
    EXPECT_EQ(TIniDosya(Yol(Studio)).MetinOku("INews", "Pass", "yok"), "");

    // A value protected under another user's key reads as no password.
    b->INews.Parola = "Baskasinin";
    ASSERT_TRUE(b->AyarlariKaydet_Studio());
    QFile anahtar(TSifreKasa::AnahtarDosya());
    ASSERT_TRUE(anahtar.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the key by another one of the length written here, so the value stored before can
    // no longer be opened.
    anahtar.write(QByteArray(32, '\x5a'));
    // Closed before the next record loads, so the new key is on disk and not in the buffer of this
    // object.
    anahtar.close();
    auto c = Yeni();
    c->AyarlariGetir_Studio();
    EXPECT_EQ(c->INews.Parola, "");
    // A password that cannot be opened does not stop the load: the other fields of the section
    // arrive.
    EXPECT_EQ(c->INews.Kullanici, "op");
}

// Kept from creating or reading the password store's key: the folder is a file, or the key is cut short.
void AnahtarBoz(bool dizinDosya)
{
    const QString dizin = TSifreKasa::AnahtarDizin();
    if (dizinDosya) {
        // The folder has to go first, as a file cannot be created under a name that a folder
        // holds.
        QDir(dizin).removeRecursively();
        // Drops the trailing slash, so the file takes the folder's own name and the folder cannot
        // be made again.
        QFile f(dizin.chopped(1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        return;
    }
    QFile f(TSifreKasa::AnahtarDosya());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Five bytes are too few for a key. The file object closes on leaving the function, which puts
    // them on disk.
    f.write("short");
}

TEST_F(AyarStudioTest, APasswordThatCannotBeProtectedLeavesTheSavedOneAndSaysSo)
{
    for (const bool dizinDosya : {true, false}) {
        SCOPED_TRACE(dizinDosya ? "key folder is a file" : "key file cut short");
        // Undoes the previous round: the first way leaves a file in place of the folder, the
        // second a folder with a short key. Whichever does not apply has nothing to remove.
        QFile::remove(TSifreKasa::AnahtarDizin().chopped(1));
        QDir(TSifreKasa::AnahtarDizin()).removeRecursively();
        // Loading the clear password stores it in protected form under a new key. That text is
        // what must survive the failed save.
        auto b = StudioOku("[INews]\nUser=op\nPass=Eski\n");
        const QString saklanan = TIniDosya(Yol(Studio)).MetinOku("INews", "Pass");
        ASSERT_TRUE(saklanan.startsWith("enc1:"));
        // Broken after the old password is stored; breaking it earlier would leave no protected
        // value to keep.
        AnahtarBoz(dizinDosya);

        b->INews.Parola = "Yeni";
        b->INews.Kullanici = "op2";
        SahteSayfalar sayfalar;
        sayfalar.sayi = 2;
        sayfalar.aktif = 1;
        QString hata;
        // The save goes on past the password: it returns false and gives the reason, but the rest
        // of this file and the user file are written, as the checks below show.
        EXPECT_FALSE(b->AyarlariKaydet(&sayfalar, &hata));
        EXPECT_TRUE(hata.contains("The iNews password was not saved")) << hata.toStdString();
        EXPECT_TRUE(hata.contains(TSifreKasa::AnahtarDosya())) << hata.toStdString();
        const TIniDosya ini(Yol(Studio));
        // Compared as stored text, since the key can no longer open it.
        EXPECT_EQ(ini.MetinOku("INews", "Pass"), saklanan);
        EXPECT_EQ(ini.MetinOku("INews", "User"), "op2") << "the rest of the file is saved";
        EXPECT_EQ(TIniDosya(Yol(Kullanici)).MetinOku("Main", "RundownListPage"), "1") << "and the user file";
        EXPECT_EQ(b->INews.Parola, "Yeni") << "this run goes on with the password entered";
        // The new password must not reach the file in clear as a way out when it cannot be
        // protected.
        EXPECT_FALSE(Ham(Studio).contains("Yeni"));
    }

    // A saved password this user's key cannot open is not emptied by a save,
    // until another one is entered.
    QFile::remove(TSifreKasa::AnahtarDizin().chopped(1));
    QDir(TSifreKasa::AnahtarDizin()).removeRecursively();
    // Called for its effect on the file: the load puts the protected form in place and creates a
    // key, and the record itself is not needed.
    StudioOku("[INews]\nPass=Baskasinin\n");
    const QString saklanan = TIniDosya(Yol(Studio)).MetinOku("INews", "Pass");
    QFile anahtar(TSifreKasa::AnahtarDosya());
    ASSERT_TRUE(anahtar.open(QIODevice::WriteOnly | QIODevice::Truncate));
    anahtar.write(QByteArray(32, '\x5a'));
    anahtar.close();
    auto c = Yeni();
    c->AyarlariGetir_Studio();
    ASSERT_EQ(c->INews.Parola, "");
    // The password is empty because it could not be opened, not because someone cleared it. The
    // save counts as successful and leaves the stored text as it was.
    ASSERT_TRUE(c->AyarlariKaydet_Studio());
    EXPECT_EQ(TIniDosya(Yol(Studio)).MetinOku("INews", "Pass"), saklanan);
    // A password entered now replaces the stored one and is protected with the present key, so the
    // next record can read it.
    c->INews.Parola = "Benim";
    ASSERT_TRUE(c->AyarlariKaydet_Studio());
    auto d = Yeni();
    d->AyarlariGetir_Studio();
    EXPECT_EQ(d->INews.Parola, "Benim");
    // This record did read the password, so emptying it is a choice and the save stores it. The
    // same empty field in c kept the old value.
    d->INews.Parola.clear();
    ASSERT_TRUE(d->AyarlariKaydet_Studio());
    EXPECT_EQ(TIniDosya(Yol(Studio)).MetinOku("INews", "Pass", "yok"), "");
}

TEST_F(AyarStudioTest, KaydedilemeyenKlasorHataVerir)
{
    // A plain file takes the place of a parent folder, so the working folder cannot be created and
    // neither file can be saved.
    QFile engel(ev->yol("engel"));
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    a->DizinCalisma = ev->yol("engel/Pravio Studio/");
    // Init has to run again, because the file paths were built from the former folder in SetUp.
    a->Init();
    QString hata;
    EXPECT_FALSE(a->AyarlariKaydet(nullptr, &hata));
    EXPECT_FALSE(hata.isEmpty());
}

// Damaged or locked-down files: the record gets the defaults and the log a
// line; a save into a read-only file fails with a reason and leaves it whole.
TEST_F(AyarStudioTest, BozukVeSaltOkunurDosyalar)
{
    QStringList bildirilen;
    // The hook keeps a reference to the local list, so it must be taken off before this test ends.
    TIniDosya::GunlukKancasiAta([&](const QString &m) { bildirilen << m; });
    struct Durum {
        const char *ad;
        std::function<void()> hazirla;
    };
    const std::vector<Durum> durumlar = {
        {"binary",
         [&] {
             QFile f(Yol(Studio));
             f.open(QIODevice::WriteOnly);
             // The length is given because the text holds a zero byte, at which a plain C string
             // would end: 13 characters and two control bytes make 15.
             f.write(QByteArray("[Mos]\nMosID=X\0\1", 15));
         }},
        {"folder", [&] { QDir().mkpath(Yol(Studio)); }},
    };
    for (const Durum &d : durumlar) {
        // The previous case may have left a file or a folder under this name, and each of the two
        // calls removes one kind.
        QFile::remove(Yol(Studio));
        QDir(Yol(Studio)).removeRecursively();
        d.hazirla();
        bildirilen.clear();
        auto b = Yeni();
        b->AyarlariGetir_Studio();
        EXPECT_EQ(b->Mos_MosID, "Pravio") << d.ad;
        EXPECT_EQ(b->Engine_LokalPort, 6710) << d.ad;
        // One load must give one line, so an unreadable file does not fill the log.
        EXPECT_EQ(bildirilen.size(), 1) << d.ad;
    }
    // A folder still standing under this name would keep Yaz from opening the file below.
    QDir(Yol(Studio)).removeRecursively();
    TIniDosya::GunlukKancasiAta(nullptr);

    Yaz(Studio, "[Mos]\nMosID=Kept\n");
    // The write permission is taken away after the text is in place, so the record can read the
    // file but not change it.
    QFile::setPermissions(Yol(Studio), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    auto b = Yeni();
    b->AyarlariGetir_Studio();
    EXPECT_EQ(b->Mos_MosID, "Kept");
    b->Mos_MosID = "Changed";
    QString hata;
    EXPECT_FALSE(b->AyarlariKaydet_Studio(&hata));
    EXPECT_TRUE(hata.contains("not writable")) << hata.toStdString();
    // Compared with the raw text, so even a partly written or emptied file would be noticed.
    EXPECT_EQ(Ham(Studio), "[Mos]\nMosID=Kept\n");
}

// A file the Studio could not read is moved aside, not replaced by the next
// save with defaults; the operator gets one notice per file.
TEST_F(AyarStudioTest, OkunamayanDosyaKenaraAlinirUzerineYazilmaz)
{
    // 16 characters and the zero byte that makes the file unreadable; the length is given so that
    // this last byte is kept.
    const QByteArray bozuk("[Mos]\nMosID=Own\n\0", 17);
    for (const QString dosya :
         {QString("PV Global Settings.ini"), Studio, Kullanici, QString("PV Profiles.ini"), Yerlesim}) {
        SCOPED_TRACE(dosya.toStdString());
        // Each round starts with an empty folder, so exactly one file is damaged and copies set
        // aside earlier are not counted.
        QDir(a->DizinCalisma).removeRecursively();
        QDir().mkpath(a->DizinCalisma);
        QFile f(Yol(dosya));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bozuk);
        f.close();

        auto b = Yeni();
        // The general load looks at the layout file too, although a window's placement is applied
        // by a separate call.
        b->AyarlariGetir();
        const QStringList kenar =
            QDir(b->DizinCalisma).entryList({dosya + ".unreadable-*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(kenar.size(), 1);
        QFile k(Yol(kenar[0]));
        ASSERT_TRUE(k.open(QIODevice::ReadOnly));
        // The copy set aside must hold the same bytes, so the operator can still recover the
        // settings by hand.
        EXPECT_EQ(k.readAll(), bozuk);
        // Hands over the notices and empties the list, so a second call has nothing to tell.
        const QStringList bildiri = b->OkunamayanlarAl();
        ASSERT_EQ(bildiri.size(), 1);
        EXPECT_TRUE(bildiri[0].contains(dosya) && bildiri[0].contains(kenar[0])) << bildiri[0].toStdString();
        EXPECT_TRUE(b->OkunamayanlarAl().isEmpty()) << "told once";

        ASSERT_TRUE(b->AyarlariKaydet());
        QWidget pencere;
        // The window has to lie on a display: a save for one outside leaves the layout as it is,
        // and the file checked next would not be created.
        pencere.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10));
        EXPECT_TRUE(b->AyarlariKaydet_Yerlesim(&pencere));
        EXPECT_TRUE(QFile::exists(Yol(dosya)));
        // The same listing as before the saves: the copy is still there, and writing the new file
        // did not set a second one aside.
        EXPECT_EQ(QDir(b->DizinCalisma).entryList({dosya + ".unreadable-*"}, QDir::Files | QDir::Hidden), kenar);
        auto c = Yeni();
        // The files written by the save are readable, so the next start has no notice to give.
        c->AyarlariGetir();
        EXPECT_TRUE(c->OkunamayanlarAl().isEmpty());
    }
}

// As a Windows editor saves it: UTF-16 with its BOM; every line stays.
TEST_F(AyarStudioTest, Utf16DosyaOkunurSatirlariKalir)
{
    // The lines end in CR LF, and the text has a comment and a section the program does not know,
    // all of which must come through a save.
    const QString metin = "; the operator's own note\r\n[Mos]\r\nMosID=Desk 7\r\nNcsID=NEWS1\r\n"
                          "[Engine]\r\nLocal=0\r\nRemoteAddress=10.0.0.9\r\n[Own]\r\nKey=kept\r\n";
    QStringEncoder e(QStringConverter::Utf16LE);
    QFile f(Yol(Studio));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The encoder is used without asking for a byte order mark, so the two bytes that announce
    // little-endian UTF-16 are put in front by hand.
    f.write("\xFF\xFE" + QByteArray(e.encode(metin)));
    f.close();

    auto b = Yeni();
    b->AyarlariGetir();
    EXPECT_EQ(b->Mos_MosID, "Desk 7");
    EXPECT_FALSE(b->Engine_Lokal);
    EXPECT_EQ(b->Engine_UzakAdres, "10.0.0.9");
    EXPECT_TRUE(b->OkunamayanlarAl().isEmpty());
    ASSERT_TRUE(b->AyarlariKaydet());
    // Ham decodes the file as UTF-8, so finding the lines below also shows that the save no longer
    // writes UTF-16.
    const QString kayit = Ham(Studio);
    for (const QString &satir : metin.split("\r\n", Qt::SkipEmptyParts))
        EXPECT_TRUE(kayit.contains(satir + "\r\n")) << satir.toStdString();
    auto c = Yeni();
    c->AyarlariGetir_Studio();
    EXPECT_EQ(c->Mos_MosID, "Desk 7");
}

TEST_F(AyarStudioTest, EngineStudioSecimi)
{
    // Cleared to show that this load sets the path itself and does not depend on an earlier Init.
    a->AyarDosyaStudio.clear();
    a->AyarlariGetir_EngineStudio();
    EXPECT_EQ(a->AyarDosyaStudio, a->DizinCalisma + Studio);
    // With no Studio file the choice is the local engine without remote control.
    EXPECT_FALSE(a->Editor_Engine_UzakKumanda);
    EXPECT_TRUE(a->Editor_Engine_Lokal);

    Yaz(Studio, "[Engine]\nRemoteController=1\nLocal=0\n");
    auto b = Yeni();
    b->AyarlariGetir_EngineStudio();
    EXPECT_TRUE(b->Editor_Engine_UzakKumanda);
    EXPECT_FALSE(b->Editor_Engine_Lokal);
    EXPECT_TRUE(b->Engine_Lokal);   // the Studio's own fields are not touched
}

// ---- window placement ----

// The engine's window in the two-program test: wider with every save.
QRect EngineYeri(int i)
{
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    // The left edge stays and the width is 100 + i pixels, so EngineYeri(7) is 107 wide. The
    // stored right edge therefore grows with i, which the two-program test uses to spot an older
    // state.
    return QRect(ekran.x(), ekran.y(), 100 + i, ekran.height() / 4);
}

TEST_F(AyarStudioTest, EngineKendiBolumunuYazar)
{
    // A Studio section is there first, so the engine's save has something it must leave alone.
    Yaz(Yerlesim, "[Editor]\nMonitorIndex=0\nMonitorRect=0.1000;0.1000;0.5000;0.5000\n");
    // The program type given here decides the section: the same calls that use Editor for the
    // Studio use Engine for this record.
    TAyarOrtak motor(TProgramTur::Engine);
    motor.DizinCalisma = a->DizinCalisma;
    QWidget w;
    w.setGeometry(EngineYeri(7));
    ASSERT_TRUE(motor.AyarlariKaydet_Yerlesim(&w));
    const TIniDosya ini(Yol(Yerlesim));
    EXPECT_EQ(ini.MetinOku("Editor", "MonitorRect"), "0.1000;0.1000;0.5000;0.5000");
    EXPECT_EQ(ini.MetinOku("Engine", "MonitorIndex"), "0");
    QWidget geri;
    ASSERT_TRUE(motor.AyarlariUygula_Yerlesim(&geri));
    // The placement is stored as fractions of the display, and they must be fine enough to give
    // back the same pixels.
    EXPECT_EQ(geri.geometry(), EngineYeri(7));

    // The engine reads the Studio's engine-link choice and never writes it.
    Yaz(Studio, "[Engine]\nRemoteController=1\nLocal=0\n");
    motor.AyarlariGetir_EngineStudio();
    EXPECT_TRUE(motor.Editor_Engine_UzakKumanda);
    EXPECT_FALSE(motor.Editor_Engine_Lokal);
    // The whole file is compared, so a load that rewrote it, even with equal values, would show in
    // the text.
    EXPECT_EQ(Ham(Studio), "[Engine]\nRemoteController=1\nLocal=0\n");
}

TEST_F(AyarStudioTest, YerlesimKaydetVeUygula)
{
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    // An eighth in, a sixth down and half the size: on a display of 1920 by 1080 at the origin
    // this is 960 by 540 at (240, 180).
    const QRect yer(ekran.x() + ekran.width() / 8, ekran.y() + ekran.height() / 6, ekran.width() / 2,
                    ekran.height() / 2);
    Yaz(Yerlesim, "[Engine]\nMonitorIndex=1\nMonitorRect=0.1000;0.1000;0.5000;0.5000\n");
    QWidget w;
    w.setGeometry(yer);
    ASSERT_TRUE(a->AyarlariKaydet_Yerlesim(&w));
    // Parsed once and kept: the last check compares the file with this earlier state.
    const TIniDosya ini(Yol(Yerlesim));
    EXPECT_EQ(ini.MetinOku("Editor", "MonitorIndex"), "0");
    EXPECT_FALSE(ini.MetinOku("Editor", "MonitorRect").isEmpty());
    // The engine's section is not the Studio's to change.
    EXPECT_EQ(ini.MetinOku("Engine", "MonitorIndex"), "1");
    EXPECT_EQ(ini.MetinOku("Engine", "MonitorRect"), "0.1000;0.1000;0.5000;0.5000");

    QWidget w2;
    // Far from the saved placement, so the check fails if the call leaves the window where it was.
    w2.setGeometry(1, 2, 30, 40);
    ASSERT_TRUE(a->AyarlariUygula_Yerlesim(&w2));
    EXPECT_EQ(w2.geometry(), yer);

    // A window off every display keeps the placement stored before.
    QWidget disarida;
    disarida.setGeometry(ekran.right() + 5000, ekran.bottom() + 5000, 100, 100);
    // True although nothing new is stored: a window outside the displays is no error, it just
    // gives no placement worth keeping.
    ASSERT_TRUE(a->AyarlariKaydet_Yerlesim(&disarida));
    EXPECT_EQ(TIniDosya(Yol(Yerlesim)).MetinOku("Editor", "MonitorRect"), ini.MetinOku("Editor", "MonitorRect"));
}

TEST_F(AyarStudioTest, YerlesimUygulanamazsaPencereYerindeKalir)
{
    // Written by the program's own formatter, so the rows that use it fail for their display
    // number or section and not for the form of the text.
    const QString nokta = Corvane::OranMetin({0.1f, 0.1f, 0.5f, 0.5f});
    const std::vector<std::pair<const char *, QString>> durumlar = {
        {"no file", QString()},
        {"empty rectangle text", "[Editor]\nMonitorIndex=0\nMonitorRect="},
        {"not four numbers", "[Editor]\nMonitorRect=0.1;0.2;0.3"},
        {"five parts", "[Editor]\nMonitorRect=0.1;0.2;0.3;0.4;0.5"},
        {"not a number", "[Editor]\nMonitorRect=a;b;c;d"},
        {"display that is gone", "[Editor]\nMonitorIndex=3\nMonitorRect=" + nokta},
        {"rectangle without area", "[Editor]\nMonitorRect=" + Corvane::OranMetin({0.5f, 0.5f, 0.5f, 0.5f})},
        {"only the engine's section", "[Engine]\nMonitorRect=" + nokta},
    };
    for (const auto &[ad, metin] : durumlar) {
        QFile::remove(Yol(Yerlesim));
        // A null string stands for no file at all; the other rows write their text.
        if (!metin.isNull())
            Yaz(Yerlesim, metin);
        QWidget w;
        w.setGeometry(11, 12, 130, 140);
        EXPECT_FALSE(a->AyarlariUygula_Yerlesim(&w)) << ad;
        // Besides returning false, a refused placement must not move or resize the window part of
        // the way.
        EXPECT_EQ(w.geometry(), QRect(11, 12, 130, 140)) << ad;
    }
}

// The engine side of the two-program test: run in a child process, the
// engine's record keeps saving a growing window into its own section.
TEST(DISABLED_YerlesimCocuk, EngineBolumunuYaz)
{
    // Folder and number of saves come through the environment, because this test runs in a process
    // of its own with no fixture.
    const QString dizin = qEnvironmentVariable("PRAVIO_YERLESIM_DIZIN");
    const int adet = qEnvironmentVariableIntValue("PRAVIO_YERLESIM_ADET");
    // Stops a run started without the parent, which would otherwise save into a folder nobody
    // named.
    ASSERT_FALSE(dizin.isEmpty());
    TAyarOrtak motor(TProgramTur::Engine);
    motor.DizinCalisma = dizin;
    QWidget w;
    // Counts from 1 up to and including adet, so the last width is 100 + adet, the value the
    // parent expects at the end.
    for (int i = 1; i <= adet; ++i) {
        w.setGeometry(EngineYeri(i));
        QString hata;
        ASSERT_TRUE(motor.AyarlariKaydet_Yerlesim(&w, &hata)) << hata.toStdString();
        // programs save a layout now and then, never back to back: a writer that takes
        // the lock again within the other's poll step starves it on a slow machine
        QThread::msleep(8);
    }
}

TEST_F(AyarStudioTest, IkiProgramAyniAndaYazarHicbiriKaybolmaz)
{
    // Used for both sides, so the two programs save the same number of times and overlap for much
    // of the run.
    constexpr int Adet = 300;
    QProcess cocuk;
    // A copy of the present environment, so the child keeps what this process runs with and gets
    // the two variables on top.
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert("PRAVIO_YERLESIM_DIZIN", a->DizinCalisma);
    ortam.insert("PRAVIO_YERLESIM_ADET", QString::number(Adet));
    cocuk.setProcessEnvironment(ortam);
    // Error output joins the normal one, so the message at the exit check shows all that the child
    // printed.
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again; the filter picks the child test, and the flag is needed
    // because its name is marked as disabled.
    cocuk.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_YerlesimCocuk.*"});
    // The waiting times are multiplied by a factor for slower runs, here and at the end.
    ASSERT_TRUE(cocuk.waitForStarted(10000 * beklemeCarpan()));

    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    QWidget w;
    float oncekiSag = 0;
    // Kept outside the loop, because the last placement is compared after both programs have
    // finished.
    QRect son;
    for (int i = 0; i < Adet; ++i) {
        // The left edge moves through 50 positions, so neighbouring saves differ and each has
        // something new to write. The last one, i = 299, stands 49 pixels in.
        son = QRect(ekran.x() + (i % 50), ekran.y() + 10, ekran.width() / 2, ekran.height() / 2);
        w.setGeometry(son);
        QString hata;
        ASSERT_TRUE(a->AyarlariKaydet_Yerlesim(&w, &hata)) << hata.toStdString();
        QThread::msleep(8);   // longer than the lock's poll step, as above
        // The engine's window only grows: a save of ours built on a stale
        // copy of the file would shrink it again.
        Corvane::TEkranOran oran;
        // Until the child's first save there is no engine rectangle to read, and the round is
        // passed over without a check.
        if (Corvane::OranCoz(TIniDosya(Yol(Yerlesim)).MetinOku("Engine", "MonitorRect"), oran)) {
            // Equal is allowed, since the child may not have saved between two rounds.
            EXPECT_GE(oran.Sag, oncekiSag) << "after save " << i;
            oncekiSag = oran.Sag;
        }
    }
    // The child must be done before the last checks, otherwise its final save could still be
    // missing from the file.
    ASSERT_TRUE(cocuk.waitForFinished(60000 * beklemeCarpan()));
    EXPECT_EQ(cocuk.exitCode(), 0) << cocuk.readAll().toStdString();

    QWidget studio, motorPencere;
    // The child wrote to the same file throughout, so finding the last Studio placement shows that
    // its saves kept this section.
    ASSERT_TRUE(a->AyarlariUygula_Yerlesim(&studio));
    EXPECT_EQ(studio.geometry(), son);
    TAyarOrtak motor(TProgramTur::Engine);
    motor.DizinCalisma = a->DizinCalisma;
    ASSERT_TRUE(motor.AyarlariUygula_Yerlesim(&motorPencere));
    // The child's last save is the 300th, so the window must be 400 pixels wide. A lost one would
    // leave a narrower window.
    EXPECT_EQ(motorPencere.geometry(), EngineYeri(Adet));
}
