// Global hot keys under a private X server: key presses made with XTest, as
// a keyboard would make them, with a focused window of this program that
// records what reaches it.

#include "Yardimci/Corvane/GlobalTuslar.h"

#include "support/Bekle.h"
#include "support/SahteKlavye.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

using Corvane::GlobalTuslar;
using Corvane::TGlobalTuslar;

namespace {

using namespace SahteTus;

// Records the keys (X key codes) that reach it. Key codes, not Qt keys: with
// Ctrl+Alt the server's default map gives the function keys the symbols that
// switch virtual terminals.
class Odak : public QWidget {
public:
    QList<int> basilan;
    void keyPressEvent(QKeyEvent *e) override { basilan << int(e->nativeScanCode()); }
};

class GlobalTuslarX : public ::testing::Test {
protected:
    SahteKlavye k;
    std::unique_ptr<Odak> odak;
    TGlobalTuslar tuslar;
    struct Olay {
        int tus;
        bool alt;
        bool basili;
        bool solCtrl;
    };
    QList<Olay> olaylar;
    QStringList log;
    QList<int> yutulacak{116};   // the keys the handler uses

    void SetUp() override
    {
        static bool vt = false;
        if (!vt) {
            k.vtKapat();
            vt = true;
        }
        TGlobalTuslar::Logla = [this](const QString &m) { log << m; };
        odak = std::make_unique<Odak>();
        odak->setWindowTitle("odak");
        odak->resize(200, 200);
        odak->show();
        odak->activateWindow();
        ASSERT_TRUE(bekle([&] { return QApplication::focusWidget() == odak.get() || odak->isActiveWindow(); }));
        tuslar.OnGlobalTus = [this](TGlobalTuslar *g, int t, bool a, bool b, bool &kullanildi) {
            EXPECT_EQ(g, &tuslar);
            olaylar << Olay{t, a, b, g->SolCtrlBasili()};
            kullanildi = yutulacak.contains(t);
        };
    }
    void TearDown() override
    {
        TGlobalTuslar::Logla = [](const QString &) {};
    }

