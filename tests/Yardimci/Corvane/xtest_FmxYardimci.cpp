// Finding and capturing a window of "another program" under a private X
// server: a stand-in engine window of this process, given the engine's X
// class and title, painted in four coloured quadrants.

#include "Yardimci/Corvane/FmxYardimci.h"

#include "support/Bekle.h"
#include "support/SahteMotorPencere.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Corvane;

namespace {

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
    SahteMotorPencere engine("PravioEngine", "Pravio Engine", {50, 50, 320, 200});
    SahteMotorPencere baskaBaslik("PravioEngine", "Settings", {400, 50, 100, 100});
    SahteMotorPencere baskaSinif("PravioStudio", "Pravio Engine", {400, 200, 100, 100});
    ASSERT_TRUE(gosterildi(engine) && gosterildi(baskaBaslik) && gosterildi(baskaSinif));

    EXPECT_EQ(PencereBul("PravioEngine", "Pravio Engine"), TPencere(engine.winId()));
    EXPECT_EQ(PencereBul("PravioEngine", "Settings"), TPencere(baskaBaslik.winId()));
    EXPECT_EQ(PencereBul("PravioStudio", "Pravio Engine"), TPencere(baskaSinif.winId()));
    EXPECT_EQ(PencereBul("NoSuchClass", "Pravio Engine"), 0u);
    EXPECT_EQ(PencereBul("PravioEngine", "Pravio"), 0u);
    EXPECT_EQ(PencereBul("fmtpvengine", "Pravio Engine"), 0u);

    // a hidden one of the same name does not hide the shown one
    SahteMotorPencere gizli("PravioEngine", "Pravio Engine", {600, 50, 100, 100});
    ASSERT_TRUE(gosterildi(gizli));
    gizli.hide();
    ASSERT_TRUE(bekle([&] { return !gizli.isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(PencereBul("PravioEngine", "Pravio Engine"), TPencere(engine.winId()));
}

TEST(PencereYardimX, CapturesTheClientAreaAlsoWhenCovered)
{
    SahteMotorPencere engine("PravioEngine", "Pravio Engine", {100, 100, 320, 200});
    ASSERT_TRUE(gosterildi(engine));
    const TPencere p = PencereBul("PravioEngine", "Pravio Engine");
    ASSERT_NE(p, 0u);
    QImage resim;
    ASSERT_TRUE(bekle([&] {
        resim = BitmapFmxCevir(PencereYakala(p));
        return ayni(resim, SahteMotorPencere::beklenen({320, 200}));
    })) << resim.width()
        << "x" << resim.height();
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
        return ayni(resim, SahteMotorPencere::beklenen({320, 200}));
    }));
}

TEST(PencereYardimX, NothingToCaptureGivesNull)
{
    EXPECT_TRUE(PencereYakala(0).isNull());
    EXPECT_TRUE(BitmapFmxCevir(QImage()).isNull());
    EXPECT_TRUE(PencereYakala(0x7ffffff0).isNull());   // no such window

    auto engine = std::make_unique<SahteMotorPencere>("PravioEngine", "Pravio Engine", QRect{100, 100, 200, 100});
    ASSERT_TRUE(gosterildi(*engine));
    const TPencere p = TPencere(engine->winId());
    ASSERT_TRUE(bekle([&] { return !PencereYakala(p).isNull(); }));
    // not shown (minimised or hidden): no client area to give
    engine->hide();
    ASSERT_TRUE(bekle([&] { return PencereYakala(p).isNull(); }));
    // gone
    engine.reset();
    EXPECT_TRUE(bekle([&] { return PencereBul("PravioEngine", "Pravio Engine") == 0; }));
    EXPECT_TRUE(PencereYakala(p).isNull());
    EXPECT_TRUE(PencereYardimHata().isEmpty());
}

}   // namespace
