// The SDI output on the virtual card: the gate, the stop and wrap frames,
// the picture's orientation and stretch, and runs at the mode's rate on a
// clock the test moves, with the output thread and without it.
#include "engine/cikis/SdiCikis.h"
#include "engine/cikis/MotorYardimci.h"
#include "platform/SanalDecklink.h"

#include "support/Bekle.h"
#include "support/ElleSdiSaat.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

using platform::DecklinkModKaydi;
using platform::dortKod;
using platform::SanalDecklink;

namespace {

constexpr qint64 Ns = 1000000000;

class SdiTest : public ::testing::Test {
protected:
    ElleSdiSaat saat;
    std::unique_ptr<SanalDecklink> api;
    std::unique_ptr<TDecklinkManager> yon;
    std::unique_ptr<TSdiCikis> cikis;
    int bildirim = 0;

    void TearDown() override { cikis.reset(); }

    void kur(const QList<SanalDecklink::AygitTanim> &aygitlar, const QString &kart, const QString &mod,
             bool threaded = false)
    {
        cikis.reset();
        api = std::make_unique<SanalDecklink>(saat, aygitlar);
        yon = std::make_unique<TDecklinkManager>(*api);
        yon->Init();
        yon->CihazSec(kart, mod);
        cikis = std::make_unique<TSdiCikis>(*yon, threaded);
        cikis->YayinDegisti = [this] { ++bildirim; };
    }
    void standart(const QString &mod = "1080p50") { kur({SanalDecklink::standart()}, "Pravio Virtual SDI", mod); }

    // Small frames at the real modes' exact rates: the clock is what is tested.
    static SanalDecklink::AygitTanim kucuk()
    {
        QList<DecklinkModKaydi> l;
        for (const DecklinkModKaydi &m : SanalDecklink::standartModlar()) {
            DecklinkModKaydi k = m;
            k.genislik = 16;
            k.yukseklik = 9;
            l << k;
        }
        return {"Small", "Small", l, 1};
    }

    platform::SanalAygit &kart() { return *api->aygit(0); }

    static QImage renkli(QRgb renk, QSize boyut = {1920, 1080})
    {
        QImage r(boyut, QImage::Format_ARGB32_Premultiplied);
        r.fill(renk);
        return r;
    }

    // Runs the output as its thread would: each pass at the time it asks for.
    qint64 sonraki = 0;
    void adimlar(qint64 kadar)
    {
        while (sonraki <= kadar) {
            if (sonraki > saat.simdiNs())
                saat.ayarla(sonraki);
            sonraki = cikis->Adim();
        }
        saat.ayarla(kadar);
    }

