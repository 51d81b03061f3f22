// The main window's on-air side while the engine link comes and goes: the
// preview follows an engine window that opens after the connect and never
// keeps a picture of an engine that is gone; Play is lit only while linked;
// the speed column's buttons keep their places.
#include "studio/ana/AnaEkranTest.h"

#include "studio/onizle/OnizleCerceve.h"

#include "support/SahteMotorPencere.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr quint32 PlayRenk = 0xFF7CFC00;

class AnaEkranOnizleX : public AnaEkranTest {
protected:
    void SetUp() override
    {
        AnaEkranTest::SetUp();
        // An engine at a configured address: the Studio starts none of its own.
        motorKur();
        Yaz(ev->calisma() + "PV User Settings.ini", "[Preview]\nEnabled=1\nFps=50\n");
        ayarlariOku();
        olustur();
        ekran->IstemciYonetim()->YenidenBaglanAralik = 100;
        goster();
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
