// SDI from the real engine, in this process, on the virtual card its settings
// name: the gate puts the card on air only with a device and a mode, the
// scroll reaches the card through the frame dispatcher on every slot of the
// mode with none late, and the stop frame is the picture the card keeps.
#include "engine/Ana.h"
#include "engine/MotorKomutBag.h"
#include "Yardimci/EngineAyar.h"
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/CikisYuzey.h"
#include "engine/cikis/SdiCikis.h"
#include "platform/DecklinkApi.h"
#include "platform/SanalDecklink.h"

#include "Yardimci/ProYardimci.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/Program.h"
#include "xtest_AnaMotor.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

QString betik()
{
    QString html;
    for (int i = 0; i < 60; ++i)
        html +=
            QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
    return html;
}

const QString Stil = "body { color: #FFFFFF; font-size: 40px; } h1 { font-size: 100%; background-color: #FFFFFF; "
                     "color: #000000; }";

// The card the engine's default API offers: the same one the engine drives.
platform::SanalAygit &kart()
{
    return *static_cast<platform::SanalDecklink &>(platform::varsayilanDecklinkApi()).aygit(0);
}

// Whether the card's picture is the frame stretched over it, nearest pixel
// centres, sampled on a grid.
bool kartta(const platform::DecklinkKare &k, const QImage &cerceve)
{
    const int sg = cerceve.width(), sy = cerceve.height(), hg = k.genislik(), hy = k.yukseklik();
    for (int y = 0; y < hy; y += 23)
        for (int x = 0; x < hg; x += 37) {
            const quint32 kp = reinterpret_cast<const quint32 *>(k.veri() + qsizetype(y) * k.satirBayt())[x];
            const int cx = int(qint64(2 * x + 1) * sg / (2 * qint64(hg)));
            const int cy = int(qint64(2 * y + 1) * sy / (2 * qint64(hy)));
            if (kp != reinterpret_cast<const quint32 *>(cerceve.constScanLine(cy))[cx])
                return false;
        }
    return true;
}

// A copy of the card's picture (its frames are reused).
QByteArray resim(const std::shared_ptr<const platform::DecklinkKare> &k)
{
    return k ? QByteArray(reinterpret_cast<const char *>(k->veri()), qsizetype(k->satirBayt()) * k->yukseklik())
             : QByteArray();
}

class SdiMotorTest : public GeciciEvTest {
protected:
    std::unique_ptr<TEngineAyar> ayar;
    std::unique_ptr<TPVEngine> pencere;

    void TearDown() override
    {
        pencere.reset();
        ayar.reset();
        GeciciEvTest::TearDown();
    }
    // An engine with NDI off, so the card is the only output.
    void baslat(const QString &kartAd, const QString &mod, bool ekranGizle)
    {
        pencere.reset();
        QDir().mkpath(ev->calisma());
        QFile f(ev->calisma() + "PV Engine Settings.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=640x360\nOutputBoard=%2\nOutputMode=%3\n"
                        "HideDisplayWhenOutput=%4\n[NDI]\nActive=0\n")
                    .arg(MotorSureci::bosPort())
                    .arg(kartAd, mod)
                    .arg(ekranGizle ? 1 : 0)
                    .toLatin1());
        f.close();
        ayar = std::make_unique<TEngineAyar>();
        ayar->DizinCalisma = ev->calisma();
        pencere = std::make_unique<TPVEngine>(*ayar);
        pencere->KapatmaOnayi = [] { return true; };
        pencere->show();
    }
    QWidget *yuzey() const
    {
        for (QWidget *w : pencere->findChildren<QWidget *>())
            if (dynamic_cast<ICikisSunum *>(w))
                return w;
        return nullptr;
    }
    void betikYukle()
    {
        pencere->KomutBag().IcerikYazi(betik());
        pencere->KomutBag().IcerikStil(Stil);
        pencere->IcerikUygula();
        ASSERT_TRUE(bekle([&] { return pencere->KomutBag().KayanBlokYukseklik() > 2000; }, 20000));
    }
};

}   // namespace

