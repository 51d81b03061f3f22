/*
 * Tests drive a TStudioKumanda through its two entrances, key events given to KisayolIsle and
 * action numbers given to KumandaKomutIsle, and check which effects come out. The fixture binds
 * the callbacks so that each one appends a line to a shared list, which the tests clear between
 * steps and compare in order. The hot keys come from the global Ayar, so the fixture puts known
 * keys there before each test and the earlier values back afterwards.
 */
#include "studio/StudioKumanda.h"

#include "Yardimci/Ayar.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The main window as the actions see it: every effect as one line.
class StudioKumandaTest : public ::testing::Test {
protected:
    TStudioKumanda k;
    QStringList olan;
    // Filled when the fixture is constructed, so before SetUp overwrites Ayar. TearDown reads t by
    // position, so both must keep the same order.
    struct {
        bool aktif;
        quint8 t[5];
    } eski{Ayar.Kisayol_Aktif, {Ayar.Kisayol_BaslatDurdur, Ayar.Kisayol_HizYukari, Ayar.Kisayol_HizAsagi,
                                Ayar.Kisayol_BosEkran, Ayar.Kisayol_FtpGuncelle}};

    void SetUp() override
    {
        // An empty third argument adds no trailing blank, so a two-part command is logged as "GIT
        // BAS".
        k.IstemciKomutGonder = [&](const QString &a, const QString &b, const QString &c) {
            olan << (a + " " + b + (c.isEmpty() ? "" : " " + c));
        };
        k.HizYukariClick = [&] { olan << "speed up"; };
        k.HizAsagiClick = [&] { olan << "speed down"; };
        k.HizCubukAyarla = [&](int v) { olan << QString("bar %1").arg(v); };
        k.BosEkranDegistir = [&] { olan << "blank"; };
        k.AkisListeInewsDblClick = [&] { olan << "inews"; };
        Ayar.Kisayol_Aktif = true;
        // Five different keys, so a logged effect can be traced to one setting.
        Ayar.Kisayol_BaslatDurdur = 116;
        Ayar.Kisayol_HizYukari = 117;
        Ayar.Kisayol_HizAsagi = 118;
        Ayar.Kisayol_BosEkran = 119;
        Ayar.Kisayol_FtpGuncelle = 120;
    }
    void TearDown() override
    {
        Ayar.Kisayol_Aktif = eski.aktif;
        Ayar.Kisayol_BaslatDurdur = eski.t[0];
        Ayar.Kisayol_HizYukari = eski.t[1];
        Ayar.Kisayol_HizAsagi = eski.t[2];
        Ayar.Kisayol_BosEkran = eski.t[3];
        Ayar.Kisayol_FtpGuncelle = eski.t[4];
    }
};

TEST_F(StudioKumandaTest, HotKeysActOnlyForLeftCtrlAltAndAConfiguredKey)
{
    // kullanildi is the expected return value, true when the key was used up; etki is the whole
    // log joined with "|", empty when nothing may happen.
    struct {
        const char *ad;
        int tus;
        bool alt, basili, solCtrl;
        bool kullanildi;
        const char *etki;
    } durumlar[] = {
        {"play/stop", 116, true, true, true, true, "PROMPTER BASLADUR"},
        {"speed up", 117, true, true, true, true, "speed up"},
        {"speed down", 118, true, true, true, true, "speed down"},
        {"blank screen", 119, true, true, true, true, "blank"},
        {"iNews update", 120, true, true, true, true, "inews"},
        {"no action on F7... F11", 122, true, true, true, false, ""},
        {"right Ctrl", 116, true, true, false, false, ""},
        {"no Alt", 116, false, true, true, false, ""},
        {"released", 116, true, false, true, false, ""},
        {"no key", 0, true, true, true, false, ""},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        olan.clear();
        EXPECT_EQ(k.KisayolIsle(d.tus, d.alt, d.basili, d.solCtrl), d.kullanildi);
        EXPECT_EQ(olan.join("|"), d.etki);
    }
}

TEST_F(StudioKumandaTest, HotKeySettings)
{
    // switched off: nothing, the key passes on
    Ayar.Kisayol_Aktif = false;
    EXPECT_FALSE(k.KisayolIsle(116, true, true, true));
    Ayar.Kisayol_Aktif = true;

    // two actions on one key: the first in order wins
    Ayar.Kisayol_HizAsagi = 117;
    EXPECT_TRUE(k.KisayolIsle(117, true, true, true));
    EXPECT_EQ(olan, QStringList({"speed up"}));

    // an action set to none never matches
    olan.clear();
    Ayar.Kisayol_BaslatDurdur = 0;
    EXPECT_FALSE(k.KisayolIsle(0, true, true, true));
    EXPECT_TRUE(olan.isEmpty());

    // the keys to grab: configured ones once, in order, none for 0
    Ayar.Kisayol_FtpGuncelle = 123;
    // The changes made above add up: in action order the settings are now 0, 117, 117, 119, 123.
    // The 0 is dropped and the second 117 is not repeated.
    EXPECT_EQ(TStudioKumanda::GlobalTusListesi(Ayar), QList<int>({117, 119, 123}));
    const TAyar varsayilan;
    EXPECT_EQ(TStudioKumanda::GlobalTusListesi(varsayilan), QList<int>({116, 117, 118, 119, 120}));
}

TEST_F(StudioKumandaTest, ActionTable)
{
    const char *beklenen[] = {
        "PROMPTER BASLADUR",
        "speed up",
        "speed down",
        "GIT TASIYUKARI",
        "GIT TASIASAGI",
        "PROMPTER DURDUR|GIT ONCEKI",
        "PROMPTER DURDUR|GIT SONRAKI",
        "PROMPTER DURDUR|GIT BAS",
        "PROMPTER DURDUR|GIT SON",
        "bar 7",
    };
    // The action number is the index into beklenen. Actions 5 to 8 must stop the prompter before
    // they move, and the 7 passed along shows up only in action 9.
    for (int e = 0; e <= 9; ++e) {
        olan.clear();
        k.KumandaKomutIsle(e, 7);
        EXPECT_EQ(olan.join("|"), beklenen[e]) << e;
    }
    for (int e : {-1, 10, 255}) {
        olan.clear();
        k.KumandaKomutIsle(e, 7);
        EXPECT_TRUE(olan.isEmpty()) << e;
    }
    // unbound callbacks: nothing, no crash
    TStudioKumanda bos;
    // There is nothing to compare here; getting through the loop is the check.
    for (int e = 0; e <= 9; ++e)
        bos.KumandaKomutIsle(e, 1);
}

} // namespace