    QRgb ekranPiksel(int x, int y)
    {
        auto k = kart().ekrandaki();
        if (!k)
            return 0;
        return reinterpret_cast<const quint32 *>(k->veri() + y * k->satirBayt())[x];
    }
};

TEST_F(SdiTest, TheGateNeedsTheApiAndADeviceWithAMode)
{
    struct Durum {
        const char *ad;
        bool yuklu;
        const char *kart, *mod;
        bool gecer;
    } durumlar[] = {
        {"no API", false, "Pravio Virtual SDI", "1080p50", false},
        {"no device chosen", true, "", "1080p50", false},
        {"a device not present", true, "Other Card", "1080p50", false},
        {"a mode the device does not offer", true, "Pravio Virtual SDI", "1080p61", false},
        {"device and mode", true, "Pravio Virtual SDI", "1080p50", true},
    };
    for (const Durum &d : durumlar) {
        cikis.reset();
        api =
            std::make_unique<SanalDecklink>(saat, QList<SanalDecklink::AygitTanim>{SanalDecklink::standart()}, d.yuklu);
        yon = std::make_unique<TDecklinkManager>(*api);
        yon->Init();
        yon->CihazSec(d.kart, d.mod);
        cikis = std::make_unique<TSdiCikis>(*yon, false);
        EXPECT_EQ(cikis->DecklinkVer_Kontrol(false), d.gecer) << d.ad;
        EXPECT_EQ(cikis->DecklinkVer_Kontrol(true), d.gecer) << d.ad;
        cikis->CerceveVer(renkli(0xFF00FF00));
        EXPECT_EQ(cikis->Sayac().Verilen, d.gecer ? 1 : 0) << d.ad;
        EXPECT_EQ(cikis->OnAir(), d.gecer) << d.ad;
        EXPECT_EQ(d.yuklu && api->aygit(0)->oynuyor(), d.gecer) << d.ad;
    }
    // A device marked for output passes the gate, but without an active
    // device no frame is made.
    yon->SetActiveDeviceIndex(-1);
    yon->Devices[0]->YayinSecili = true;
    EXPECT_TRUE(cikis->DecklinkVer_Kontrol(false));
    cikis->OutputStop();
    cikis->CerceveVer(renkli(0xFF00FF00));
    EXPECT_FALSE(api->aygit(0)->oynuyor());
}

TEST_F(SdiTest, TheFirstFrameGoesOnAirAndCountsForThePanel)
{
    standart();
    TFps fps;
    cikis->KareFps = &fps;
    EXPECT_FALSE(cikis->OnAir());
    cikis->CerceveVer(renkli(0xFF0000FF));
    EXPECT_TRUE(cikis->OnAir());
    EXPECT_EQ(bildirim, 1);
    EXPECT_NE(fps.Zaman.load(), 0u);   // the first frame opens its window
    EXPECT_EQ(yon->ActiveDevice()->TotalFrames(), 0);
    sonraki = cikis->Adim();
    // Two frames ahead of the card: the new one and the same again.
    EXPECT_EQ(yon->ActiveDevice()->TotalFrames(), 2);
    EXPECT_EQ(cikis->Sayac().Yeni, 1);
    EXPECT_EQ(cikis->Sayac().Tutulan, 1);
    adimlar(saat.simdiNs() + 20000000);
    EXPECT_EQ(ekranPiksel(0, 0), 0xFF0000FFu);
    cikis->OutputStop();
    EXPECT_FALSE(cikis->OnAir());
    EXPECT_EQ(bildirim, 2);
}

TEST_F(SdiTest, WithTwoFramesWaitingANormalPushIsSkippedAndAStopOrWrapFrameIsNot)
{
    standart();
    cikis->CerceveVer(renkli(0xFF111111));
    cikis->CerceveVer(renkli(0xFF222222));
    EXPECT_EQ(cikis->Bekleyen(), 2);
    EXPECT_FALSE(cikis->DecklinkVer_Kontrol(false));
    EXPECT_TRUE(cikis->DecklinkVer_Kontrol(true));
    cikis->CerceveVer(renkli(0xFF333333));
    EXPECT_EQ(cikis->Sayac().Atlanan, 1);
    EXPECT_EQ(cikis->Bekleyen(), 2);
    cikis->CerceveVer(renkli(0xFF444444), true);
    EXPECT_EQ(cikis->Bekleyen(), 3);
    // Every buffer full: the stop frame takes the oldest one's place.
    cikis->CerceveVer(renkli(0xFF555555), true);
    EXPECT_EQ(cikis->Bekleyen(), 3);
    EXPECT_EQ(cikis->Sayac().Gecilen, 1);
    EXPECT_EQ(cikis->Sayac().Verilen, 4);

    // The card gets the newest; the others were overtaken.
    sonraki = cikis->Adim();
    EXPECT_EQ(cikis->Bekleyen(), 0);
    EXPECT_EQ(cikis->Sayac().Gecilen, 3);
    adimlar(saat.simdiNs() + 20000000);
    EXPECT_EQ(ekranPiksel(5, 5), 0xFF555555u);
    EXPECT_TRUE(cikis->DecklinkVer_Kontrol(false));
}

TEST_F(SdiTest, MirrorAndFlipTurnTheCardsPictureAndItIsStretchedOverTheMode)
{
    const DecklinkModKaydi kare2{"2x2", 2, 2, 1000, 50000, dortKod("prog"), dortKod("t2x2"), 0};
    const QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
    QImage kaynak(2, 2, QImage::Format_ARGB32_Premultiplied);
    kaynak.setPixel(0, 0, R);
    kaynak.setPixel(1, 0, G);
    kaynak.setPixel(0, 1, B);
    kaynak.setPixel(1, 1, W);
    struct Durum {
        const char *ad;
        bool flip, mirror;
        QRgb beklenen[4];   // top left, top right, bottom left, bottom right
    } durumlar[] = {
        {"as it is", false, false, {R, G, B, W}},
        {"mirror", false, true, {G, R, W, B}},
        {"flip", true, false, {B, W, R, G}},
        {"both: turned by 180 degrees", true, true, {W, B, G, R}},
    };
    for (const Durum &d : durumlar) {
        kur({{"Card", "Card", {kare2}, 1}}, "Card", "2x2");
        cikis->SetDonusum(d.flip, d.mirror);
        cikis->CerceveVer(kaynak);
        sonraki = cikis->Adim();
        adimlar(saat.simdiNs() + 20000000);
        EXPECT_EQ(ekranPiksel(0, 0), d.beklenen[0]) << d.ad;
        EXPECT_EQ(ekranPiksel(1, 0), d.beklenen[1]) << d.ad;
        EXPECT_EQ(ekranPiksel(0, 1), d.beklenen[2]) << d.ad;
        EXPECT_EQ(ekranPiksel(1, 1), d.beklenen[3]) << d.ad;
    }
    // The card's bytes are B, G, R, A.
    kur({{"Card", "Card", {kare2}, 1}}, "Card", "2x2");
    cikis->CerceveVer(kaynak);
    sonraki = cikis->Adim();
    adimlar(saat.simdiNs() + 20000000);
    const uchar *satir1 = kart().ekrandaki()->veri() + kart().ekrandaki()->satirBayt();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(satir1), 4), QByteArray("\xFF\x00\x00\xFF", 4));

    // Any frame size fills the whole mode; other formats are converted.
    const DecklinkModKaydi kare4{"4x2", 4, 2, 1000, 50000, dortKod("prog"), dortKod("t4x2"), 0};
    kur({{"Card", "Card", {kare4}, 1}}, "Card", "4x2");
    cikis->CerceveVer(kaynak.convertToFormat(QImage::Format_RGB32));
    sonraki = cikis->Adim();
    adimlar(saat.simdiNs() + 20000000);
    const QRgb satirlar[2][4] = {{R, R, G, G}, {B, B, W, W}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ekranPiksel(x, y), satirlar[y][x]) << x << "," << y;
}

