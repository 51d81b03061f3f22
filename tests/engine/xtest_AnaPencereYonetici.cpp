// The engine window under a window manager (openbox on this test's own X
// server): the settings dialog's Apply leaves the window placed as it was, and
// the dialog stays in view above the output whatever is applied.
#include "engine/Ana.h"
#include "Yardimci/EngineAyar.h"
#include "engine/ayar/EngineAyarEkran.h"
#include "engine/MotorKomutBag.h"
#include "engine/kaydir/PrompterDurum.h"
#include "engine/komut/KomutSunucu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/Xdotool.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window manager runs: the root names its check window, and that window exists
// (the name stays behind when a window manager ends).
bool yoneticiVar()
{
    QProcess p;
    p.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!p.waitForFinished(5000 * beklemeCarpan()))
        return false;
    const QByteArray k = p.readAllStandardOutput();
    const qsizetype i = k.indexOf("window id # ");
    if (i < 0)
        return false;
    QProcess w;
    w.start("xprop", {"-id", QString::fromLatin1(k.mid(i + 12).trimmed()), "_NET_SUPPORTING_WM_CHECK"});
    return w.waitForFinished(5000 * beklemeCarpan()) && w.exitStatus() == QProcess::NormalExit && w.exitCode() == 0;
}

QString cikti(const QString &program, const QStringList &arg)
{
    QProcess p;
    p.start(program, arg);
    return p.waitForFinished(5000 * beklemeCarpan()) ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
}

// The window as the X server shows it: where its client area lies on the
// screen, and around it the frame the window manager gives (none in full screen).
struct TGorunen {
    QRect Ic, Cerceve;
    bool operator==(const TGorunen &o) const { return Ic == o.Ic && Cerceve == o.Cerceve; }
};

