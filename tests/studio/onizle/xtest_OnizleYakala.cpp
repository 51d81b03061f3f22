// The Studio's preview under a private X server: a stand-in engine window
// of this process (the engine's class and title, four coloured quadrants)
// captured into the preview frame by the timer.

#include "studio/onizle/OnizleCerceve.h"
#include "studio/onizle/OnizleYakala.h"

#include "Yardimci/Ayar.h"
#include "platform/XPencereYakala.h"
#include "support/Bekle.h"
#include "support/SahteMotorPencere.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {

bool gosterildi(QWidget &w)
{
    return bekle([&] { return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed(); });
}

// The colour at a point, compared loosely (scaling blends at the borders only).
bool renk(const QImage &im, QPoint p, QColor c)
{
    const QColor g = im.pixelColor(p);
    return std::abs(g.red() - c.red()) < 8 && std::abs(g.green() - c.green()) < 8 && std::abs(g.blue() - c.blue()) < 8;
}

class OnizleX : public ::testing::Test {
protected:
    QWidget ana;
    TOnizleCerceve *cerceve = new TOnizleCerceve(&ana);
    QWidget *panel = new QWidget(&ana);
    TOnizleYakala y{cerceve, &ana};
    struct {
        bool aktif, flip, mirror;
        int olcek, fps;
    } eski{Ayar.Onizle_Aktif, Ayar.Onizle_Flip, Ayar.Onizle_Mirror, Ayar.Onizle_Olcek, Ayar.Onizle_Fps};

    void SetUp() override
    {
        Ayar.Onizle_Olcek = 100;
        Ayar.Onizle_Flip = Ayar.Onizle_Mirror = false;
        ana.setWindowTitle("Studio");
        ana.setGeometry(1000, 600, 600, 400);
        cerceve->setGeometry(10, 10, 336, 196);   // the picture inside: 320 x 180
        panel->setObjectName("OnizleBilgiPanel");
        panel->setGeometry(20, 20, 50, 50);
        cerceve->SetBilgiPanel(panel);
        y.EkranYakalaSaatOlustur();
        y.SaatAralikAyarla(50);
        ana.show();
        ASSERT_TRUE(gosterildi(ana));
    }
    void TearDown() override
    {
        Ayar.Onizle_Aktif = eski.aktif;
        Ayar.Onizle_Flip = eski.flip;
        Ayar.Onizle_Mirror = eski.mirror;
        Ayar.Onizle_Olcek = eski.olcek;
        Ayar.Onizle_Fps = eski.fps;
    }
    QImage resim() const { return cerceve->Onizle()->Resim(); }
    // The frame as shown; the picture's quadrant centres in frame coordinates.
    QImage ekran() { return cerceve->grab().toImage(); }
};

TEST_F(OnizleX, ShowsTheEngineWindowAtEachScale)
{
    SahteMotorPencere engine("PravioEngine", "Pravio Engine", {0, 0, 960, 540});
    ASSERT_TRUE(gosterildi(engine));
    y.OnizleKomutAktifClick(true);
    EXPECT_TRUE(Ayar.Onizle_Aktif);
    EXPECT_TRUE(y.EkranYakalaSaat()->isActive());
    EXPECT_EQ(y.EkranYakalaSaat()->interval(), 20);
    EXPECT_TRUE(cerceve->Onizle()->isVisible());
    // captured at once, then by the timer until the picture is the window's
    ASSERT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({960, 540}); }));

    // Display scales in 100..250 make the picture smaller, whole; others count as 100.
    struct {
        int olcek;
        QSize boy;
    } durumlar[] = {
        {150, {640, 360}}, {250, {384, 216}}, {125, {768, 432}}, {90, {960, 540}}, {300, {960, 540}}, {100, {960, 540}},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.olcek);
        Ayar.Onizle_Olcek = d.olcek;
        ASSERT_TRUE(bekle([&] { return resim().size() == d.boy; })) << resim().width() << "x" << resim().height();
        const QImage r = resim();
        const int w = r.width(), h = r.height();
        // not cut: all four quadrants, each in its place
        EXPECT_TRUE(renk(r, {w / 4, h / 4}, Qt::red));
        EXPECT_TRUE(renk(r, {3 * w / 4, h / 4}, Qt::green));
        EXPECT_TRUE(renk(r, {w / 4, 3 * h / 4}, Qt::blue));
        EXPECT_TRUE(renk(r, {3 * w / 4, 3 * h / 4}, Qt::yellow));
    }
}

