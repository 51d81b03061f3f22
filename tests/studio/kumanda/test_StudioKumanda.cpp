/*
 * Checks how TStudioKumanda turns hot keys, controller messages and long presses into prompter
 * commands and window actions. The fixture binds its callbacks to lambdas that append text to one
 * list, so an expected effect is that list joined with "|", and an empty string means nothing
 * happened. The key codes and the switches that let controllers act come from the global Ayar,
 * which SetUp fills and TearDown puts back. The list has to be cleared before each step, while the
 * object under test keeps its state from one message to the next.
 */
#include "studio/kumanda/StudioKumanda.h"

#include "Yardimci/Ayar.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The main window as the actions see it: every effect as one line.
class StudioKumandaTest : public ::testing::Test {
protected:
    TStudioKumanda k;
    QStringList olan;
    // Filled while the fixture is constructed, which is before SetUp overwrites the same settings;
    // copying them later would save the test's own values.
    struct {
        bool lokal, uzak;
        bool aktif;
        quint8 t[5];
    } eski{Ayar.Engine_Lokal,
           Ayar.Engine_UzakKumanda,
           Ayar.Kisayol_Aktif,
           {Ayar.Kisayol_BaslatDurdur, Ayar.Kisayol_HizYukari, Ayar.Kisayol_HizAsagi, Ayar.Kisayol_BosEkran,
            Ayar.Kisayol_FtpGuncelle}};

