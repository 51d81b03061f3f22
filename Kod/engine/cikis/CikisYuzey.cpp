#include "engine/cikis/CikisYuzey.h"

#include <QPainter>
#include <QSurfaceFormat>

#include "engine/cikis/CikisSozlesme.h"

namespace {
// The frame scaled to the widget, mirrored and flipped as set.
QTransform CikisDonusum(QSize Widget, QSize Cerceve, bool Ayna, bool Cevir)
{
    QTransform t;
    if (Ayna)
        t.translate(Widget.width(), 0).scale(-1, 1);
    if (Cevir)
        t.translate(0, Widget.height()).scale(1, -1);
    t.scale(double(Widget.width()) / Cerceve.width(), double(Widget.height()) / Cerceve.height());
    return t;
}
}   // namespace

ICikisSunum *ICikisSunum::Olustur(TCerceveBesteci &Besteci, TSunumYol Yol, QWidget *parent)
{
    if (Yol == TSunumYol::OpenGL)
        return new TCikisYuzey(Besteci, parent);
    return new TCikisRaster(Besteci, parent);
}

TCikisYuzey::TCikisYuzey(TCerceveBesteci &Besteci, QWidget *parent) : QOpenGLWidget(parent), FBesteci(Besteci)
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

void ICikisSunum::YuzeyeCiz(QPainter &p, QSize Hedef, const TCerceveBesteci &Besteci, const TCikisDagitici *Dagitici,
                            bool Ayna, bool Cevir)
{
    const QSize c = Besteci.CerceveBoyut();
    if (c.isEmpty())
        return;
    // The window has nothing behind it: a background that is not opaque shows over
    // black, never over the previous frame left in the surface.
    const bool opak = Besteci.ZeminRenk().alpha() == 255;
    if (!opak)
        p.fillRect(QRect(QPoint(0, 0), Hedef), Qt::black);
    p.setTransform(CikisDonusum(Hedef, c, Ayna, Cevir));
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (const QImage *hazir = Dagitici ? Dagitici->GuncelCerceve() : nullptr) {
        p.drawImage(QPoint(0, 0), *hazir);
        return;
    }
    if (opak) {
        Besteci.Ciz(p);
        return;
    }
    // composed apart, alpha and all, then blended over the black
    p.drawImage(QPoint(0, 0), Besteci.Resim());
}

void ICikisSunum::BirebirCiz(QPainter &p, const TCerceveBesteci &Besteci, const TCikisDagitici *Dagitici, bool Ayna,
                             bool Cevir, QImage &Tampon)
{
    const QSize c = Besteci.CerceveBoyut();
    if (c.isEmpty())
        return;
    const bool opak = Besteci.ZeminRenk().alpha() == 255;
    const QImage *resim = Dagitici ? Dagitici->GuncelCerceve() : nullptr;
    if (!resim && opak && !Ayna && !Cevir) {
        // straight into the window's backing store, the fractional rows blended there
        Besteci.Ciz(p);
        return;
    }
    if (!resim) {
        // Composed into an image, not into the widget: there the fractional rows are
        // blended straight into the frame, and the frame goes out in one copy.
        const QImage::Format bicim = opak ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        if (Tampon.size() != c || Tampon.format() != bicim)
            Tampon = QImage(c, bicim);
        if (!opak)
            Tampon.fill(Qt::transparent);
        QPainter t(&Tampon);
        Besteci.Ciz(t);
        t.end();
        resim = &Tampon;
    }
    if (!opak)
        p.fillRect(QRect(QPoint(0, 0), c), Qt::black);
    // Whole-pixel mirror and flip with no filtering: the raster engine then moves
    // pixels, it does not sample them.
    QTransform t;
    if (Ayna)
        t.translate(c.width(), 0).scale(-1, 1);
    if (Cevir)
        t.translate(0, c.height()).scale(1, -1);
    p.setTransform(t);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPoint(0, 0), *resim);
}

void TCikisYuzey::SetDagitici(const TCikisDagitici *Dagitici)
{
    FDagitici = Dagitici;
    update();
}

void TCikisYuzey::paintGL()
{
    ++FCizimSayisi;
    QPainter p(this);
    YuzeyeCiz(p, size(), FBesteci, FDagitici, FAyna, FCevir);
}

// ---------------------------------------------------------------------------

TCikisRaster::TCikisRaster(TCerceveBesteci &Besteci, QWidget *parent) : QWidget(parent), FBesteci(Besteci)
{
    // every pixel is painted each frame: nothing underneath needs drawing first
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TCikisRaster::SetDonusum(bool Ayna, bool Cevir)
{
    FAyna = Ayna;
    FCevir = Cevir;
    update();
}

void TCikisRaster::SetDagitici(const TCikisDagitici *Dagitici)
{
    FDagitici = Dagitici;
    update();
}

void TCikisRaster::paintEvent(QPaintEvent *)
{
    ++FCizimSayisi;
    QPainter p(this);
    if (size() == FBesteci.CerceveBoyut())
        BirebirCiz(p, FBesteci, FDagitici, FAyna, FCevir, FTampon);
    else
        YuzeyeCiz(p, size(), FBesteci, FDagitici, FAyna, FCevir);
}
