// The SDI cards on the virtual card API: identity, mode choice, device
// choice from the settings, and frames scheduled on the card's clock.
#include "engine/cikis/DecklinkYardimci.h"
#include "platform/SanalDecklink.h"

#include "support/ElleSdiSaat.h"

#include <gtest/gtest.h>

using platform::DecklinkModKaydi;
using platform::dortKod;
using platform::SanalDecklink;

namespace {

// Each test builds its virtual cards through kur, which passes a manually advanced clock to a
// SanalDecklink and puts a TDecklinkManager on top of it. Calls go in at the manager or at one of
// its devices, and results are read back there and, where the card's own state matters, from the
// virtual card too. Log lines reach the fixture through the static Logla hook, which is borrowed
// for the length of a test. The last test moves the clock itself, so its slot numbers come out
// exact.
DecklinkModKaydi mod(const char *ad, int y, qint64 sure, qint64 olcek, const char (&alan)[5], const char (&kod)[5])
{
    // The width is derived as 16:9 in whole numbers: 1080 lines give 1920, 720 give 1280, and 486
    // give 864.
    return {QString::fromLatin1(ad), y * 16 / 9, y, sure, olcek, dortKod(alan), dortKod(kod), 0};
}

class DecklinkTest : public ::testing::Test {
protected:
    ElleSdiSaat saat;
    // Declared before yon, so it is destroyed after the manager that was built on it.
    std::unique_ptr<SanalDecklink> api;
    std::unique_ptr<TDecklinkManager> yon;
    QStringList loglar;
    std::function<void(const QString &)> eskiLog;

    void SetUp() override
    {
        eskiLog = TDecklinkManager::Logla;
        // The hook is static while the lambda captures this fixture, so it must be put back before
        // the fixture goes away.
        TDecklinkManager::Logla = [this](const QString &m) { loglar << m; };
    }
    void TearDown() override { TDecklinkManager::Logla = eskiLog; }

