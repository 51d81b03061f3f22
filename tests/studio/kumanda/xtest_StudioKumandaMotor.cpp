// A controller on the Studio's side drives the real engine through the
// Studio: a pseudo-terminal stands in for the serial controller, the engine
// runs under a private X server, and the main window's client and speed bar
// are stood in for by the test.

#include "studio/kumanda/StudioKumanda.h"

#include "Yardimci/Ayar.h"
#include "engine/kumanda/KumandaYardimci.h"
#include "engine/xtest_AnaMotor.h"
#include "support/Bekle.h"
#include "support/SahteCihaz.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray rf(int komHiz, int komBtn)
{
    return QString("[pvp]Veri=Data\r\nATur=PV RFR\r\nKTur=PV RFC\r\nKomHiz=%1\r\nKomBtn=%2\r\n[/pvp]")
        .arg(komHiz)
        .arg(komBtn)
        .toLatin1();
}

class StudioKumandaMotorX : public MotorXTest {
protected:
    TStudioKumanda kumanda;
    int bar = 0;   // the speed bar, 0..15
    int gonderilen = 0;

    void SetUp() override
    {
        MotorXTest::SetUp();
        Ayar.Engine_Lokal = false;
        Ayar.Engine_UzakKumanda = true;
        kumanda.IstemciKomutGonder = [this](const QString &k, const QString &p1, const QString &p2) {
            ++gonderilen;
            s.write(QString("%1 %2 %3\r\n").arg(k, p1, p2).toUtf8());
            s.flush();
        };
        auto cubuk = [this](int v) {
            v = std::clamp(v, 0, 15);
            if (v != bar) {
                bar = v;
                kumanda.IstemciKomutGonder("PROMPTER", "HIZ", QString::number(bar));
            }
        };
        kumanda.HizCubukAyarla = cubuk;
        kumanda.HizYukariClick = [this, cubuk] { cubuk(bar + 1); };
        kumanda.HizAsagiClick = [this, cubuk] { cubuk(bar - 1); };
    }
    void TearDown() override
    {
        Ayar.Engine_Lokal = true;
        Ayar.Engine_UzakKumanda = false;
        MotorXTest::TearDown();
    }
    QString hiz()
    {
        const QByteArray d = motorSor(s, "DURUM BILGI \r\n");
        return QRegularExpression(" PrompterHiz=\"([^\"]*)\"").match(QString::fromUtf8(d)).captured(1);
    }
};

TEST_F(StudioKumandaMotorX, APseudoTerminalControllerDrivesTheEngine)
{
    SahtePty pty;
    ASSERT_TRUE(pty.acik());
    // the Studio's build leaves the engine's copies of the switches off, so it opens the port
    TKumanda k(TKumandaAyar{0, false, false});
    k.KumandaPort.Port = pty.ad();
    k.OnKumandaOkundu = [this](TKumanda *g) { kumanda.KumandaYonetim_OnVeri(g); };
    ASSERT_TRUE(k.PortAc());

    struct Adim {
        QByteArray cerceve;
        const char *hiz;
    } adimlar[] = {
        {rf(10, 0), "6"},                                   // the handset's slider
        {rf(10, 4), "0"},                                   // down key: start or stop
        {"[pvp]ATur=PV JOG\r\nKomHizF=1\r\n[/pvp]", "7"},   // wheel one step back: faster
        {"[pvp]ATur=PV JOG\r\nKomHizF=-1\r\n[/pvp]", "6"},
    };
    for (const Adim &a : adimlar) {
        SCOPED_TRACE(a.cerceve.constData());
        ASSERT_TRUE(pty.yaz(a.cerceve));
        EXPECT_TRUE(bekle([&] { return hiz() == a.hiz; }, 5000)) << hiz().toStdString();
    }

    // a local engine configured: the Studio leaves the controller alone
    Ayar.Engine_Lokal = true;
    const int once = gonderilen;
    ASSERT_TRUE(pty.yaz(rf(5, 4)));
    ASSERT_TRUE(bekle([&] { return k.KumandaMesaj.Hiz == 11 && k.KumandaMesaj.TusAsagi; }, 5000));   // read
    EXPECT_EQ(gonderilen, once);
}

}   // namespace
