// Finding and capturing a window of "another program" under a private X
// server: a stand-in engine window of this process, given the engine's X
// class and title, painted in four coloured quadrants.

#include "Yardimci/Corvane/FmxYardimci.h"

#include "support/Bekle.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

using namespace Corvane;

namespace {

// Red, green / blue, yellow.
class DortRenk : public QWidget {
public:
    DortRenk(const QString &sinif, const QString &baslik, QRect yer)
    {
        setWindowTitle(baslik);
        setGeometry(yer);
        setAttribute(Qt::WA_OpaquePaintEvent);
        show();
        // WM_CLASS is "instance\0class\0"; Qt gives every window of this
        // program the test's own.
        const QByteArray deger = QByteArray("pravio\0", 7) + sinif.toLatin1() + QByteArray(1, 0);
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(deger.size()), deger.constData());
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }
    static QImage beklenen(QSize boy)
    {
        QImage r(boy, QImage::Format_RGB32);
        QPainter p(&r);
        const int w2 = boy.width() / 2, h2 = boy.height() / 2;
        p.fillRect(0, 0, w2, h2, Qt::red);
        p.fillRect(w2, 0, boy.width() - w2, h2, Qt::green);
        p.fillRect(0, h2, w2, boy.height() - h2, Qt::blue);
        p.fillRect(w2, h2, boy.width() - w2, boy.height() - h2, Qt::yellow);
        return r;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, beklenen(size()));
    }
};

class Ortu : public QWidget {
public:
    explicit Ortu(QRect yer)
    {
        setGeometry(yer);
        setAutoFillBackground(true);
        QPalette pal;
        pal.setColor(QPalette::Window, Qt::gray);
        setPalette(pal);
        show();
    }
};

bool ayni(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

bool gosterildi(QWidget &w)
{
    return bekle([&] { return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed(); });
}

TEST(PencereYardimX, FindsTheWindowByClassAndTitle)
{
    DortRenk engine("FMTPVEngine", "Pravio Engine", {50, 50, 320, 200});
    DortRenk baskaBaslik("FMTPVEngine", "Settings", {400, 50, 100, 100});
    DortRenk baskaSinif("FMTAnaEkran", "Pravio Engine", {400, 200, 100, 100});
    ASSERT_TRUE(gosterildi(engine) && gosterildi(baskaBaslik) && gosterildi(baskaSinif));

    EXPECT_EQ(PencereBul("FMTPVEngine", "Pravio Engine"), TPencere(engine.winId()));
    EXPECT_EQ(PencereBul("FMTPVEngine", "Settings"), TPencere(baskaBaslik.winId()));
    EXPECT_EQ(PencereBul("FMTAnaEkran", "Pravio Engine"), TPencere(baskaSinif.winId()));
    EXPECT_EQ(PencereBul("NoSuchClass", "Pravio Engine"), 0u);
    EXPECT_EQ(PencereBul("FMTPVEngine", "Pravio"), 0u);
    EXPECT_EQ(PencereBul("fmtpvengine", "Pravio Engine"), 0u);

    // a hidden one of the same name does not hide the shown one
    DortRenk gizli("FMTPVEngine", "Pravio Engine", {600, 50, 100, 100});
    ASSERT_TRUE(gosterildi(gizli));
    gizli.hide();
    ASSERT_TRUE(bekle([&] { return !gizli.isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(PencereBul("FMTPVEngine", "Pravio Engine"), TPencere(engine.winId()));
}

TEST(PencereYardimX, CapturesTheClientAreaAlsoWhenCovered)
{
    DortRenk engine("FMTPVEngine", "Pravio Engine", {100, 100, 320, 200});
    ASSERT_TRUE(gosterildi(engine));
    const TPencere p = PencereBul("FMTPVEngine", "Pravio Engine");
    ASSERT_NE(p, 0u);
    QImage resim;
    ASSERT_TRUE(bekle([&] {
        resim = BitmapFmxCevir(PencereYakala(p));
        return ayni(resim, DortRenk::beklenen({320, 200}));
    })) << resim.width() << "x" << resim.height();
    EXPECT_EQ(resim.format(), QImage::Format_RGB32);

    // Another window over most of it: the screen shows grey there, the
    // capture still the quadrants.
    PencereYakalaBirak();
    Ortu ortu({60, 60, 300, 200});
    ASSERT_TRUE(gosterildi(ortu));
    ASSERT_TRUE(bekle([&] {
        const QImage ekran = QGuiApplication::primaryScreen()->grabWindow(0, 150, 150, 10, 10).toImage();
        return ekran.pixelColor(5, 5) == QColor(Qt::gray);
    }));
    ASSERT_TRUE(bekle([&] {
        resim = PencereYakala(p);
        return ayni(resim, DortRenk::beklenen({320, 200}));
    }));
}

TEST(PencereYardimX, NothingToCaptureGivesNull)
{
    EXPECT_TRUE(PencereYakala(0).isNull());
    EXPECT_TRUE(BitmapFmxCevir(QImage()).isNull());
    EXPECT_TRUE(PencereYakala(0x7ffffff0).isNull());   // no such window

    auto engine = std::make_unique<DortRenk>("FMTPVEngine", "Pravio Engine", QRect{100, 100, 200, 100});
    ASSERT_TRUE(gosterildi(*engine));
    const TPencere p = TPencere(engine->winId());
    ASSERT_TRUE(bekle([&] { return !PencereYakala(p).isNull(); }));
    // not shown (minimised or hidden): no client area to give
    engine->hide();
    ASSERT_TRUE(bekle([&] { return PencereYakala(p).isNull(); }));
    // gone
    engine.reset();
    EXPECT_TRUE(bekle([&] { return PencereBul("FMTPVEngine", "Pravio Engine") == 0; }));
    EXPECT_TRUE(PencereYakala(p).isNull());
    EXPECT_TRUE(PencereYardimHata().isEmpty());
}

} // namespace