// Frames from a 60 Hz display for ten seconds: one new frame on every slot
// of the mode, none late, none dropped, none held.
TEST_F(SdiTest, TheCardReceivesFramesAtTheModesRateWithNoneLate)
{
    for (const char *ad : {"1080p50", "1080p59.94", "1080p60", "1080i59.94", "720p50", "1080p23.98"}) {
        kur({kucuk()}, "Small", ad);
        const TDecklinkDisplayMode m = yon->ActiveDevice()->ActiveMode();
        const qint64 bas = saat.simdiNs();
        const qint64 son = bas + 10 * Ns;
        qint64 ekran = bas;
        int k = 0;
        sonraki = bas;
        while (ekran < son) {
            cikis->CerceveVer(renkli(0xFF000000 | quint32(++k), {16, 9}));
            ekran = bas + qint64(k) * Ns / 60;
            adimlar(ekran);
        }
        const platform::SanalSayac s = kart().sayac();
        // The card's slot at the end, from the mode's exact rate.
        const qint64 slot =
            qint64(__int128(saat.simdiNs() - bas) * m.FrameTimeScale / (__int128(Ns) * m.FrameDuration));
        EXPECT_EQ(s.gec, 0) << ad;
        EXPECT_EQ(s.dusen, 0) << ad;
        EXPECT_EQ(s.tekrar, 0) << ad;
        EXPECT_EQ(s.gosterilen, slot) << ad;   // slots 1 .. slot; slot 0 began before any frame
        const std::vector<qint64> slotlar = kart().gosterilenSlotlar();
        for (size_t i = 1; i < slotlar.size(); ++i)
            ASSERT_EQ(slotlar[i], slotlar[i - 1] + 1) << ad;
        EXPECT_EQ(cikis->Sayac().Reddedilen, 0) << ad;
        // A faster display than the mode: the newer frame wins.
        EXPECT_GE(cikis->Sayac().Yeni, slot - 2) << ad;
    }
}