    void kur(const QList<SanalDecklink::AygitTanim> &aygitlar, bool yuklu = true)
    {
        // The old manager has to go first, because it was constructed on the api object that the
        // next line replaces.
        yon.reset();
        api = std::make_unique<SanalDecklink>(saat, aygitlar, yuklu);
        yon = std::make_unique<TDecklinkManager>(*api);
        yon->Init();
    }
};

TEST_F(DecklinkTest, WithoutTheApiThereAreNoDevicesAndNoErrors)
{
    kur({}, false);
    EXPECT_FALSE(yon->DecklinkDestegi);
    EXPECT_TRUE(yon->Devices.empty());
    EXPECT_EQ(yon->DeviceCount(), 0);
    EXPECT_EQ(yon->ActiveDeviceIndex(), -1);
    EXPECT_FALSE(yon->OnAir());
    EXPECT_FALSE(yon->OutputStart());
    yon->OutputStop();
    yon->CihazSec("Pravio Virtual SDI", "1080p50");
    EXPECT_EQ(yon->ActiveDevice(), nullptr);
}

TEST_F(DecklinkTest, IdentityTextsAndDevicesWithoutPlayback)
{
    // The top three bytes are the version parts: 0x0C is 12, then 2 and 3. The lowest byte is not
    // shown.
    EXPECT_EQ(TDecklinkManager::VersionText(0x0C020300), "12.2.3");
    kur({{"Card A", "Model X", {}, 42, true, 1},
         {"Capture Only", "Cap", {}, 7, false, 1},
         {"Card B", "Card B", {}, 0, true, 2}});
    EXPECT_TRUE(yon->DecklinkDestegi);
    EXPECT_EQ(yon->Version(), "1.0.0");
    ASSERT_EQ(yon->DeviceCount(), 2);   // the capture-only card is left out
    // The text joins name, model, interface and id with bars, in that order.
    EXPECT_EQ(yon->Devices[0]->Tanim, "Card A|Model X|1|42");
    EXPECT_EQ(yon->Devices[1]->Tanim, "Card B|2|0");   // model equal to the name; no id
    EXPECT_EQ(yon->Devices[0]->DeviceID(), 42);
    EXPECT_EQ(yon->Devices[0]->DeviceIntf(), 1);
    EXPECT_EQ(yon->ActiveDeviceIndex(), 0);
    // The card is set to SMPTE level A and field flicker removal.
    EXPECT_TRUE(api->aygit(0)->bayrak(dortKod("smta")));
    EXPECT_TRUE(api->aygit(0)->bayrak(dortKod("fdfr")));

    // A name matches whatever its case. The three-argument form also finds a card by model alone
    // or by its full Tanim text, but a matching name does not make up for a different model.
    EXPECT_EQ(yon->FindDevice("card b"), 1);
    EXPECT_EQ(yon->FindDevice("Card C"), -1);
    EXPECT_EQ(yon->FindDevice("", "", "model x"), 0);
    EXPECT_EQ(yon->FindDevice("Card B|2|0", "", ""), 1);
    EXPECT_EQ(yon->FindDevice("", "Card A", "Other"), -1);
}

// The loose choice gives up one demand at a time: height, time scale and field order together,
// then height with time scale, height alone, time scale alone, progressive alone, and at last the
// first mode. Among equal matches the later one wins, so 1080p60 at index 2 beats 1080p59.94 at
// index 1. The strict choice stops after the first step with -1.
TEST_F(DecklinkTest, ModeFindFallsBackStepByStepFromTheLastMode)
{
    const auto i50 = mod("1080i50", 1080, 1000, 25000, "uppr", "Hi50");
    const auto p5994 = mod("1080p59.94", 1080, 1001, 60000, "prog", "Hp59");
    const auto p60 = mod("1080p60", 1080, 1000, 60000, "prog", "Hp60");
    const auto p720a = mod("720p59.94", 720, 1001, 60000, "prog", "hp59");
    const auto p720b = mod("720p60", 720, 1000, 60000, "prog", "hp60");
    const auto p720c = mod("720p50", 720, 1000, 50000, "prog", "hp50");
    // The code needs its trailing space, since the array parameter takes exactly four characters
    // and the terminator.
    const auto pal = mod("PAL", 576, 1000, 25000, "uppr", "pal ");
    const auto ntsc = mod("NTSC", 486, 1001, 30000, "lowr", "ntsc");
    struct Durum {
        const char *ad;
        QList<DecklinkModKaydi> modlar;
        bool gevsek;
        int beklenen;
    } durumlar[] = {
        {"exact, the later of two", {i50, p5994, p60}, true, 2},
        {"exact only, none", {i50, p720c}, false, -1},
        {"height and time scale", {mod("1080i60", 1080, 1000, 60000, "uppr", "Hi60"), i50}, true, 0},
        {"height only", {p720c, i50, pal}, true, 1},
        {"time scale only", {p720a, p720b, p720c}, true, 1},
        {"progressive only", {p720c, pal, mod("576p", 576, 1000, 25000, "prog", "palp"), ntsc}, true, 2},
        {"nothing matches", {pal, ntsc}, true, 0},
        {"no modes", {}, true, -1},
    };
    for (const Durum &d : durumlar) {
        kur({{"Card", "M", d.modlar, 1}});
        ASSERT_EQ(yon->DeviceCount(), 1) << d.ad;
        EXPECT_EQ(yon->Devices[0]->ModeFind(1080, 60000, dortKod("prog"), d.gevsek), d.beklenen) << d.ad;
        // The device starts in the loose choice.
        if (d.gevsek)
            EXPECT_EQ(yon->Devices[0]->ActiveModeIndex(), d.beklenen) << d.ad;
    }
}

TEST_F(DecklinkTest, ModeByTitleIgnoresCaseAndTheStandardCardStartsAt1080p60)
{
    kur({SanalDecklink::standart()});
    const TDecklinkDevice &d = *yon->Devices[0];
    EXPECT_EQ(d.ActiveMode().Title, "1080p60");
    // Both modes share the time scale 60000, so the duration tells them apart: 60000 / 1001 is
    // about 59.94 frames per second.
    EXPECT_EQ(d.Modes.at(d.ModeFind("1080P59.94")).FrameDuration, 1001);
    EXPECT_EQ(d.Modes.at(d.ModeFind("1080p59.94")).FrameTimeScale, 60000);
    EXPECT_EQ(d.ModeFind("1080p61"), -1);
    EXPECT_EQ(d.ModeFind(""), -1);
}

TEST_F(DecklinkTest, TheSettingsChooseDeviceAndModeOrLeaveNoneWithALogLine)
{
    // An index of -1 means none chosen. An empty card name is a valid wish for no device and stays
    // silent, while a name or mode that cannot be found is logged. An unknown mode still leaves
    // its device active.
    struct Durum {
        const char *kart, *mod;
        int cihaz, modSira;
        bool log;
    } durumlar[] = {
        {"", "1080p50", -1, -1, false},
        {"Missing Card", "1080p50", -1, -1, true},
        {"PRAVIO virtual sdi", "1080p50", 0, 13, false},
        {"Pravio Virtual SDI", "1080p61", 0, -1, true},
        {"Pravio Virtual SDI", "", 0, -1, true},
    };
    for (const Durum &d : durumlar) {
        kur({SanalDecklink::standart()});
        // Only lines written by CihazSec may count, not those from setting up the manager.
        loglar.clear();
        yon->CihazSec(d.kart, d.mod);
        EXPECT_EQ(yon->ActiveDeviceIndex(), d.cihaz) << d.kart << " " << d.mod;
        // The first two rows leave no active device, so there is no mode to ask for.
        if (yon->ActiveDevice())
            EXPECT_EQ(yon->ActiveDevice()->ActiveModeIndex(), d.modSira) << d.mod;
        EXPECT_EQ(!loglar.isEmpty(), d.log) << d.kart << " " << d.mod << " " << loglar.join(";").toStdString();
        // Without a mode nothing starts.
        EXPECT_EQ(yon->OutputStart(), d.modSira >= 0) << d.kart << " " << d.mod;
        yon->OutputStop();
    }
}

TEST_F(DecklinkTest, FramesFollowOnTheCardsClockAndNeverIntoASlotAlreadyBegun)
{
    kur({SanalDecklink::standart()});
    TDecklinkDevice &d = *yon->Devices[0];
    ASSERT_TRUE(d.OutputStart(d.ModeFind("1080p50")));
    EXPECT_TRUE(d.OnAir());
    EXPECT_TRUE(api->aygit(0)->oynuyor());
    EXPECT_EQ(api->aygit(0)->mod().modKodu, dortKod("Hp50"));
    auto a = d.FrameCreate(dortKod("BGRA"), 4);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->genislik(), 1920);
    EXPECT_EQ(a->satirBayt(), 1920 * 4);
    EXPECT_FALSE(d.FrameCreate(dortKod("2vuy"), 2));   // refused by the card

