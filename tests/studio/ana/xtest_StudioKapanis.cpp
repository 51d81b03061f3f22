// Real Studio programs: a window that closes while a second start waits for
// it leaves no process behind without a window, and the file is opened.
#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/Program.h"
#include "support/Xdotool.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The shown windows of a process whose title starts with the program's name:
// its main window (wide) and its boxes (narrow).
struct Pencereler {
    QStringList ana, kutu;
    QStringList basliklar;
};

Pencereler pencereler(qint64 pid)
{
    Pencereler p;
    const QString liste =
        xdotoolCikti({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", "^Pravio Studio"});
    for (const QString &k : liste.split('\n', Qt::SkipEmptyParts)) {
        const int g = pencereGenislik(k);
        (g >= 800 ? p.ana : p.kutu) << k;
        if (g >= 800)
            p.basliklar << xdotoolCikti({"getwindowname", k});
    }
    return p;
}

// The window's close, as a window manager asks for it.
bool kapatIste(const QString &kimlik)
{
    bool tamam = false;
    const xcb_window_t pencere = kimlik.toUInt(&tamam);
    if (!tamam)
        return false;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char *ad) {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(ad)), ad), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = pencere;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, pencere, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    xcb_flush(c);
    xcb_disconnect(c);
    return true;
}

class StudioKapanisXTest : public GeciciEvTest {};

}   // namespace

TEST_F(StudioKapanisXTest, AStartHandedToAClosingWindowOpensAWindowOfItsOwn)
{
    ASSERT_TRUE(QFile::exists(studioYolu()));
    Yaz(ev->calisma() + "PV Studio Settings.ini", "[Editor]\nLogging=1\n[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\n");
    Yaz(ev->yol("first.html"), "<h1>First page</h1>");
    Yaz(ev->yol("file.pravio"), "<h1 id=\"handed0over\">Handed over</h1>");
    Yaz(ev->yol("third.pravio"), "<h1 id=\"third0start\">Third</h1>");

    QProcess ilk;
    ASSERT_TRUE(studioBaslat(ilk));
    QString ana;
    ASSERT_TRUE(bekle(
        [&] {
            ana = pencereler(ilk.processId()).ana.value(0);
            return !ana.isEmpty();
        },
        30000));
    // An imported page is an unsaved script: closing asks first.
    {
        QProcess p;
        p.start(studioYolu(), {ev->yol("first.html")});
        ASSERT_TRUE(p.waitForFinished(30000 * beklemeCarpan()));
        ASSERT_EQ(p.exitCode(), 0);
    }

    // Exit: "Save changes?" opens over the window. Asked again while no box
    // shows (a request the window had no time for); a window the box blocks
    // takes no second close.
    QString kutu;
    QElapsedTimer sonIstek;
    ASSERT_TRUE(bekle(
        [&] {
            kutu = pencereler(ilk.processId()).kutu.value(0);
            if (kutu.isEmpty() && (!sonIstek.isValid() || sonIstek.elapsed() > 3000)) {
                EXPECT_TRUE(kapatIste(ana));
                sonIstek.start();
            }
            return !kutu.isEmpty();
        },
        30000))
        << pencereler(ilk.processId()).ana.join(' ').toStdString() << "\n"
        << loglar(ev->kok()).toStdString();
    // A second start with a file while the question is open waits for it.
    QProcess ikinci;
    ikinci.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ikinci.start(studioYolu(), {ev->yol("file.pravio")});
    ASSERT_TRUE(ikinci.waitForStarted(10000));
    EXPECT_FALSE(ikinci.waitForFinished(2000));

    // "No": the first window goes; the second start shows its own with the file.
    ASSERT_TRUE(bekle([&] { return xdotool({"windowfocus", "--sync", kutu}); }, 10000));
    ASSERT_TRUE(xdotool({"key", "n"}));
    const auto herBiriPencereli = [&] {
        for (QProcess *p : {&ilk, &ikinci})
            if (p->state() != QProcess::NotRunning && pencereler(p->processId()).ana.isEmpty())
                return false;
        return true;
    };
    const auto dosyaAcik = [&] {
        for (QProcess *p : {&ilk, &ikinci})
            if (p->state() != QProcess::NotRunning
                && pencereler(p->processId()).basliklar.contains("Pravio Studio - file.pravio"))
                return true;
        return false;
    };
    EXPECT_TRUE(bekle([&] { return herBiriPencereli() && dosyaAcik(); }, 15000 * beklemeCarpan()))
        << "first " << ilk.state() << ", second " << ikinci.state() << "\n"
        << loglar(ev->kok()).toStdString();
    // It stays so: nothing comes back into the window that closed.
    dinlen(1500);
    EXPECT_TRUE(herBiriPencereli());
    EXPECT_TRUE(dosyaAcik());
    EXPECT_TRUE(ilk.state() == QProcess::NotRunning || ilk.waitForFinished(15000 * beklemeCarpan()));
    EXPECT_EQ(ilk.exitCode(), 0);
    EXPECT_EQ(ikinci.state(), QProcess::Running);

    // A third start reaches a window that is there.
    QProcess ucuncu;
    ucuncu.start(studioYolu(), {ev->yol("third.pravio")});
    ASSERT_TRUE(ucuncu.waitForFinished(30000 * beklemeCarpan()));
    EXPECT_EQ(ucuncu.exitCode(), 0);
    EXPECT_TRUE(bekle([&] { return pencereler(ikinci.processId()).basliklar.contains("Pravio Studio - third.pravio"); },
                      10000));

    ikinci.kill();
    ikinci.waitForFinished(10000);
    ilk.kill();
    ilk.waitForFinished(10000);
}