TEST_F(SdiMotorTest, TheGateTakesTheCardOnAirOnlyWithADeviceAndAMode)
{
    struct TDurum {
        const char *ad;
        QString kart, mod;
        bool yayinda;
    };
    const std::vector<TDurum> durumlar = {
        {"device and mode", "Pravio Virtual SDI", "1080p50", true},
        {"no mode", "Pravio Virtual SDI", "", false},
        {"a mode the card does not offer", "Pravio Virtual SDI", "1080p61", false},
        {"no device", "", "1080p50", false},
        {"a device that is not there", "Other Card", "1080p50", false},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        baslat(d.kart, d.mod, true);
        QWidget *y = yuzey();
        ASSERT_NE(y, nullptr);
        if (d.yayinda) {
            // the first push puts the card on air, and the screen hides while it is
            ASSERT_TRUE(bekle([&] { return kart().oynuyor() && kart().sayac().gosterilen > 0; }, 20000));
            EXPECT_EQ(kart().mod().ad, d.mod);
            EXPECT_TRUE(bekle([&] { return !y->isVisible(); }));
            EXPECT_GE(pencere->Cikislar().BesteSayisi(), 1);
        } else {
            // shown and painted: the first push has been, and nothing went out
            ASSERT_TRUE(
                bekle([&] { return y->isVisible() && dynamic_cast<ICikisSunum *>(y)->CizimSayisi() > 0; }, 20000));
            pencere->Yenile();
            EXPECT_FALSE(kart().oynuyor());
            EXPECT_EQ(pencere->Cikislar().BesteSayisi(), 0);   // no output wanted a frame
            EXPECT_TRUE(y->isVisible());
        }
        pencere->close();
        pencere.reset();
        EXPECT_FALSE(kart().oynuyor());   // the close takes the card off air
    }
}

TEST_F(SdiMotorTest, TheScrollReachesTheCardOnEverySlotAndTheStopFrameStays)
{
    struct TMod {
        const char *ad;
        double hiz;   // frames a second
    };
    for (const TMod &m : {TMod{"1080p50", 50.0}, TMod{"1080p59.94", 60000.0 / 1001}}) {
        SCOPED_TRACE(m.ad);
        baslat("Pravio Virtual SDI", m.ad, false);
        betikYukle();
        ASSERT_TRUE(bekle([&] { return kart().oynuyor(); }, 20000));
        ASSERT_EQ(kart().mod().ad, QString(m.ad));
        pencere->KomutBag().SetPrompterHiz(5);
        pencere->KomutBag().PrompterBaslat();
        // past the start, then three seconds of the card's slots
        ASSERT_TRUE(bekle([&] { return pencere->KomutBag().PrompterKonum() < -100; }, 20000));
        // the clock starts with the first count and stops with the last, so the
        // picture's encoding between them cannot count as slots without time
        QElapsedTimer saat;
        saat.start();
        const platform::SanalSayac s0 = kart().sayac();
        const int b0 = pencere->Cikislar().BesteSayisi();
        const QByteArray k0 = resim(kart().ekrandaki());
        const qint64 slotlar = qint64(3 * m.hiz);
        ASSERT_TRUE(bekle(
            [&] {
                const platform::SanalSayac s = kart().sayac();
                return s.gosterilen + s.tekrar - s0.gosterilen - s0.tekrar >= slotlar;
            },
            20000));
        const platform::SanalSayac s1 = kart().sayac();
        const double gecen = saat.nsecsElapsed() / 1e9;
        const qint64 yeni = s1.gosterilen - s0.gosterilen;
        const qint64 gecenSlot = yeni + s1.tekrar - s0.tekrar;
        // the card runs on the mode's clock and is given a frame for (nearly) every
        // slot, none late; the dispatcher composed the scroll's frames for it at
        // (nearly) that rate (a frame held over a stall is given again, not composed)
        EXPECT_NEAR(gecenSlot / gecen, m.hiz, m.hiz * 0.1);
        // A loaded machine composes fewer of them and can wake the output thread
        // past its two frames ahead: the share asked for shrinks with the load
        // and a late frame is allowed only then, the card's clock above does not.
        const int yuk = beklemeCarpan();
        const qint64 gecIzin = slotlar * (yuk - 1) / 50;
        EXPECT_LE(s1.gec - s0.gec, gecIzin);
        EXPECT_GE(yeni, gecenSlot * 3 / (4 * yuk));
        EXPECT_GE(pencere->Cikislar().BesteSayisi() - b0, gecenSlot * 3 / (4 * yuk));
        const QByteArray k1 = resim(kart().ekrandaki());
        ASSERT_FALSE(k0.isEmpty());
        EXPECT_NE(k0, k1);   // the picture moved

        // the stop frame is never skipped: the card ends on the picture at the
        // stop position and keeps it
        pencere->KomutBag().PrompterDurdur();
        EXPECT_EQ(pencere->KomutBag().PrompterHiz(), 0);
        const QImage *son = pencere->Cikislar().GuncelCerceve();   // the stop push's frame
        ASSERT_NE(son, nullptr);
        const QImage durus = son->copy();
        ASSERT_TRUE(bekle([&] {
            const auto k = kart().ekrandaki();
            return k && kartta(*k, durus);
        }));
        const platform::SanalSayac s2 = kart().sayac();
        ASSERT_TRUE(bekle([&] {
            const platform::SanalSayac s = kart().sayac();
            return s.gosterilen + s.tekrar > s2.gosterilen + s2.tekrar + 10;
        }));
        EXPECT_TRUE(kartta(*kart().ekrandaki(), durus));
        EXPECT_LE(kart().sayac().gec - s0.gec, gecIzin);
        pencere->close();
        pencere.reset();
    }
}