    // The same frame may be scheduled again; each call takes a slot of its own, here 1 and 2.
    EXPECT_TRUE(d.FrameOutput(a));
    EXPECT_TRUE(d.FrameOutput(a));
    EXPECT_EQ(d.TotalFrames(), 2);
    EXPECT_EQ(d.BufferedFrames(), 2u);
    // The producer stalls for five slots: the next frame goes to the next
    // slot still to come, not to the one its count would give.
    saat.ilerle(5 * 20000000 + 1);
    // At 50 frames per second a slot lasts 20000000 ns, so the clock stands 1 ns into slot 5. Two
    // frames are out, so counting alone would give slot 3, which has passed; the next frame goes
    // to slot 6.
    EXPECT_EQ(d.CurrentSlot(), 5);
    EXPECT_TRUE(d.FrameOutput(a));
    saat.ilerle(20000000);
    // The clock is now 1 ns into slot 6, so the third frame has been shown and none was late.
    const platform::SanalSayac s = api->aygit(0)->sayac();
    EXPECT_EQ(s.gec, 0);
    EXPECT_EQ(s.gosterilen, 3);
    EXPECT_EQ(s.tekrar, 3);   // slots 3, 4, 5 held slot 2's frame
    EXPECT_EQ(api->aygit(0)->gosterilenSlotlar(), (std::vector<qint64>{1, 2, 6}));

    d.OutputStop();
    EXPECT_FALSE(d.OnAir());
    EXPECT_FALSE(api->aygit(0)->videoAcik());
    EXPECT_FALSE(d.FrameOutput(a));
    // Stopping keeps the total, and the refused frame adds nothing to it.
    EXPECT_EQ(d.TotalFrames(), 3);
    // A new start counts from 0 again.
    ASSERT_TRUE(d.OutputStart(-1));
    EXPECT_EQ(d.TotalFrames(), 0);
}

}   // namespace