    // What a press made: the handler's events and the keys the window got.
    struct Sonuc {
        QList<Olay> olaylar;
        QList<int> pencere;
    };
    Sonuc bas(const QList<quint32> &t, int pencereBekle = 1)
    {
        olaylar.clear();
        odak->basilan.clear();
        k.bas(t);
        // The window's own keys come in any case (Control etc.), so wait on the key itself.
        bekle([&] { return !olaylar.isEmpty() || odak->basilan.size() >= pencereBekle; }, 3000);
        // Anything still under way settles: a round trip through the grab's connection and ours.
        dinlen(150);
        return {olaylar, odak->basilan};
    }
    // Whether the window got function key n.
    bool var(const QList<int> &l, int n) { return l.contains(k.kod(F(n))); }
};

TEST_F(GlobalTuslarX, OnlyTheGrabbedCombinationsAreCaughtAndSwallowedWhenUsed)
{
    tuslar.SetTuslar({116, 117});   // F5 used, F6 reported but not used
    tuslar.SetAktif(true);
    ASSERT_TRUE(tuslar.Aktif());
    ASSERT_TRUE(log.isEmpty()) << log.join('\n').toStdString();

    struct Durum {
        const char *ad;
        QList<quint32> tuslar;
        int olay;   // virtual key reported, 0 for none
        bool solCtrl;
        int pencereTus;   // function key that reaches the window, 0 for none
    } durumlar[] = {
        {"Ctrl_L+Alt+F5, used: swallowed", {XK_Control_L, XK_Alt_L, F(5)}, 116, true, 0},
        {"Ctrl_L+Alt+F6, not used: passed on", {XK_Control_L, XK_Alt_L, F(6)}, 117, true, 6},
        {"Ctrl_R+Alt+F5: reported with the right Control", {XK_Control_R, XK_Alt_L, F(5)}, 116, false, 0},
        {"Ctrl+Alt+F7, not watched: untouched", {XK_Control_L, XK_Alt_L, F(7)}, 0, false, 7},
        {"Alt+F5: untouched", {XK_Alt_L, F(5)}, 0, false, 5},
        {"Ctrl+F5: untouched", {XK_Control_L, F(5)}, 0, false, 5},
        {"Ctrl+Alt alone: nothing", {XK_Control_L, XK_Alt_L}, 0, false, 0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Sonuc s = bas(d.tuslar);
        if (d.olay) {
            // key-down only: one event, never the release
            ASSERT_EQ(s.olaylar.size(), 1);
            EXPECT_EQ(s.olaylar[0].tus, d.olay);
            EXPECT_TRUE(s.olaylar[0].alt);
            EXPECT_TRUE(s.olaylar[0].basili);
            EXPECT_EQ(s.olaylar[0].solCtrl, d.solCtrl);
        } else {
            EXPECT_TRUE(s.olaylar.isEmpty());
        }
        for (int f : {5, 6, 7})
            EXPECT_EQ(var(s.pencere, f), f == d.pencereTus) << "F" << f;
    }

    // The lock keys don't hide a combination.
    k.bas({XK_Num_Lock});
    Sonuc s = bas({XK_Control_L, XK_Alt_L, F(5)});
    k.bas({XK_Num_Lock});
    ASSERT_EQ(s.olaylar.size(), 1);
    EXPECT_FALSE(var(s.pencere, 5));
}

TEST_F(GlobalTuslarX, SwitchingOffAndChangingTheKeysMoveTheGrabs)
{
    tuslar.SetTuslar({116});
    tuslar.SetAktif(true);
    tuslar.SetAktif(true);   // no second set of grabs
    ASSERT_TRUE(tuslar.Aktif());
    EXPECT_EQ(bas({XK_Control_L, XK_Alt_L, F(5)}).olaylar.size(), 1);

    tuslar.SetAktif(false);
    Sonuc s = bas({XK_Control_L, XK_Alt_L, F(5)});
    EXPECT_TRUE(s.olaylar.isEmpty());
    EXPECT_TRUE(var(s.pencere, 5));

    tuslar.SetAktif(true);
    yutulacak = {118};
    tuslar.SetTuslar({118});   // F7 now, F5 no longer
    s = bas({XK_Control_L, XK_Alt_L, F(5)});
    EXPECT_TRUE(s.olaylar.isEmpty());
    EXPECT_TRUE(var(s.pencere, 5));
    s = bas({XK_Control_L, XK_Alt_L, F(7)});
    ASSERT_EQ(s.olaylar.size(), 1);
    EXPECT_EQ(s.olaylar[0].tus, 118);
    EXPECT_FALSE(var(s.pencere, 7));
}

TEST_F(GlobalTuslarX, ACombinationHeldByAnotherProgramIsLeftOutAndLogged)
{
    // Another client holds Ctrl+Alt+F5.
    SahteKlavye baska;
    const uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t *e =
        xcb_request_check(baska.c, xcb_grab_key_checked(baska.c, 0, baska.kok, ctrlAlt, baska.kod(F(5)),
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(e, nullptr);

    tuslar.SetTuslar({116});
    tuslar.SetAktif(true);
    EXPECT_FALSE(tuslar.Aktif());   // nothing could be grabbed: not reported as on
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.join('\n').contains("Ctrl+Alt+F5 is held by another program")) << log.join('\n').toStdString();

    log.clear();
    tuslar.SetTuslar({116, 117});
    tuslar.SetAktif(true);   // tried again
    EXPECT_TRUE(tuslar.Aktif());
    EXPECT_TRUE(log.join('\n').contains("Ctrl+Alt+F5 is held by another program"));
    yutulacak = {117};
    Sonuc s = bas({XK_Control_L, XK_Alt_L, F(6)});
    ASSERT_EQ(s.olaylar.size(), 1);
    EXPECT_EQ(s.olaylar[0].tus, 117);
}

TEST_F(GlobalTuslarX, AKeyboardMapThatSwitchesTerminalsIsNamedInTheLog)
{
    constexpr quint32 XF86Switch_VT_5 = 0x1008fe05;
    k.esle(5, {F(5), F(5), F(5), F(5), XF86Switch_VT_5});
    tuslar.SetTuslar({116, 117});
    tuslar.SetAktif(true);
    k.esle(5, {F(5)});
    EXPECT_TRUE(tuslar.Aktif());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("Ctrl+Alt+F5 also switches the virtual terminal")) << log[0].toStdString();
    // named for the operator too, until the grabs go or the map no longer takes it
    EXPECT_EQ(tuslar.SunucuTuslari(), QList<int>{116});
    tuslar.SetAktif(false);
    EXPECT_TRUE(tuslar.SunucuTuslari().isEmpty());
    tuslar.SetAktif(true);
    EXPECT_TRUE(tuslar.SunucuTuslari().isEmpty());
}

}   // namespace