// "YAYIN GORUNTU" shows what goes out: at the card's mode size while SDI is
// on air, else at the output frame's own size.
TEST_F(SdiMotorTest, TheSnapshotHasTheModeSizeWhileOnAir)
{
    struct TDurum {
        const char *ad;
        QString kart, mod;
        QSize boyut;
    };
    const std::vector<TDurum> durumlar = {
        {"on air in 720p50", "Pravio Virtual SDI", "720p50", {1280, 720}},
        {"on air in PAL", "Pravio Virtual SDI", "PAL", {720, 576}},
        {"no card", "", "", {640, 360}},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        baslat(d.kart, d.mod, false);
        betikYukle();
        if (!d.kart.isEmpty())
            ASSERT_TRUE(bekle([&] { return kart().oynuyor(); }, 20000));
        const QImage resim = QImage::fromData(QByteArray::fromBase64(pencere->GoruntuKodla(100)()), "PNG");
        ASSERT_FALSE(resim.isNull());
        EXPECT_EQ(resim.size(), d.boyut);
        pencere->close();
        pencere.reset();
    }
}

// Closing is how an output usually leaves the air: what its counters did after
// the last line written (at most one a minute) is written then, not lost.
TEST_F(SdiMotorTest, TheCloseWritesTheCountersNotWrittenYet)
{
    std::atomic<bool> gunlukAcik{true};
    TProYardimci::GunlukBagla(&gunlukAcik, ev->calisma() + "Logs/", "Engine");
    auto satirlar = [&] { return int(loglar(ev->calisma()).count("SDI frames:")); };
    baslat("Pravio Virtual SDI", "1080p50", false);
    ASSERT_TRUE(bekle([&] { return kart().oynuyor(); }, 20000));
    // the text stands still, so every slot gets the previous frame again: the first
    // change is written at once, the next ones wait for the minute
    ASSERT_TRUE(bekle([&] { return satirlar() == 1; }, 20000));
    const qint64 yazilan = pencere->Sdi().Sayac().Tutulan;
    ASSERT_TRUE(bekle([&] { return pencere->Sdi().Sayac().Tutulan > yazilan + 10; }, 20000));
    EXPECT_EQ(satirlar(), 1);
    pencere->close();
    pencere.reset();
    EXPECT_EQ(satirlar(), 2) << loglar(ev->calisma()).toStdString();
    TProYardimci::GunlukBagla(nullptr, QString(), QString());
}