TEST_F(SdiTest, TheModeClockIsExact)
{
    // 1080p59.94 is 60000 / 1001: 600 slots begin in exactly 10.01 s.
    kur({kucuk()}, "Small", "1080p59.94");
    cikis->CerceveVer(renkli(0xFF102030, {16, 9}));
    const qint64 bas = saat.simdiNs();
    sonraki = bas;
    adimlar(bas + 10010000000 - 1);
    EXPECT_EQ(yon->ActiveDevice()->CurrentSlot(), 599);
    adimlar(bas + 10010000000);
    EXPECT_EQ(yon->ActiveDevice()->CurrentSlot(), 600);
    EXPECT_EQ(kart().sayac().gosterilen, 600);
}

TEST_F(SdiTest, ASlowPictureOrAStalledThreadHoldsTheFrameAndIsNeverLate)
{
    kur({kucuk()}, "Small", "1080p50");
    const qint64 bas = saat.simdiNs();
    sonraki = bas;
    // One new picture a second: the slots between get the previous again.
    for (int i = 0; i < 3; ++i) {
        cikis->CerceveVer(renkli(0xFF000000 | quint32(i + 1), {16, 9}));
        adimlar(bas + (i + 1) * Ns);
    }
    platform::SanalSayac s = kart().sayac();
    EXPECT_EQ(s.gec, 0);
    EXPECT_EQ(s.tekrar, 0);
    EXPECT_EQ(s.gosterilen, 150);
    EXPECT_EQ(cikis->Sayac().Yeni, 3);

    // The thread sleeps through a quarter of a second: the card holds the
    // last frame meanwhile, and scheduling picks up at a slot still to come.
    saat.ilerle(Ns / 4);
    sonraki = saat.simdiNs();
    cikis->CerceveVer(renkli(0xFF0000AA, {16, 9}));
    adimlar(saat.simdiNs() + Ns);
    s = kart().sayac();
    EXPECT_EQ(s.gec, 0);
    EXPECT_EQ(s.tekrar, 10);   // slots 153 .. 162
    EXPECT_EQ(ekranPiksel(0, 0), 0xFF0000AAu);
}

TEST_F(SdiTest, AModeWithoutAUsableSizeOrRateIsRefusedWithOneLogLine)
{
    QStringList loglar;
    const auto eski = TDecklinkManager::Logla;
    TDecklinkManager::Logla = [&](const QString &m) { loglar << m; };
    const DecklinkModKaydi bozuk[] = {
        {"no rate", 16, 9, 0, 50000, dortKod("prog"), dortKod("bz01"), 0},
        {"no size", 0, 0, 1000, 50000, dortKod("prog"), dortKod("bz02"), 0},
        {"too large", 16384, 9, 1000, 50000, dortKod("prog"), dortKod("bz03"), 0},
    };
    for (const DecklinkModKaydi &m : bozuk) {
        loglar.clear();
        kur({{"Card", "Card", {m}, 1}}, "Card", m.ad);
        cikis->CerceveVer(renkli(0xFF00FF00, {16, 9}));
        cikis->CerceveVer(renkli(0xFF00FF00, {16, 9}));
        EXPECT_FALSE(cikis->OnAir()) << m.ad.toStdString();
        EXPECT_FALSE(kart().videoAcik()) << m.ad.toStdString();
        EXPECT_EQ(loglar.size(), 1) << m.ad.toStdString();
        EXPECT_TRUE(loglar.value(0).contains("cannot be used")) << loglar.join(";").toStdString();
    }
    TDecklinkManager::Logla = eski;
}