TGorunen gorunen(const QWidget &w)
{
    // the window's own id: the widget's can stay the old one after a flag change
    // made Qt create the window again
    const QString id = QString::number(w.windowHandle() ? w.windowHandle()->winId() : w.winId());
    int x = 0, y = 0, g = 0, h = 0;
    for (const QString &s : cikti("xwininfo", {"-id", id}).split('\n')) {
        const QString t = s.trimmed();
        const auto sayi = [&](const char *ad, int &v) {
            if (t.startsWith(QLatin1String(ad)))
                v = t.mid(int(qstrlen(ad))).trimmed().toInt();
        };
        sayi("Absolute upper-left X:", x);
        sayi("Absolute upper-left Y:", y);
        sayi("Width:", g);
        sayi("Height:", h);
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList k = cikti("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
    const QMargins kenar =
        k.size() == 4 ? QMargins(k[0].toInt(), k[2].toInt(), k[1].toInt(), k[3].toInt()) : QMargins();
    const QRect ic(x, y, g, h);
    return {ic, ic.marginsAdded(kenar)};
}

std::ostream &operator<<(std::ostream &o, const QRect &r)
{
    return o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

std::ostream &operator<<(std::ostream &o, const TGorunen &g)
{
    return o << "client " << g.Ic << " frame " << g.Cerceve;
}

// Whether the window manager holds the window in its own full-screen state.
bool yoneticiTamEkran(const QWidget &w)
{
    return cikti("xprop", {"-id", QString::number(w.winId()), "_NET_WM_STATE"}).contains("_NET_WM_STATE_FULLSCREEN");
}

class YoneticiTest : public GeciciEvTest {
protected:
    QProcess yonetici;
    std::unique_ptr<TEngineAyar> ayar;
    std::unique_ptr<TPVEngine> pencere;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        // A manager that ended leaves its mark on the root window.
        cikti("xprop", {"-root", "-remove", "_NET_SUPPORTING_WM_CHECK"});
        ASSERT_FALSE(yoneticiVar());
        yonetici.start("openbox", {"--sm-disable"});
        ASSERT_TRUE(yonetici.waitForStarted(5000 * beklemeCarpan()));
        ASSERT_TRUE(bekle(yoneticiVar, 20000));
        QDir().mkpath(ev->calisma());
        for (int deneme = 0; deneme < 6 && !(pencere && pencere->Sunucu().Dinliyor()); ++deneme) {
            pencere.reset();
            QTcpServer bos;
            bos.listen(QHostAddress::LocalHost, 0);
            const quint16 port = bos.serverPort();
            bos.close();
            QFile f(ev->calisma() + "PV Engine Settings.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QString("[Network]\nNetPort=%1\n[Prompt]\nHighPerformance=0\n").arg(port).toLatin1());
            f.close();
            ayar = std::make_unique<TEngineAyar>();
            ayar->DizinCalisma = ev->calisma();
            pencere = std::make_unique<TPVEngine>(*ayar);
        }
        ASSERT_TRUE(pencere->Sunucu().Dinliyor());
        pencere->KapatmaOnayi = [] { return true; };
    }

    void TearDown() override
    {
        pencere.reset();
        ayar.reset();
        yonetici.terminate();
        if (!yonetici.waitForFinished(5000 * beklemeCarpan()))
            yonetici.kill();
        GeciciEvTest::TearDown();
    }

    // The window's frame once it has stayed the same for a while: the window
    // manager answers a placement in several steps.
    TGorunen durulmus()
    {
        TGorunen son = gorunen(*pencere);
        int ayni = 0;
        bekle(
            [&] {
                const TGorunen r = gorunen(*pencere);
                ayni = r == son ? ayni + 1 : 0;
                son = r;
                return ayni >= 5;
            },
            10000);
        return son;
    }
};

TEST_F(YoneticiTest, ApplyKeepsThePlacementOfTheOutputWindow)
{
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    struct TDurum {
        const char *ad;
        std::function<void()> yerlestir;
        bool tamEkran;
    };
    const std::vector<TDurum> durumlar = {
        {"framed on the work area, as placed at start", [] {}, false},
        {"borderless full screen", [&] { pencere->SetTamEkran(true); }, true},
        {"framed again",
         [&] {
             pencere->SetTamEkran(false);
             pencere->EkranaYerlestir(0, false);
         },
         false},
    };
    pencere->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pencere.get(), 20000 * beklemeCarpan()));
    for (const TDurum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.yerlestir();
        ASSERT_TRUE(bekle([&] { return pencere->isFullScreen() == d.tamEkran; }, 10000));
        const TGorunen once = durulmus();
        if (d.tamEkran) {
            EXPECT_EQ(once, (TGorunen{ekran, ekran}));
        } else {
            // the frame, title bar included, fills the work area
            EXPECT_EQ(once.Cerceve, alan) << once;
            EXPECT_NE(once.Ic, once.Cerceve) << once;
        }

        pencere->activateWindow();
        QTest::keyClick(pencere.get(), Qt::Key_F1);
        auto *e = pencere->findChild<TEngineAyarEkran *>();
        ASSERT_TRUE(e);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e, 20000 * beklemeCarpan()));
        auto *ayna = e->findChild<QCheckBox *>("OutputEkranMirror");
        auto *uygula = e->findChild<QAbstractButton *>("KomutUygula");
        ASSERT_TRUE(ayna && uygula);
        ayna->setChecked(!ayna->isChecked());
        QTest::mouseClick(uygula, Qt::LeftButton);
        EXPECT_EQ(ayar->YayinEkranMirror, ayna->isChecked());
        e->close();

        EXPECT_EQ(pencere->isFullScreen(), d.tamEkran);
        EXPECT_EQ(durulmus(), once);
    }
}

// Full screen is the window manager's own state, so no panel stays above
// it; leaving it fits the framed window into the work area again; a double
// click with the real mouse toggles it every time, the press's window move
// notwithstanding.
TEST_F(YoneticiTest, ADoubleClickTogglesTheWindowManagersFullScreen)
{
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    pencere->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pencere.get(), 20000 * beklemeCarpan()));
    ASSERT_FALSE(pencere->isFullScreen());
    durulmus();
    const QString id = QString::number(pencere->winId());
    for (int i = 0; i < 6; ++i) {
        const bool tam = i % 2 == 0;
        SCOPED_TRACE(tam ? "into full screen" : "out of full screen");
        SCOPED_TRACE(i);
        const TGorunen once = gorunen(*pencere);
        const QPoint orta = (tam ? once.Ic : once.Ic).center() - once.Ic.topLeft();
        ASSERT_TRUE(xdotool({"mousemove", "--window", id, QString::number(orta.x()), QString::number(orta.y()),
                             "click", "--repeat", "2", "--delay", "60", "1"}));
        EXPECT_TRUE(bekle([&] { return pencere->isFullScreen() == tam; }, 5000));
        const TGorunen g = durulmus();
        EXPECT_EQ(yoneticiTamEkran(*pencere), tam) << g;
        if (tam) {
            EXPECT_EQ(g, (TGorunen{ekran, ekran}));
        } else {
            EXPECT_EQ(g.Cerceve, alan) << g;
            EXPECT_NE(g.Ic, g.Cerceve) << g;
        }
    }
}

