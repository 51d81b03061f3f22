// The virtual card's playback: slots from the mode's exact rate on the given
// clock, and what it counts for frames that come late, twice or not at all.
#include "platform/SanalDecklink.h"

#include "support/ElleSdiSaat.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr qint64 Ns = 1000000000;

class SanalKartTest : public ::testing::Test {
protected:
    ElleSdiSaat saat;
    // 1080p59.94 in a small frame: 1001 units of 1/60000 s per slot.
    SanalDecklink api{saat, {{"Card", "Card", {{"p5994", 4, 2, 1001, 60000, dortKod("prog"), dortKod("Hp59"), 0}}, 9}}};
    SanalAygit &kart = *api.aygit(0);
    std::shared_ptr<DecklinkKare> kare;

    void SetUp() override
    {
        ASSERT_TRUE(kart.videoAc(dortKod("Hp59")));
        ASSERT_TRUE(kart.oynatmaBaslat(0, 60000, 1.0));
        kare = kart.kareOlustur(4, 2, 16, dortKod("BGRA"));
        ASSERT_TRUE(kare);
    }
    bool zamanla(qint64 slot) { return kart.kareZamanla(kare, slot * 1001, 1001, 60000); }
    // The time slot n begins, rounded up to the nanosecond.
    static qint64 slotBasi(qint64 n) { return (n * 1001 * Ns + 59999) / 60000; }
};

TEST_F(SanalKartTest, SlotsFollowTheExactRate)
{
    const qint64 bas = saat.simdiNs();
    struct Durum {
        qint64 sonra;
        qint64 akis;   // stream time in 1/60000 s
    } durumlar[] = {{0, 0}, {slotBasi(1) - 1, 1000}, {slotBasi(1), 1001}, {10010000000, 600600}};
    for (const Durum &d : durumlar) {
        saat.ayarla(bas + d.sonra);
        EXPECT_EQ(kart.akisZamani(60000), d.akis) << d.sonra;
    }
}

TEST_F(SanalKartTest, LateDroppedAndRepeatedFrames)
{
    const qint64 bas = saat.simdiNs();
    EXPECT_TRUE(zamanla(1));
    EXPECT_TRUE(zamanla(2));
    EXPECT_TRUE(zamanla(2));   // replaces the first for slot 2: dropped
    EXPECT_EQ(kart.tamponluKareSayisi(), 2u);
    EXPECT_TRUE(kare->kullanimda());
    saat.ayarla(bas + slotBasi(6));
    EXPECT_TRUE(zamanla(5));   // slot 5 is over: late, never shown
    EXPECT_TRUE(zamanla(6));   // slot 6 has begun: late too
    EXPECT_TRUE(zamanla(8));
    saat.ayarla(bas + slotBasi(9));
    const SanalSayac s = kart.sayac();
    EXPECT_EQ(s.zamanlanan, 6);
    EXPECT_EQ(s.gosterilen, 3);
    EXPECT_EQ(s.dusen, 1);
    EXPECT_EQ(s.gec, 2);
    EXPECT_EQ(s.tekrar, 6);   // 3 .. 7 and 9
    EXPECT_EQ(kart.gosterilenSlotlar(), (std::vector<qint64>{1, 2, 8}));
    qint64 slot = -1;
    EXPECT_EQ(kart.ekrandaki(&slot), kare);
    EXPECT_EQ(slot, 8);
    EXPECT_EQ(kart.tamponluKareSayisi(), 0u);

    // Stopped: waiting frames are flushed and the card lets go of them.
    EXPECT_TRUE(zamanla(12));
    kart.oynatmaDurdur(0, 1);
    EXPECT_FALSE(kare->kullanimda());
    EXPECT_EQ(kart.sayac().dusen, 1);
    EXPECT_EQ(kart.akisZamani(60000), -1);
}

TEST_F(SanalKartTest, RefusedSchedulesAndFrames)
{
    EXPECT_FALSE(kart.kareZamanla(kare, 1001, 1000, 60000));   // not the mode's duration
    EXPECT_FALSE(kart.kareZamanla(kare, 1000, 1001, 60000));   // between two slots
    EXPECT_FALSE(kart.kareZamanla(kare, 1001, 1001, 50000));   // another time scale
    EXPECT_FALSE(kart.kareZamanla(kart.kareOlustur(4, 2, 16, dortKod("BGRA")), -1001, 1001, 60000));
    for (int i = 1; i <= SanalAygit::Kapasite; ++i)
        ASSERT_TRUE(zamanla(i));
    EXPECT_FALSE(zamanla(SanalAygit::Kapasite + 1));             // the card's memory is full
    EXPECT_FALSE(kart.kareOlustur(8, 2, 32, dortKod("BGRA")));   // not the mode's size
    EXPECT_FALSE(kart.kareOlustur(4, 2, 8, dortKod("BGRA")));    // rows too short
    EXPECT_FALSE(kart.videoAc(dortKod("Hp59")));                 // not while playing
    kart.oynatmaDurdur(0, 1);
    EXPECT_FALSE(zamanla(30));
    kart.videoKapat();
    EXPECT_FALSE(kart.kareOlustur(4, 2, 16, dortKod("BGRA")));
    EXPECT_FALSE(kart.oynatmaBaslat(0, 60000, 1.0));
    EXPECT_FALSE(kart.videoAc(dortKod("Hp60")));   // a mode the card does not have
}

TEST(SanalDecklink, WithoutTheApiThereIsNothing)
{
    SanalDecklink yok(SdiSaat::sistem(), {SanalDecklink::standart()}, false);
    qint64 v = 0;
    EXPECT_FALSE(yok.yuklu());
    EXPECT_FALSE(yok.surum(v));
    EXPECT_TRUE(yok.aygitlar().isEmpty());
    // The platform's own: one card with the common modes.
    DecklinkApi &api = varsayilanDecklinkApi();
    ASSERT_TRUE(api.yuklu());
    ASSERT_EQ(api.aygitlar().size(), 1);
    EXPECT_EQ(api.aygitlar().at(0)->gorunenAd(), "Pravio Virtual SDI");
    EXPECT_EQ(api.aygitlar().at(0)->modlar().size(), 24);
}

}   // namespace
