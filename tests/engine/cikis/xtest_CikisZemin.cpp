// The output surfaces, OpenGL and raster, on a real X display over a background
// that is not opaque: the window shows the frame over black, and while the text
// scrolls no pixel of an earlier frame stays on screen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/CikisYuzey.h"
#include "support/Bekle.h"

namespace {

// Pixels whose channels differ by more than a rounding step.
int farkliPiksel(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3
                 || std::abs(qBlue(p) - qBlue(q)) > 3;
        }
    return n;
}

class CikisZemin : public ::testing::TestWithParam<TSunumYol> {};

TEST_P(CikisZemin, ScrollingOverABackgroundThatIsNotOpaqueLeavesNoEarlierFrame)
{
    const QSize boyut(400, 300);
    TKayanBelgeYonetim belge(1024);
    QString html;
    for (int i = 0; i < 12; ++i)
        html += QString("<h1 id=\"s%1abc\">Story %1</h1><p>Words that scroll past the reader.</p>").arg(i);
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(
        "body{margin:0; color:#FFFFFF; font-size:30px} h1{background-color:#FFFFFF; color:#000000; margin:0}");
    belge.CerceveHazirla(boyut.width());
    belge.SetGorunenYuk(boyut.height());
    belge.DoBelgeDegisti();
    TCerceveBesteci besteci(belge);
    besteci.SetCerceveBoyut(boyut);
    // what the window must show: the same frame with the background laid over black first
    TCerceveBesteci siyahUstu(belge);
    siyahUstu.SetCerceveBoyut(boyut);

    QWidget pencere;
    pencere.setWindowFlag(Qt::FramelessWindowHint);
    pencere.setGeometry(QRect(QPoint(0, 0), boyut));
    ICikisSunum *sunum = ICikisSunum::Olustur(besteci, GetParam(), &pencere);
    ASSERT_EQ(sunum->Yol(), GetParam());
    QWidget *yuzey = sunum->Pencere();
    yuzey->setGeometry(QRect(QPoint(0, 0), boyut));
    pencere.show();
    ASSERT_TRUE(bekle([&] { return sunum->CizimSayisi() > 0; }, 10000));

    auto git = [&](double y) {
        if (belge.SetGorunenAlan(-y, boyut.height() - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
    };
    for (const QRgb zemin : {0x00000000u, 0x80FF0000u}) {
        SCOPED_TRACE(QString::number(zemin, 16).toStdString());
        besteci.SetZeminRenk(QColor::fromRgba(zemin));
        siyahUstu.SetZeminRenk(QColor::fromRgba(qPremultiply(zemin) | 0xFF000000u));
        int enCok = 0;
        // whole pixels: the text is drawn the same way in both compositions
        for (int y = 0; y > -600; y -= 37) {
            git(y);
            const QImage beklenen = siyahUstu.Resim(QImage::Format_RGB32);
            const int cizim = sunum->CizimSayisi();
            yuzey->update();
            ASSERT_TRUE(bekle([&] { return sunum->CizimSayisi() > cizim; }, 5000));
            // the frame reaches the server after its paint: look again until it is there
            QImage ekran;
            int fark = 0;
            bekle(
                [&] {
                    ekran =
                        pencere.screen()->grabWindow(pencere.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                    fark = farkliPiksel(ekran, beklenen);
                    return fark == 0;
                },
                2000);
            enCok = std::max(enCok, fark);
            EXPECT_EQ(fark, 0) << "at " << y;
            if (fark != 0)
                break;
        }
        EXPECT_EQ(enCok, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Yollar, CikisZemin, ::testing::Values(TSunumYol::OpenGL, TSunumYol::Raster),
                         [](const auto &bilgi) { return TSunumSecim::YolAdi(bilgi.param).toStdString(); });

}   // namespace
