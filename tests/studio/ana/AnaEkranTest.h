#pragma once
// The main window of a window test in a private HOME: its settings written,
// the window shown, and the link to a stand-in engine for the tests that
// have one. ac() does the whole set-up; a test that needs a step of its own
// in between runs ayarlariOku(), olustur() and goster() itself.
#include "studio/ana/AnaEkran.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Ayar.h"

#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class AnaEkranTest : public GeciciEvTest {
protected:
    std::unique_ptr<SahteMesaj> mesaj;
    std::unique_ptr<SahteMotor> motor;   // made by motorKur()
    std::unique_ptr<TAnaEkran> ekran;
    quint16 port = 0;   // the stand-in engine's, also while it is closed
    // "PV Studio Settings.ini" as the first ayarlariOku() writes it: by default
    // an engine that nothing listens for, so that no test reaches one by chance.
    QByteArray ayar = "[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=1\n";
    bool ayarYazildi = false;
    int surumGecikme = 3600000;   // the release check stays away unless a test wants it

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        mesaj = std::make_unique<SahteMesaj>();
    }
    void TearDown() override
    {
        if (ekran)
            ekran->Editor()->DegistiAyarla(false);   // no save question on the way out
        ekran.reset();
        motor.reset();
        mesaj.reset();
        GeciciEvTest::TearDown();
    }

    // The settings' engine section for an engine on that port: the remote one,
    // or the Studio's own when yerel.
    static QByteArray motorAyari(quint16 motorPort, bool yerel = false)
    {
        return QString("[Engine]\nLocal=%1\nLocalPort=%2\nRemoteAddress=127.0.0.1\nRemotePort=%2\n")
            .arg(yerel ? 1 : 0)
            .arg(motorPort)
            .toLatin1();
    }
    // A stand-in engine on a free port, which the settings name.
    void motorKur()
    {
        motor = std::make_unique<SahteMotor>();
        port = motor->port();
        ayar = motorAyari(port);
    }

    void ayarYaz(const QByteArray &metin)
    {
        ayar = metin;
        Yaz(ev->calisma() + "PV Studio Settings.ini", ayar);
        ayarYazildi = true;
    }
    // A window opened again reads what the one before it saved.
    void ayarlariOku()
    {
        if (!ayarYazildi)
            ayarYaz(ayar);
        AyarlarBaslat(Ayar);
    }
    void olustur()
    {
        ekran = std::make_unique<TAnaEkran>();
        ekran->SurumDenetimGecikme = surumGecikme;
    }
    void goster()
    {
        ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ekran.get()));
        ekran->activateWindow();
        (void)QTest::qWaitForWindowActive(ekran.get());   // best effort; the test goes on either way
    }
    void ac()
    {
        ayarlariOku();
        olustur();
        goster();
    }

    // Connected to the stand-in engine, its first status poll taken away.
    bool baglan()
    {
        if (!ekran->IstemciYonetim()->Bagli())
            ekran->EngineBaglan->click();
        if (!bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }))
            return false;
        bekle([&] { return motor->satirlar().contains("DURUM BILGI "); });
        motor->gelen.clear();
        return true;
    }
    // Lines received apart from the status poll.
    QList<QByteArray> komutlar() const
    {
        QList<QByteArray> l = motor->satirlar();
        l.removeAll("DURUM BILGI ");
        return l;
    }
    QList<QByteArray> komutBekle(int n, int msn = 5000) const
    {
        bekle([&] { return komutlar().size() >= n; }, msn);
        return komutlar();
    }
};
