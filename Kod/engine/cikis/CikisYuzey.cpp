#include "engine/cikis/CikisYuzey.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>

#include "engine/belge/KayanYardimci.h"

TCerceveBesteci::TCerceveBesteci(const TKayanBelgeYonetim &Belge) : FBelge(Belge) {}

namespace {
// Rows bas..bas+adet of the image moved down by agirlik/256 of a pixel: out row j mixes
// source rows bas+j (weight 256-agirlik) and bas+j-1 (weight agirlik); missing rows are clear.
void DikeyKaydir(const QImage &kaynak0, int bas, int adet, int agirlik, QImage &cikti)
{
    const QImage kaynak = kaynak0.format() == QImage::Format_ARGB32_Premultiplied
                              ? kaynak0 : kaynak0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = kaynak.width(), hk = kaynak.height();
    // the buffer is kept between frames: only its first adet rows are used
    if (cikti.width() != w || cikti.height() < adet)
        cikti = QImage(w, std::max(adet, cikti.height()), QImage::Format_ARGB32_Premultiplied);
    const quint32 a = quint32(256 - agirlik), b = quint32(agirlik);
    for (int j = 0; j < adet; ++j) {
        const int s1 = bas + j, s0 = s1 - 1;
        const quint32 *u = s0 >= 0 && s0 < hk ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(s0)) : nullptr;
        const quint32 *v = s1 >= 0 && s1 < hk ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(s1)) : nullptr;
        quint32 *d = reinterpret_cast<quint32 *>(cikti.scanLine(j));
        for (int i = 0; i < w; ++i) {
            const quint32 pu = u ? u[i] : 0, pv = v ? v[i] : 0;
            // two channels at a time
            const quint32 rb = (((pv & 0x00FF00FFu) * a + (pu & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
            const quint32 ag = ((((pv >> 8) & 0x00FF00FFu) * a + ((pu >> 8) & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
            d[i] = rb | (ag << 8);
        }
    }
}
} // namespace

void TCerceveBesteci::KatmanEkle(ICikisKatman *Katman, int Sira)
{
    if (!Katman) return;
    KatmanCikar(Katman);
    FKatmanlar.append({Sira, Katman});
    std::stable_sort(FKatmanlar.begin(), FKatmanlar.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

void TCerceveBesteci::KatmanCikar(ICikisKatman *Katman)
{
    FKatmanlar.erase(std::remove_if(FKatmanlar.begin(), FKatmanlar.end(),
                                    [Katman](const auto &k) { return k.second == Katman; }),
                     FKatmanlar.end());
}

void TCerceveBesteci::MetinCiz(QPainter &p) const
{
    const TKayanBelgeYonetim::TGorunum gorunum = FBelge.EkranGorunum();
    const double y0 = gorunum.Y;
    const double x0 = FBelge.KayanBlokX();
    const double h = FBoyut.height();
    p.save();
    p.setClipRect(QRect(QPoint(0, 0), FBoyut), Qt::IntersectClip);
    // a fractional position is drawn filtered, so slow speeds move smoothly
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The raster engine snaps images to whole pixels whatever the hints, so for image
    // outputs the fractional part is done here: each visible slice is resampled
    // vertically (premultiplied, so blending it over the frame stays exact). A GL
    // painter filters the texture itself.
    const double yTaban = std::floor(y0);
    const int agirlik = int(std::lround((y0 - yTaban) * 256));
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    const int x = int(std::lround(x0));
    for (const auto &parca : gorunum.Sayfalar) {
        const QImage &resim = parca.Resim;
        const double y = y0 + parca.Y;
        if (y >= h || y + resim.height() + 1 <= 0) continue;
        if (!raster) {
            p.drawImage(QPointF(x0, y), resim);
        } else if (agirlik == 0 || agirlik == 256) {
            p.drawImage(QPoint(x, int(yTaban) + agirlik / 256 + parca.Y), resim);
        } else {
            const int ust = int(yTaban) + parca.Y;   // frame row of source row 0
            const int r0 = std::max(0, ust), r1 = std::min(int(h), ust + resim.height() + 1);
            if (r1 <= r0) continue;
            DikeyKaydir(resim, r0 - ust, r1 - r0, agirlik, FTampon);
            p.drawImage(QPoint(x, r0), FTampon, QRect(0, 0, resim.width(), r1 - r0));
        }
    }
    p.restore();
}

void TCerceveBesteci::Ciz(QPainter &p) const
{
    const QRect cerceve(QPoint(0, 0), FBoyut);
    p.fillRect(cerceve, FZemin);
    MetinCiz(p);
    for (const auto &k : FKatmanlar) {
        p.save();
        k.second->Ciz(p, cerceve);
        p.restore();
    }
}

QImage TCerceveBesteci::Resim(QImage::Format Bicim) const
{
    QImage im(FBoyut, Bicim);
    QPainter p(&im);
    Ciz(p);
    return im;
}

// ---------------------------------------------------------------------------

TCikisYuzey::TCikisYuzey(TCerceveBesteci &Besteci, QWidget *parent)
    : QOpenGLWidget(parent), FBesteci(Besteci)
{
    // vsync where the display has one; the scroll driver checks whether it paces
    QSurfaceFormat f = format();
    f.setSwapInterval(1);
    setFormat(f);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

void TCikisYuzey::SetDonusum(bool Ayna, bool Cevir)
{
    FAyna = Ayna;
    FCevir = Cevir;
    update();
}

void TCikisYuzey::paintGL()
{
    ++FCizimSayisi;
    QPainter p(this);
    const QSize c = FBesteci.CerceveBoyut();
    if (c.isEmpty()) return;
    const double sx = double(width()) / c.width();
    const double sy = double(height()) / c.height();
    QTransform t;
    if (FAyna) t.translate(width(), 0).scale(-1, 1);
    if (FCevir) t.translate(0, height()).scale(1, -1);
    t.scale(sx, sy);
    p.setTransform(t);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    FBesteci.Ciz(p);
}
