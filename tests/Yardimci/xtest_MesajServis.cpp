// The Studio's boxes against the engine's full-screen window on the same
// display, under a private X server with a window manager (openbox): the
// engine is another program (its window made here on a connection of its
// own), in front and focused, when the Studio asks.

#include "Yardimci/MesajServis.h"

#include "support/Bekle.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes back
// only when the request fails. The reply belongs to the caller and is released with free, which
// also accepts null.
xcb_atom_t atom(xcb_connection_t *c, const char *ad)
{
    auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(ad)), ad), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// A window property of 32-bit items on the root.
QList<quint32> kokListe(xcb_connection_t *c, xcb_window_t kok, const char *ad)
{
    // A missing property is reported with format 0, so it gives an empty list just like a failed
    // request. The length comes in bytes, hence the division by 4.
    QList<quint32> l;
    auto *r = xcb_get_property_reply(c, xcb_get_property(c, 0, kok, atom(c, ad), XCB_ATOM_ANY, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            l << v[i];
    }
    std::free(r);
    return l;
}

class MesajServisX : public ::testing::Test {
protected:
    static inline QProcess *wm = nullptr;
    // Must stay above kok, whose initializer uses this connection; members are initialized in the
    // order of declaration. The connection is separate from Qt's, so the window manager sees the
    // engine window as another client's.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t engine = 0;

    static void SetUpTestSuite()
    {
        wm = new QProcess;
        wm->start("openbox", {"--sm-disable"});
        ASSERT_TRUE(wm->waitForStarted());
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        const xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Managing once it has started up: a probe window shows when (a map
        // made during its start-up is not taken up).
        const xcb_window_t sonda = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, sonda, kok, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        // The outer wait repeats the whole attempt, the inner one gives each map a short time to
        // show in the client list. The window is unmapped first, because mapping a window that is
        // already mapped does nothing.
        const bool yonetiliyor = bekle([&] {
            xcb_unmap_window(c, sonda);
            xcb_map_window(c, sonda);
            xcb_flush(c);
            return bekle([&] { return kokListe(c, kok, "_NET_CLIENT_LIST").contains(sonda); }, 200);
        });
        // Cleaned up before the assertion, which returns from the function when it fails.
        xcb_destroy_window(c, sonda);
        xcb_disconnect(c);
        ASSERT_TRUE(yonetiliyor);
    }
    static void TearDownTestSuite()
    {
        wm->terminate();
        wm->waitForFinished();
        delete wm;
    }
    void TearDown() override
    {
        // Still set only when a test ended before destroying its engine window; the test sets it
        // back to 0 after each case.
        if (engine)
            xcb_destroy_window(c, engine);
        xcb_disconnect(c);
    }

    // The engine's window: full screen, perhaps kept on top, and given the focus.
    void engineAc(bool ustte)
    {
        engine = xcb_generate_id(c);
        const xcb_screen_t *e = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const uint32_t renk = e->black_pixel;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, engine, kok, 0, 0, e->width_in_pixels, e->height_in_pixels, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, e->root_visual, XCB_CW_BACK_PIXEL, &renk);
        // WM_CLASS holds two strings, instance and class, each ended by a NUL. sizeof counts both
        // NULs, where strlen would stop after the first name.
        const char sinif[] = "pravio\0FMTPVEngine";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, engine, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof sinif,
                            sinif);
        QList<quint32> durum{atom(c, "_NET_WM_STATE_FULLSCREEN")};
        if (ustte)
            durum << atom(c, "_NET_WM_STATE_ABOVE");
        // The state is written before the window is mapped, since a window manager reads the
        // property at that moment; later changes would have to be asked for by message.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, engine, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            uint32_t(durum.size()), durum.constData());
        xcb_map_window(c, engine);
        xcb_flush(c);
        // The window has to be managed before it is activated, so the test waits for it in the
        // client list.
        ASSERT_TRUE(bekle([&] { return kokListe(c, kok, "_NET_CLIENT_LIST").contains(engine); }));
        // in front as after a jump: activated as a pager would
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = engine;
        m.type = atom(c, "_NET_ACTIVE_WINDOW");
        m.data.data32[0] = 2;
        // Sent to the root with the substructure masks, which is how the request reaches the
        // window manager and not the engine window.
        xcb_send_event(c, 0, kok, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&m));
        xcb_flush(c);
        // Activation is answered later, so the test waits until the engine really is the active
        // window. value(0) gives 0 while the list is empty.
        ASSERT_TRUE(bekle([&] { return kokListe(c, kok, "_NET_ACTIVE_WINDOW").value(0) == engine; }));
    }
    // Whether the box is above the engine in the window manager's stacking.
    bool ustunde(QWidget *kutu)
    {
        const quint32 k = quint32(kutu->winId());
        return bekle(
            [&] {
                // A higher index means nearer the front: with studio, engine, box in the list the
                // box has 2 and the engine 1. Read repeatedly, because restacking takes effect
                // some time after the box is shown.
                const QList<quint32> yigin = kokListe(c, kok, "_NET_CLIENT_LIST_STACKING");   // bottom first
                return yigin.contains(k) && yigin.indexOf(k) > yigin.indexOf(engine);
            },
            3000);
    }
};

TEST_F(MesajServisX, TheStudiosBoxesStayAboveTheFullScreenEngine)
{
    QWidget studio;
    studio.setWindowTitle("Studio");
    studio.resize(800, 600);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));

    struct Durum {
        const char *ad;
        bool ustte;
        std::function<void()> sor;
    };
    const QList<Durum> durumlar = {
        {"a question, the engine full screen", false, [&] { MesajServis().Sor(&studio, "Jump to this story?"); }},
        {"a question, the engine kept on top", true, [&] { MesajServis().Sor(&studio, "Jump to this story?"); }},
        {"a notice, the engine kept on top", true, [&] { MesajServis().Bilgi(&studio, "Can not connected!"); }},
        {"an entry, the engine kept on top", true,
         [&] {
             QString s;
             MesajServis().MetinSor(&studio, "Password", "Enter teleprompter password:", true, s);
         }},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        engineAc(d.ustte);
        bool ustteydi = false, geldi = false;
        QTimer saat;
        saat.setInterval(20);
        // The call that opens the box returns only once the box is closed, so the check has to run
        // from a timer inside the box's own event loop.
        QObject::connect(&saat, &QTimer::timeout, [&] {
            QWidget *kutu = QApplication::activeModalWidget();
            if (geldi || !kutu || !kutu->windowHandle() || !kutu->windowHandle()->isExposed())
                return;
            // Set, and the timer stopped, before the wait in ustunde, so that a further tick
            // cannot start the check a second time.
            geldi = true;
            saat.stop();
            ustteydi = ustunde(kutu);
            // Closes the box and lets the call under test return. It comes after the stacking
            // check, which needs the box on screen. The box must be a QDialog for the cast to
            // work.
            qobject_cast<QDialog *>(kutu)->reject();
        });
        saat.start();
        d.sor();
        // Tells a box that never appeared from one that appeared below the engine.
        EXPECT_TRUE(geldi);
        EXPECT_TRUE(ustteydi);
        xcb_destroy_window(c, engine);
        xcb_flush(c);
        engine = 0;
    }
}

}   // namespace
