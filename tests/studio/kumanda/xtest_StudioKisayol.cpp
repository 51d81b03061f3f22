// The Studio's global hot keys end to end under a private X server: the
// settings file switches them on, the program's instance grabs the default
// keys, XTest presses them while a window of this program has the focus.

#include "studio/kumanda/StudioKumanda.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteKlavye.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace SahteTus;

namespace {

class Odak : public QWidget {
public:
    QList<int> basilan;   // X key codes
    void keyPressEvent(QKeyEvent *e) override { basilan << int(e->nativeScanCode()); }
};

class StudioKisayolX : public GeciciEvTest {
protected:
    SahteKlavye k;
    Odak odak;
    TStudioKumanda kumanda;
    QStringList gonderilen;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        k.vtKapat();
        Ayar.Create();
        Ayar.Init();
        QFile f(Ayar.AyarDosyaStudio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Hotkeys]\r\nActive=1\r\n");
        f.close();
        Ayar.AyarlariGetir_Studio();
        ASSERT_TRUE(Ayar.Kisayol_Aktif);

        kumanda.IstemciKomutGonder = [&](const QString &a, const QString &b, const QString &c) {
            gonderilen << QString("%1 %2 %3").arg(a, b, c);
        };
        Corvane::GlobalTuslar().OnGlobalTus = [this](Corvane::TGlobalTuslar *s, int t, bool a, bool b, bool &u) {
            kumanda.GlobalTuslar_OnTus(s, t, a, b, u);
        };
        TStudioKumanda::GlobalTuslarAyarla(Corvane::GlobalTuslar(), Ayar);
        ASSERT_TRUE(Corvane::GlobalTuslar().Aktif());

        odak.resize(200, 200);
        odak.show();
        odak.activateWindow();
        ASSERT_TRUE(bekle([&] { return odak.isActiveWindow(); }));
    }
    void TearDown() override
    {
        Corvane::GlobalTuslar().SetAktif(false);
        Corvane::GlobalTuslar().OnGlobalTus = nullptr;
        GeciciEvTest::TearDown();
    }
    // True when function key n reached the window.
    bool bas(QList<quint32> tuslar, int n)
    {
        odak.basilan.clear();
        k.bas(tuslar);
        const int kod = k.kod(F(n));
        // a swallowed key never comes: a bounded wait says so
        return bekle([&] { return odak.basilan.contains(kod); }, 1000);
    }
};

TEST_F(StudioKisayolX, PlayStopIsSentAndSwallowedOtherKeysPassOn)
{
    EXPECT_FALSE(bas({XK_Control_L, XK_Alt_L, F(5)}, 5));
    EXPECT_EQ(gonderilen, QStringList({"PROMPTER BASLADUR "}));

    // no action on F10: never grabbed
    gonderilen.clear();
    EXPECT_TRUE(bas({XK_Control_L, XK_Alt_L, F(10)}, 10));
    // the right Control: grabbed, not used, so handed on to the window
    EXPECT_TRUE(bas({XK_Control_R, XK_Alt_L, F(5)}, 5));
    EXPECT_TRUE(gonderilen.isEmpty());

    // switched off in the settings: every key reaches the window again
    Ayar.Kisayol_Aktif = false;
    TStudioKumanda::GlobalTuslarAyarla(Corvane::GlobalTuslar(), Ayar);
    EXPECT_TRUE(bas({XK_Control_L, XK_Alt_L, F(5)}, 5));
    EXPECT_TRUE(gonderilen.isEmpty());
}

}   // namespace
