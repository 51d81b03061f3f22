// The main window's on-air side while the engine link comes and goes: the
// preview follows an engine window that opens after the connect and never
// keeps a picture of an engine that is gone; Play is lit only while linked;
// the speed column's buttons keep their places.
#include "studio/ana/AnaEkran.h"

#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "studio/onizle/OnizleCerceve.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"
#include "support/SahteMotorPencere.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr quint32 PlayRenk = 0xFF7CFC00;

class AnaEkranOnizleX : public GeciciEvTest {
protected:
    std::unique_ptr<SahteMesaj> mesaj;
    std::unique_ptr<SahteMotor> motor;
    std::unique_ptr<TAnaEkran> ekran;
    quint16 port = 0;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        mesaj = std::make_unique<SahteMesaj>();
        motor = std::make_unique<SahteMotor>();
        port = motor->port();
        // An engine at a configured address: the Studio starts none of its own.
        Yaz(ev->calisma() + "PV Studio Settings.ini",
            QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=%1\n").arg(port).toLatin1());
        Yaz(ev->calisma() + "PV User Settings.ini", "[Preview]\nEnabled=1\nFps=50\n");
        AyarlarBaslat(Ayar);
        ekran = std::make_unique<TAnaEkran>();
        ekran->SurumDenetimGecikme = 3600000;
        ekran->IstemciYonetim()->YenidenBaglanAralik = 100;
        ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ekran.get()));
    }
    void TearDown() override
    {
        if (ekran)
            ekran->Editor()->DegistiAyarla(false);
        ekran.reset();
        motor.reset();
        mesaj.reset();
        GeciciEvTest::TearDown();
    }
    bool baglan()
    {
        ekran->EngineBaglan->click();
        return bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); });
    }
    QImage resim() const { return ekran->OnizleCerceve->Onizle()->Resim(); }
    quint32 playRenk() const { return ekran->PromptBaslat->SvgNesne()->FixedColor(); }
    static std::unique_ptr<SahteMotorPencere> motorPenceresi(QSize boy)
    {
        auto p = std::make_unique<SahteMotorPencere>("PravioEngine", "Pravio Engine", QRect{QPoint(0, 0), boy});
        return QTest::qWaitForWindowExposed(p.get()) ? std::move(p) : nullptr;
    }
};

TEST_F(AnaEkranOnizleX, AnEngineWindowThatOpensAfterTheConnectIsPreviewedUnasked)
{
    ASSERT_TRUE(ekran->OnizleKomutAktif->isChecked());
    ASSERT_TRUE(baglan());
    QTest::qWait(200);   // the connect's own capture found no window
    EXPECT_TRUE(resim().isNull());

    const auto engine = motorPenceresi({640, 360});
    ASSERT_TRUE(engine);
    EXPECT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({640, 360}); }));
    EXPECT_TRUE(ekran->OnizleSaat()->isActive());
}

TEST_F(AnaEkranOnizleX, AGoneEngineLeavesNoPictureAndNoLitPlayUntilANewOneIsThere)
{
    EXPECT_NE(playRenk(), PlayRenk);   // nothing to play on yet
    auto engine = motorPenceresi({640, 360});
    ASSERT_TRUE(engine);
    ASSERT_TRUE(baglan());
    ASSERT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({640, 360}); }));
    EXPECT_EQ(playRenk(), PlayRenk);

    // the engine dies: its link and its window go
    motor->kes();
    motor.reset();
    engine.reset();
    ASSERT_TRUE(bekle([&] { return !ekran->IstemciYonetim()->Bagli(); }));
    EXPECT_TRUE(bekle([&] { return resim().isNull(); }));
    EXPECT_NE(playRenk(), PlayRenk);
    QTest::qWait(300);
    EXPECT_TRUE(resim().isNull());   // and stays so

    // a new engine: its picture and Play come back
    motor = std::make_unique<SahteMotor>(port);
    ASSERT_TRUE(motor->sunucu.isListening());
    engine = motorPenceresi({320, 180});
    ASSERT_TRUE(engine);
    EXPECT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }));
    EXPECT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({320, 180}); }));
    EXPECT_EQ(playRenk(), PlayRenk);
}

TEST_F(AnaEkranOnizleX, TheSpeedColumnsButtonsKeepTheirPlacesWhenTheLinkComesAndGoes)
{
    const QList<QWidget *> dugmeler = {ekran->HizYukari,        ekran->HizAsagi,     ekran->PromptGitOnceki,
                                       ekran->PromptGitSonraki, ekran->PromptGitBas, ekran->PromptGitSon};
    const auto yerler = [&] {
        QList<QPoint> l;
        for (QWidget *d : dugmeler)
            l << d->mapTo(ekran->PanelKumanda, QPoint(0, 0));
        return l;
    };
    QApplication::processEvents();
    const QList<QPoint> bagsiz = yerler();
    ASSERT_FALSE(ekran->HizBarKayanBelgeOran->isVisible());

    ASSERT_TRUE(baglan());
    ASSERT_TRUE(bekle([&] { return ekran->HizBarKayanBelgeOran->isVisible(); }));
    dinlen(100);   // the layout has had its turn
    EXPECT_EQ(yerler(), bagsiz);

    motor->kes();
    ASSERT_TRUE(bekle([&] { return !ekran->HizBarKayanBelgeOran->isVisible(); }));
    dinlen(100);
    EXPECT_EQ(yerler(), bagsiz);
}

}   // namespace