TEST_F(SdiTest, TheDialogsChoiceStopsStartsOrClearsTheOutput)
{
    standart("1080p60");
    const int p50 = yon->Devices[0]->ModeFind("1080p50");
    cikis->Uygula(0, p50);
    EXPECT_TRUE(cikis->OnAir());
    EXPECT_EQ(kart().mod().modKodu, dortKod("Hp50"));
    EXPECT_EQ(bildirim, 1);

    // Chosen without a mode, the device keeps the one it had: the choice
    // takes it off air, the next push puts it on air again in that mode.
    cikis->Uygula(0, -1);
    EXPECT_FALSE(cikis->OnAir());
    EXPECT_FALSE(kart().oynuyor());
    EXPECT_EQ(yon->ActiveDeviceIndex(), 0);
    EXPECT_EQ(yon->ActiveDevice()->ActiveModeIndex(), p50);
    cikis->CerceveVer(renkli(0xFF00FF00));
    EXPECT_TRUE(cikis->OnAir());
    EXPECT_EQ(kart().mod().modKodu, dortKod("Hp50"));

    // The same choice again: stopped and started all the same.
    const int once = bildirim;
    cikis->Uygula(0, p50);
    EXPECT_TRUE(cikis->OnAir());
    EXPECT_EQ(bildirim, once + 2);

    cikis->Uygula(0, p50);
    cikis->Uygula(-1, -1);
    EXPECT_FALSE(cikis->OnAir());
    EXPECT_FALSE(kart().videoAcik());
    EXPECT_EQ(yon->ActiveDevice(), nullptr);
    const qint64 verilen = cikis->Sayac().Verilen;
    cikis->CerceveVer(renkli(0xFF00FF00));
    EXPECT_EQ(cikis->Sayac().Verilen, verilen);
}

TEST_F(SdiTest, TheOutputThreadFeedsTheCardOnItsClockAndEndsWithTheOutput)
{
    kur({kucuk()}, "Small", "1080p50", true);
    const qint64 slot = Ns / 50;
    cikis->CerceveVer(renkli(0xFF000001, {16, 9}));
    ASSERT_TRUE(bekle([&] { return saat.uyuyor(); }));
    for (int i = 2; i <= 100; ++i) {
        cikis->CerceveVer(renkli(0xFF000000 | quint32(i), {16, 9}));
        saat.ilerle(slot);
        ASSERT_TRUE(bekle([&] { return saat.uyuyor(); })) << i;
    }
    const platform::SanalSayac s = kart().sayac();
    EXPECT_EQ(s.gec, 0);
    EXPECT_EQ(s.dusen, 0);
    EXPECT_EQ(s.tekrar, 0);
    EXPECT_EQ(s.gosterilen, 99);
    // Two slots between hand-over and screen.
    EXPECT_EQ(ekranPiksel(0, 0), 0xFF000000u | 98u);
    cikis->OutputStop();
    EXPECT_FALSE(kart().oynuyor());
    // Starts again with the next frame, with a new thread.
    cikis->CerceveVer(renkli(0xFF0000FF, {16, 9}));
    EXPECT_TRUE(kart().oynuyor());
    ASSERT_TRUE(bekle([&] { return saat.uyuyor(); }));
}

}   // namespace