TEST_F(OnizleX, MirrorAndFlipTurnThePictureInTheFrame)
{
    SahteMotorPencere engine("PravioEngine", "Pravio Engine", {0, 0, 640, 360});
    ASSERT_TRUE(gosterildi(engine));
    y.OnizleKomutAktifClick(true);
    ASSERT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({640, 360}); }));
    // picture area 8 px in: 320 x 180, the quadrant centres at x 8+80 / 8+240, y 8+45 / 8+135
    const QPoint solUst{88, 53}, sagUst{248, 53}, solAlt{88, 143}, sagAlt{248, 143};
    struct {
        bool mirror, flip;
        QPoint kirmizi, sari;
    } durumlar[] = {
        {false, false, solUst, sagAlt},
        {true, false, sagUst, solAlt},
        {false, true, solAlt, sagUst},
        {true, true, sagAlt, solUst},   // half a turn
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(testing::Message() << "mirror " << d.mirror << " flip " << d.flip);
        Ayar.Onizle_Mirror = d.mirror;
        y.OnizleFlipClick(d.flip);
        EXPECT_EQ(Ayar.Onizle_Flip, d.flip);
        const QImage e = ekran();
        EXPECT_TRUE(renk(e, d.kirmizi, Qt::red));
        EXPECT_TRUE(renk(e, d.sari, Qt::yellow));
        EXPECT_TRUE(renk(e, {2, 2}, QColor::fromRgba(TOnizleCerceve::Zemin)));   // the frame around it
    }
    EXPECT_NE(TOnizleYakala::OnizleFlipIkon(true), TOnizleYakala::OnizleFlipIkon(false));
    EXPECT_TRUE(TOnizleYakala::OnizleFlipIkon(true).contains("viewBox=\"0 0 384 512\""));
}

TEST_F(OnizleX, WithoutAnEngineWindowThePictureIsClearedAndTheTimerKeepsLooking)
{
    y.OnizleKomutAktifClick(true);
    EXPECT_TRUE(y.EkranYakalaSaat()->isActive());   // the first tick found none and looks on
    EXPECT_TRUE(resim().isNull());

    auto engine = std::make_unique<SahteMotorPencere>("PravioEngine", "Pravio Engine", QRect{0, 0, 640, 360});
    ASSERT_TRUE(gosterildi(*engine));
    // the window that came later is found without being asked again
    ASSERT_TRUE(bekle([&] { return !resim().isNull(); }));
    EXPECT_TRUE(y.EkranYakalaSaat()->isActive());

    // gone: no frozen picture stays, and a new window is taken up again
    engine.reset();
    ASSERT_TRUE(bekle([&] { return resim().isNull(); }));
    EXPECT_TRUE(y.EkranYakalaSaat()->isActive());
    EXPECT_TRUE(renk(ekran(), {100, 100}, QColor::fromRgba(TOnizleCerceve::Zemin)));
    engine = std::make_unique<SahteMotorPencere>("PravioEngine", "Pravio Engine", QRect{0, 0, 320, 180});
    ASSERT_TRUE(gosterildi(*engine));
    ASSERT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({320, 180}); }));
}

TEST_F(OnizleX, NoCaptureWhileMinimisedNarrowOrSwitchedOff)
{
    int arama = 0, yakalama = 0;
    y.SetYakalayici({[&] {
                         ++arama;
                         return quint32(1);
                     },
                     [&](quint32, QImage &h, double) {
                         ++yakalama;
                         h = QImage(4, 4, QImage::Format_RGB32);
                         return true;
                     }});
    y.OnizleKomutAktifClick(true);
    EXPECT_EQ(yakalama, 1);

    ana.showMinimized();
    ASSERT_TRUE(bekle([&] { return ana.isMinimized(); }));
    arama = yakalama = 0;
    y.EkranYakalaSaatTimer();
    EXPECT_EQ(arama + yakalama, 0);
    EXPECT_TRUE(y.EkranYakalaSaat()->isActive());   // it keeps running
    ana.showNormal();
    ASSERT_TRUE(bekle([&] { return !ana.isMinimized(); }));

    cerceve->resize(21, 100);   // picture 5 px wide
    y.EkranYakalaSaatTimer();
    EXPECT_EQ(arama + yakalama, 0);
    cerceve->resize(22, 100);
    y.EkranYakalaSaatTimer();
    EXPECT_EQ(yakalama, 1);

    y.OnizleKomutAktifClick(false);
    EXPECT_FALSE(Ayar.Onizle_Aktif);
    EXPECT_FALSE(y.EkranYakalaSaat()->isActive());
    EXPECT_FALSE(cerceve->Onizle()->isVisible());
}