    void SetUp() override
    {
        // The third part is added only when it has text, so a command without a parameter is
        // recorded with no trailing space.
        k.IstemciKomutGonder = [&](const QString &a, const QString &b, const QString &c) {
            olan << (a + " " + b + (c.isEmpty() ? "" : " " + c));
        };
        k.HizYukariClick = [&] { olan << "speed up"; };
        k.HizAsagiClick = [&] { olan << "speed down"; };
        k.HizCubukAyarla = [&](int v) { olan << QString("bar %1").arg(v); };
        k.BosEkranDegistir = [&] { olan << "blank"; };
        k.AkisListeInewsDblClick = [&] { olan << "inews"; };
        // Local off and remote on is the one combination in which controller messages have an
        // effect; the last test covers the other three.
        Ayar.Engine_Lokal = false;
        Ayar.Engine_UzakKumanda = true;
        Ayar.Kisayol_Aktif = true;
        // Five different codes, so the recorded effect shows which setting was matched.
        Ayar.Kisayol_BaslatDurdur = 116;
        Ayar.Kisayol_HizYukari = 117;
        Ayar.Kisayol_HizAsagi = 118;
        Ayar.Kisayol_BosEkran = 119;
        Ayar.Kisayol_FtpGuncelle = 120;
    }
    // Ayar outlives the fixture, so values left here would leak into later tests of the same
    // program.
    void TearDown() override
    {
        Ayar.Engine_Lokal = eski.lokal;
        Ayar.Engine_UzakKumanda = eski.uzak;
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
        // Without this turn of the event loop the iNews row would compare an empty list.
        QCoreApplication::processEvents();   // the queued iNews load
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
    // Key 117 now stands for both speed up and speed down, yet only the first is recorded.
    EXPECT_TRUE(k.KisayolIsle(117, true, true, true));
    EXPECT_EQ(olan, QStringList({"speed up"}));

    // the iNews load runs after the handler, which holds the display's keyboard
    olan.clear();
    EXPECT_TRUE(k.KisayolIsle(120, true, true, true));
    EXPECT_TRUE(olan.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(olan, QStringList({"inews"}));

    // an action set to none never matches
    olan.clear();
    // Setting and key are both 0 here, so a plain comparison would match; 0 has to be ruled out
    // separately.
    Ayar.Kisayol_BaslatDurdur = 0;
    EXPECT_FALSE(k.KisayolIsle(0, true, true, true));
    EXPECT_TRUE(olan.isEmpty());

    // the keys to grab: configured ones once, in order, none for 0
    Ayar.Kisayol_FtpGuncelle = 123;
    // The settings are now 0, 117, 117, 119, 123 in action order: the 0 is dropped and the second
    // 117 is not repeated.
    EXPECT_EQ(TStudioKumanda::GlobalTusListesi(Ayar), QList<int>({117, 119, 123}));
    // A fresh object, because the global settings were changed above.
    const TAyar varsayilan;
    EXPECT_EQ(TStudioKumanda::GlobalTusListesi(varsayilan), QList<int>({116, 117, 118, 119, 120}));
}

TEST_F(StudioKumandaTest, ActionTable)
{
    // The index is the command number. Commands 5 to 8 stop the prompter before they jump, so the
    // order within each string matters.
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
    for (int e = 0; e <= 9; ++e) {
        olan.clear();
        // The 7 shows up only in the effect of command 9, "bar 7"; the others ignore it.
        k.KumandaKomutIsle(e, 7);
        EXPECT_EQ(olan.join("|"), beklenen[e]) << e;
    }
    // The values just outside 0 to 9, and a far one, must be ignored.
    for (int e : {-1, 10, 255}) {
        olan.clear();
        k.KumandaKomutIsle(e, 7);
        EXPECT_TRUE(olan.isEmpty()) << e;
    }
    // unbound callbacks: nothing, no crash
    TStudioKumanda bos;
    for (int e = 0; e <= 9; ++e)
        bos.KumandaKomutIsle(e, 1);
}

// A negative difference means faster and a positive one slower, as long as the pot key is up.
TKumandaMesaj jog(int fark, bool pot = false)
{
    TKumandaMesaj m;
    m.CihazTur = ktJog;
    m.HizFark = fark;
    m.TusPot = pot;
    return m;
}

// The receiver is the device and the handset behind it is named in Elcik.Tur. Hiz counts only when
// hizVar is true.
TKumandaMesaj rf(TKumandaTur elcik, bool hizVar, int hiz = 0)
{
    TKumandaMesaj m;
    m.CihazTur = ktRfAlici;
    m.Elcik.Tur = elcik;
    m.HizVeriMevcut = hizVar;
    m.Hiz = hiz;
    return m;
}

// The rows depend on their order. jog(5, true) gives start/stop instead of a move because the pot
// key was up in the row before, and jog(-3, false) gives nothing because it was down.
TEST_F(StudioKumandaTest, ControllerMessagesInOrder)
{
    auto tuslu = [](TKumandaMesaj m, bool asagi, bool sol, bool sag) {
        m.TusAsagi = asagi;
        m.TusSola = sol;
        m.TusSaga = sag;
        return m;
    };
    // Built on jog(-1), which alone would give "speed up", so the empty effect comes from VeriTur.
    auto bilgi = [] {
        TKumandaMesaj m = jog(-1);
        m.VeriTur = "Bilgi";
        return m;
    };
    auto pedal = [] {
        TKumandaMesaj m = jog(-1);
        m.CihazTur = ktAyakPedal;
        return m;
    };
    // one controller's messages one after the other: the pot key's state carries over
    struct {
        const char *ad;
        TKumandaMesaj mesaj;
        const char *etki;
    } adimlar[] = {
        {"wheel back one step", jog(-1), "speed up"},
        {"wheel forward", jog(1), "speed down"},
        {"no turn", jog(0), ""},
        {"pot pressed while turning: the change counts as no turn", jog(5, true), "PROMPTER BASLADUR"},
        {"pot held, wheel back", jog(-1, true), "GIT TASIYUKARI"},
        {"pot held, wheel forward", jog(2, true), "GIT TASIASAGI"},
        {"pot held, no turn", jog(0, true), "PROMPTER BASLADUR"},
        {"pot released", jog(-3, false), ""},
        {"wheel back again", jog(-1), "speed up"},
        {"jog handset through the RF receiver",
         [] {
             // No speed value is present, so the handset's wheel step decides, just as for a wheel
             // connected directly.
             auto m = rf(ktJog, false);
             m.HizFark = 1;
             return m;
         }(),
         "speed down"},
        {"RF handset without speed", rf(ktRfElcik, false, 7), ""},
        {"RF handset speed", rf(ktRfElcik, true, 7), "bar 7"},
        {"RF handset speed beyond the bar: handed to the bar, which clamps it", rf(ktRfElcik, true, 16), "bar 16"},
        {"down key with a speed: only the key", tuslu(rf(ktRfElcik, true, 7), true, false, false), "PROMPTER BASLADUR"},
        {"left key", tuslu(jog(-1), false, true, false), "PROMPTER DURDUR|GIT ONCEKI"},
        {"right key", tuslu(jog(0), false, false, true), "PROMPTER DURDUR|GIT SONRAKI"},
        {"every key at once, in order", tuslu(jog(0), true, true, true),
         "PROMPTER BASLADUR|PROMPTER DURDUR|GIT ONCEKI|PROMPTER DURDUR|GIT SONRAKI"},
        {"information message", bilgi(), ""},
        {"other device kind", pedal(), ""},
    };
    for (const auto &a : adimlar) {
        SCOPED_TRACE(a.ad);
        olan.clear();
        k.KumandaMesajIsle(a.mesaj);
        EXPECT_EQ(olan.join("|"), a.etki);
    }

    // the long press
    olan.clear();
    // A long left press jumps to the start, where the short one in the table goes to the previous
    // item; tusYok adds nothing.
    k.KumandaYonetim_OnTus(nullptr, tusSol);
    k.KumandaYonetim_OnTus(nullptr, tusSag);
    k.KumandaYonetim_OnTus(nullptr, tusYok);
    EXPECT_EQ(olan.join("|"), "PROMPTER DURDUR|GIT BAS|PROMPTER DURDUR|GIT SON");

    // the message as the controller holds it
    TKumanda kumanda(TKumandaAyar{0, false, true});
    // The handler gets only the controller and reads the message from it. The table's last rows
    // left the pot key up, so this step counts as a turn.
    kumanda.KumandaMesaj = jog(-1);
    olan.clear();
    k.KumandaYonetim_OnVeri(&kumanda);
    EXPECT_EQ(olan, QStringList({"speed up"}));
}

TEST_F(StudioKumandaTest, ControllersAreSilentUnlessTheStudioReadsThem)
{
    for (auto [lokal, uzak] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, false}}) {
        Ayar.Engine_Lokal = lokal;
        Ayar.Engine_UzakKumanda = uzak;
        olan.clear();
        k.KumandaMesajIsle(jog(-1));
        k.KumandaMesajIsle(jog(0, true));
        k.KumandaMesajIsle(rf(ktRfElcik, true, 3));
        // Long presses arrive through their own handler, so the switches must hold there too.
        k.KumandaYonetim_OnTus(nullptr, tusSol);
        EXPECT_TRUE(olan.isEmpty()) << lokal << uzak;
    }
}

}   // namespace
