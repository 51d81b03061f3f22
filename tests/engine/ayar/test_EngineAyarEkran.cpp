// The settings dialog's language table against the real form.
#include "engine/ayar/EngineAyarEkran.h"
#include "Yardimci/DilYardimci.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "support/GeciciEv.h"

namespace {

// Stands in for the engine so that the dialog can be built alone: one screen, no addresses, no
// DeckLink device, -1 for no active device or mode, and commands that do nothing.
struct BosMotor : TAyarMotorHedef {
    int EkranSayisi() const override { return 1; }
    QStringList BaglantiAdresleri() const override { return {}; }
    bool DecklinkVar() const override { return false; }
    QList<TDecklinkCihazBilgi> DecklinkCihazlar() const override { return {}; }
    int DecklinkAktifCihaz() const override { return -1; }
    int DecklinkAktifMod() const override { return -1; }
    bool DecklinkCikisAktif() const override { return false; }
    void DecklinkUygula(int, int) override {}
    void ProsesOncelikAyarla() override {}
    void UstteTut(bool) override {}
    void BilgiPanelGoster(bool) override {}
    void BosEkranYukle() override {}
    void YayinCikisHazirla() override {}
    void AnaCikisGoster(bool) override {}
    void IsaretciOnizle(const TIsaretciAyar &) override {}
    void IsaretciAyarla() override {}
};

class EkranDilTest : public GeciciEvTest {
protected:
    TEngineAyar ayar;
    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ayar.DizinProgram = ev->kok();
        ayar.DizinCalisma = ev->calisma();
        // Registers the address of the member, so TearDown passes null before the fixture is
        // destroyed.
        AyarOrtakKaydet(&ayar);
    }
    void TearDown() override
    {
        AyarOrtakKaydet(nullptr);
        GeciciEvTest::TearDown();
    }
};

TEST_F(EkranDilTest, EveryTableEntryNamesAControlOfTheForm)
{
    TEngineAyarEkran e(ayar, std::make_unique<BosMotor>());
    for (const TDilGirdi &g : TDil::Tablo_EngineAyarlar()) {
        // An entry with an empty control name has no control to look for.
        if (!*g.Kontrol)
            continue;
        // findChild searches the whole tree by object name, so a control renamed in the form fails
        // here. The loop goes on after a failure and reports each missing name.
        EXPECT_TRUE(e.findChild<QObject *>(QString::fromLatin1(g.Kontrol))) << g.Kontrol;
    }
}

TEST_F(EkranDilTest, TheLoadedLanguageReplacesTheEnglishTexts)
{
    QDir().mkpath(ayar.DizinProgram + "Lang");
    QFile f(ayar.DizinProgram + "Lang/TR.lang");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Leaves out some keys on purpose and puts one in a section that the engine's dialog must not
    // use, so that the English texts kept can be checked as well.
    f.write("[Main]\nSettings=Ayarlar\nOK=Tamam\nGeneral=Genel\nMustRestartAppChange=Yeniden baslatin\n"
            "[EngSettings]\nPointerHighlight=Vurgu\nControlRevert=Ters\nIPStream=IP Yayin\n"
            "[StdSettings]\nSettingReading=ignored by the engine\n");
    // Closing writes out the buffered text before DilYukle opens the file.
    f.close();
    // Loaded before the dialog is built, as its texts are read right after construction.
    TDil::DilYukle("TR");
    TEngineAyarEkran e(ayar, std::make_unique<BosMotor>());
    EXPECT_EQ(e.windowTitle(), "Ayarlar");
    EXPECT_EQ(e.findChild<QAbstractButton *>("KomutTamam")->text(), "Tamam");
    // The file has no entry for this button, so it keeps its English text.
    EXPECT_EQ(e.findChild<QAbstractButton *>("KomutVazgec")->text(), "Cancel");
    auto *sayfalar = e.findChild<QTabWidget *>("Sayfalar");
    EXPECT_EQ(sayfalar->tabText(0), "Genel");
    // SettingReading stands under StdSettings, so its text must not reach this tab.
    EXPECT_EQ(sayfalar->tabText(1), " Reading ");
    EXPECT_EQ(e.findChild<QTabWidget *>("CikisSayfalar")->tabText(2), "IP Yayin");
    auto *tur = e.findChild<QComboBox *>("PointerTipCmb");
    EXPECT_EQ(tur->itemText(0), "Arrow");
    EXPECT_EQ(tur->itemText(1), "Vurgu");
    EXPECT_EQ(e.findChild<QGroupBox *>("KontrolTersGrup")->title(), "Ters");
    // One key, MustRestartAppChange, supplies the tooltip of both labels.
    EXPECT_EQ(e.findChild<QLabel *>("NdiAktifBilgi")->toolTip(), "Yeniden baslatin");
    EXPECT_EQ(e.findChild<QLabel *>("NetAktifBilgi")->toolTip(), "Yeniden baslatin");
}

}   // namespace