// While the text scrolls, the dialog on screen is what the dialog draws, title
// bar included, after each of these changes made with it open.
TEST_F(YoneticiTest, TheSettingsDialogStaysInViewWhileTheTextScrolls)
{
    auto komut = [&](const char *k, const char *p1, const QString &p2) {
        pencere->Sunucu().Isleyici().SunucuKomutIsle(k, p1, p2, 0);
    };
    pencere->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pencere.get(), 20000 * beklemeCarpan()));
    QString html;
    for (int i = 0; i < 200; ++i)
        html +=
            QString("<h1 id=\"s%1xyz\">Story %1</h1><p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
    komut("ICERIK", "YAZI", html);
    komut("ICERIK", "STIL",
          "body { color: #FFFFFF; font-size: 60px; } h1 { background-color: #FFFFFF; color: #000000; }");
    komut("ICERIK", "UYGULA", "");
    ASSERT_TRUE(bekle([&] { return !pencere->KomutBag().DuzenBekliyor(); }, 60000));

    pencere->activateWindow();
    QTest::keyClick(pencere.get(), Qt::Key_F1);
    auto *e = pencere->findChild<TEngineAyarEkran *>();
    ASSERT_TRUE(e);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e, 20000 * beklemeCarpan()));
    auto *ustte = e->findChild<QCheckBox *>("PromptEkranUstte");
    auto *uygula = e->findChild<QAbstractButton *>("KomutUygula");
    ASSERT_TRUE(ustte && uygula);
    auto ustteUygula = [&](bool acik) {
        ustte->setChecked(acik);
        QTest::mouseClick(uygula, Qt::LeftButton);
        ASSERT_EQ(bool(pencere->windowFlags() & Qt::WindowStaysOnTopHint), acik);
    };
    struct TDurum {
        const char *ad;
        std::function<void()> degistir;
    };
    const std::vector<TDurum> durumlar = {
        {"keep on top applied", [&] { ustteUygula(true); }},
        {"keep on top removed", [&] { ustteUygula(false); }},
        {"full screen", [&] { pencere->SetTamEkran(true); }},
        {"keep on top applied in full screen", [&] { ustteUygula(true); }},
        {"framed again", [&] { pencere->SetTamEkran(false); }},
    };
    for (const TDurum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        komut("PROMPTER", "HIZ", "0");
        d.degistir();
        ASSERT_TRUE(e->isVisible());
        komut("PROMPTER", "HIZ", "5");
        const double bas = pencere->Durum().PrompterKonum();
        ASSERT_TRUE(bekle([&] { return pencere->Durum().PrompterKonum() < bas - 20; }, 10000));
        // the window manager answers in several steps: wait for the dialog to come up
        // (the output scrolls meanwhile), then it must stay up
        auto ekrandaki = [&](const QRect &r) {
            return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        };
        auto kendi = [&] { return e->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        TGorunen g = gorunen(*e);
        const bool cikti = bekle(
            [&] {
                g = gorunen(*e);
                return ekrandaki(g.Ic).convertToFormat(QImage::Format_RGB32) == kendi();
            },
            10000);
        EXPECT_TRUE(cikti) << g;
        if (!cikti)
            continue;
        const QImage cerceve = ekrandaki(g.Cerceve);
        for (int i = 0; i < 5; ++i) {
            dinlen(100);
            EXPECT_EQ(ekrandaki(g.Ic).convertToFormat(QImage::Format_RGB32), kendi()) << i;
            EXPECT_EQ(ekrandaki(g.Cerceve), cerceve) << i;
        }
    }
    komut("PROMPTER", "HIZ", "0");
    e->close();
}

}   // namespace
