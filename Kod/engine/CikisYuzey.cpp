/*
 * Composes an output frame from the background, the script text and the added layers, and shows it
 * in an OpenGL widget. Ciz is the shared path: Resim runs it into a new image, paintGL runs it on
 * the widget after setting the transform. The layer list holds plain pointers and deletes none, so
 * a layer must be removed before it is destroyed.
 */
#include "engine/CikisYuzey.h"

#include <QPainter>
#include <QSurfaceFormat>
#include <algorithm>

#include "engine/KayanYardimci.h"

TCerceveBesteci::TCerceveBesteci(const TKayanBelgeYonetim &Belge) : FBelge(Belge) {}

void TCerceveBesteci::KatmanEkle(ICikisKatman *Katman, int Sira)
{
    if (!Katman) return;
    // Adding a layer again first drops its old entry, so it is drawn once, at its new place.
    KatmanCikar(Katman);
    FKatmanlar.append({Sira, Katman});
    // A lower Sira is drawn first and so lies beneath; equal ones keep the order they were added
    // in.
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
    const double y0 = FBelge.KayanBlokY();
    const double x0 = FBelge.KayanBlokX();
    const double P = FBelge.SayfaYuk();
    const double h = FBoyut.height();
    p.save();
    p.setClipRect(QRect(QPoint(0, 0), FBoyut), Qt::IntersectClip);
    // a fractional position is drawn filtered, so slow speeds move smoothly
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto &[sayfa, resim] : FBelge.SayfaResimleri()) {
        const double y = y0 + sayfa * P;
        // With y0 = -1500, P = 1000, h = 1080 and pages 1000 high, page 0 ends at -500 and page 3
        // starts at 1500, so only pages 1 and 2 are drawn.
        if (y >= h || y + resim.height() <= 0) continue;
        p.drawImage(QPointF(x0, y), resim);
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
    // An empty frame would make the divisions below divide by zero.
    if (c.isEmpty()) return;
    const double sx = double(width()) / c.width();
    const double sy = double(height()) / c.height();
    QTransform t;
    // The scale set last acts first: for a 1920 frame on a 960 widget, x = 1920 becomes 960, then
    // 960 - 960 = 0.
    if (FAyna) t.translate(width(), 0).scale(-1, 1);
    if (FCevir) t.translate(0, height()).scale(1, -1);
    t.scale(sx, sy);
    p.setTransform(t);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    FBesteci.Ciz(p);
}
