// The raster surface on a real X display, at the frame's own size: what the
// window shows is the composed frame pixel for pixel, at fractional positions
// and mirrored or flipped too (exact pixel moves, nothing resampled).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/CikisYuzey.h"
#include "support/Bekle.h"

namespace {

// Pixels that differ at all, and the first of them.
int farkliPiksel(const QImage &a, const QImage &b, QPoint &ilk)
{
    // Unequal sizes give one more than the pixel count of a, which is above zero even for a null
    // image; ilk is left alone then.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    // Alpha is masked out of the comparison. The increment stands behind it, so n grows for
    // differing pixels only, and ilk is set while n was still 0.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu) && n++ == 0)
                ilk = QPoint(x, y);
    return n;
}

// The frames the outputs were given.
struct TKayit : ICikis {
    // Held as a deep copy, so later drawing into the caller's frame cannot alter the picture to
    // compare with.
    QImage Son;
    void CerceveVer(const QImage &c) override { Son = c.copy(); }
};

TEST(CikisBirebir, AFrameOfTheWidgetsSizeIsShownPixelForPixel)
{
    const QSize boyut(480, 270);
    TKayanBelgeYonetim belge(1024);
    QString html;
    for (int i = 0; i < 12; ++i)
        html +=
            QString("<h1 id=\"s%1abc\">Story %1</h1><p>Words that scroll past the reader, left to right.</p>").arg(i);
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(
        "body{margin:0; color:#FFFFFF; font-size:30px} h1{background-color:#FFFFFF; color:#000000; margin:0}");
    belge.CerceveHazirla(boyut.width());
    belge.SetGorunenYuk(boyut.height());
    belge.DoBelgeDegisti();
    TCerceveBesteci besteci(belge);
    besteci.SetCerceveBoyut(boyut);
    TCikisDagitici dagitici(besteci);
    TKayit kayit;

    QWidget pencere;
    // Without window decorations the grabbed picture holds the surface alone, at the frame's size.
    pencere.setWindowFlag(Qt::FramelessWindowHint);
    pencere.setGeometry(QRect(QPoint(0, 0), boyut));
    ICikisSunum *sunum = ICikisSunum::Olustur(besteci, TSunumYol::Raster, &pencere);
    QWidget *yuzey = sunum->Pencere();
    yuzey->setGeometry(QRect(QPoint(0, 0), boyut));
    pencere.show();
    ASSERT_TRUE(bekle([&] { return sunum->CizimSayisi() > 0; }, 10000));

    struct TDurum {
        const char *ad;
        bool ayna, cevir, dagitici;
        QRgb zemin;
    };
    const std::vector<TDurum> durumlar = {
        {"plain", false, false, false, 0xFF000000u},
        {"mirrored", true, false, false, 0xFF000000u},
        {"flipped", false, true, false, 0xFF000000u},
        {"mirrored and flipped", true, true, false, 0xFF203040u},
        {"the outputs' frame, mirrored", true, false, true, 0xFF000000u},
        {"the outputs' frame, flipped, background not opaque", false, true, true, 0x80FF0000u},
    };
    // The recorder is attached just for the cases whose expected picture comes from the outputs;
    // the others ask the composer directly.
    for (const TDurum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        besteci.SetZeminRenk(QColor::fromRgba(d.zemin));
        sunum->SetDonusum(d.ayna, d.cevir);
        sunum->SetDagitici(d.dagitici ? &dagitici : nullptr);
        if (d.dagitici)
            dagitici.Ekle(&kayit);
        else
            dagitici.Cikar(&kayit);
        // fractional positions: the text is blended between rows, never filtered again
        for (const double y : {-40.0, -77.25, -131.5, -200.75}) {
            // The block's offset is negative, so the visible stretch begins at -y: -77.25 shows
            // 77.25 to 347.25 of the document.
            if (belge.SetGorunenAlan(-y, boyut.height() - y))
                belge.AktifOlmayanResimleriSil();
            belge.SetKayanBlokY(y);
            // Both the expected picture and the window's are taken only after the visible pages
            // are ready, or they could show different stages of the page drawing.
            ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
            // Has to come before kayit.Son is read, which would otherwise still hold the previous
            // position's frame.
            if (d.dagitici)
                dagitici.CikislariVer(false);
            QImage beklenen = d.dagitici ? kayit.Son : besteci.Resim();
            // what the window has behind it is black
            QImage siyah(boyut, QImage::Format_RGB32);
            siyah.fill(Qt::black);
            {
                // Draws source-over, so a background of 0x80FF0000 turns into a red of about half
                // strength. The painter's own block ends it before the image is read again.
                QPainter p(&siyah);
                p.drawImage(0, 0, beklenen);
            }
            // The arguments are horizontal, then vertical, the same order as SetDonusum above.
            beklenen = siyah.mirrored(d.ayna, d.cevir);
            // The count is read before the update is requested, so the wait ends only on a paint
            // made after the new position was set.
            const int cizim = sunum->CizimSayisi();
            yuzey->update();
            ASSERT_TRUE(bekle([&] { return sunum->CizimSayisi() > cizim; }, 5000));
            QImage ekran;
            QPoint ilk;
            int fark = 0;
            // A counted paint may not have reached the X server's screen yet, so the window is
            // grabbed again until it matches or two seconds pass. The last grab's fark and ilk are
            // what the check below reports.
            bekle(
                [&] {
                    ekran =
                        pencere.screen()->grabWindow(pencere.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                    fark = farkliPiksel(ekran, beklenen, ilk);
                    return fark == 0;
                },
                2000);
            EXPECT_EQ(fark, 0) << "at " << y << ", first at " << ilk.x() << "," << ilk.y();
            // One mismatch ends this case's positions; the remaining cases still run.
            if (fark != 0)
                break;
        }
    }
    // The last case left the distributor set, so the presenter lets go of it while both still
    // exist.
    sunum->SetDagitici(nullptr);
}

}   // namespace