// The picture is shown in a window of its own; the NDI panel laid over it is
// still seen on the screen, and where it was the picture shows again.
TEST_F(OnizleX, ThePanelOverThePictureIsSeenOnTheScreen)
{
    SahteMotorPencere engine("PravioEngine", "Pravio Engine", {0, 0, 960, 540});
    ASSERT_TRUE(gosterildi(engine));
    ana.raise();
    ana.activateWindow();
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::magenta);
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    panel->raise();
    y.OnizleKomutAktifClick(true);
    ASSERT_TRUE(bekle([&] { return resim() == SahteMotorPencere::beklenen({960, 540}); }));
    const QPoint orta = panel->mapToGlobal(panel->rect().center());
    const auto ekrandaki = [&] {
        return ana.screen()->grabWindow(0, orta.x(), orta.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    for (const bool gorunur : {true, false, true}) {
        SCOPED_TRACE(gorunur);
        panel->setVisible(gorunur);
        // The picture's top-left quadrant is red.
        const QColor beklenen = gorunur ? QColor(Qt::magenta) : QColor(Qt::red);
        EXPECT_TRUE(bekle([&] {
            const QColor c = ekrandaki();
            return std::abs(c.red() - beklenen.red()) < 8 && std::abs(c.green() - beklenen.green()) < 8
                   && std::abs(c.blue() - beklenen.blue()) < 8;
        })) << ekrandaki().name().toStdString();
    }
}

TEST_F(OnizleX, TimerIntervalAndThePanelToggle)
{
    struct {
        int fps, aralik;
    } durumlar[] = {{50, 20}, {60, 16}, {15, 66}, {30, 33}};
    for (const auto &d : durumlar) {
        y.SaatAralikAyarla(d.fps);
        EXPECT_EQ(y.EkranYakalaSaat()->interval(), d.aralik) << d.fps;
    }

    panel->show();
    QTest::mouseClick(cerceve, Qt::LeftButton, {}, {100, 100});
    EXPECT_TRUE(panel->isHidden());
    QTest::mouseClick(cerceve, Qt::LeftButton, {}, {100, 100});   // on the picture too: it takes no clicks
    EXPECT_FALSE(panel->isHidden());

    cerceve->SetKenarGorunur(true);
    EXPECT_TRUE(renk(ekran(), {1, 1}, QColor::fromRgba(TOnizleCerceve::KenarRenk)));
    cerceve->SetKenarGorunur(false);
    EXPECT_TRUE(renk(ekran(), {1, 1}, QColor::fromRgba(TOnizleCerceve::Zemin)));
}

}   // namespace

namespace {

// A window of a bare X client of this test: a plain colour, no window manager.
struct XIstemci {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    ~XIstemci() { kapat(); }
    void kapat()
    {
        if (c)
            xcb_disconnect(c);
        c = nullptr;
    }
    uint32_t taban() const { return xcb_get_setup(c)->resource_id_base; }
    xcb_window_t pencere(QRect r, uint32_t renk)
    {
        const xcb_screen_t *ekran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t deger[] = {renk, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, ekran->root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, ekran->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, deger);
        xcb_map_window(c, w);
        esitle();
        return w;
    }
    void ustte(xcb_window_t w)
    {
        const uint32_t ust = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &ust);
        esitle();
    }
    void esitle() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

}   // namespace

// The X server hands a new client the ids of one that left, so the second
// engine of a session can have the window id of the first, which the capture
// had redirected; the server dropped that redirection with the old window.
// The new window's picture is still its own, not the screen over it.
TEST(XPencereYakalaX, AWindowWithTheIdOfAGoneOneIsCapturedAsItsOwn)
{
    platform::XPencereYakala y;
    ASSERT_TRUE(y.bagli());
    if (!y.compositeVar())
        GTEST_SKIP() << "no Composite on this X server";
    const QRect yer(40, 40, 200, 100);
    const auto ortasi = [&](const QImage &r) {
        return r.isNull() ? QRgb(0) : r.pixel(r.width() / 2, r.height() / 2) & 0xFFFFFF;
    };
    XIstemci ortu;   // opened first: its slot stays taken
    auto ilk = std::make_unique<XIstemci>();
    const uint32_t taban = ilk->taban();
    const xcb_window_t w1 = ilk->pencere(yer, 0xFF0000);
    EXPECT_TRUE(bekle([&] { return ortasi(y.yakala(w1)) == 0xFF0000; }));
    ilk.reset();

    // Clients take the lowest free slot: hold the lower ones until the old one comes back.
    std::vector<std::unique_ptr<XIstemci>> tutulan;
    std::unique_ptr<XIstemci> ikinci;
    for (int i = 0; i < 32 && !ikinci; ++i) {
        auto c = std::make_unique<XIstemci>();
        if (c->taban() == taban)
            ikinci = std::move(c);
        else
            tutulan.push_back(std::move(c));
    }
    ASSERT_TRUE(ikinci) << "the server gave the old client's ids to nobody";
    const xcb_window_t w2 = ikinci->pencere(yer, 0x0000FF);
    ASSERT_EQ(w2, w1);
    // Covered by another window, as the Studio covers the engine on one screen.
    ortu.ustte(ortu.pencere(yer.adjusted(-10, -10, 10, 10), 0x00FF00));
    EXPECT_TRUE(bekle([&] { return ortasi(y.yakala(w2)) == 0x0000FF; })) << Qt::hex << ortasi(y.yakala(w2));
}
