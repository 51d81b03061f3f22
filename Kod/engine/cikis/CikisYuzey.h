#pragma once
// The on-screen output surface, OpenGL or raster: it paints the composer's frame.

#include <QImage>
#include <QOpenGLWidget>
#include <QSize>
#include <QWidget>

#include "engine/cikis/CerceveBesteci.h"
#include "engine/cikis/SunumSecim.h"

class QPainter;
class TCikisDagitici;

// The on-screen output: the composed frame scaled into the widget, mirrored or
// flipped. Where the outputs' dispatcher already composed the frame that is
// current, the surface paints that image instead of composing again, so a step
// composes once and the window shows exactly what the outputs get. UI thread
// only (as the dispatcher).
class ICikisSunum {
public:
    virtual ~ICikisSunum() = default;
    virtual QWidget *Pencere() = 0;
    // Display mirror (left-right) and flip (upside down).
    virtual void SetDonusum(bool Ayna, bool Cevir) = 0;
    virtual int CizimSayisi() const = 0;
    virtual TSunumYol Yol() const = 0;
    // The dispatcher whose frame is painted while current; null composes every paint.
    // Not owned; it outlives the surface or is set back to null first.
    virtual void SetDagitici(const TCikisDagitici *Dagitici) = 0;

    // The surface of the given path, a child of parent.
    static ICikisSunum *Olustur(TCerceveBesteci &Besteci, TSunumYol Yol, QWidget *parent);
    // What both surfaces paint into a widget of size Hedef: the dispatcher's current
    // frame, else the frame composed here, scaled, mirrored and flipped; every pixel,
    // a background that is not opaque over black.
    static void YuzeyeCiz(QPainter &p, QSize Hedef, const TCerceveBesteci &Besteci, const TCikisDagitici *Dagitici,
                          bool Ayna, bool Cevir);
    // The same for a widget of the frame's own size, without resampling: the frame
    // (the dispatcher's, else composed into Tampon) is put down pixel for pixel,
    // mirror and flip as exact pixel moves.
    static void BirebirCiz(QPainter &p, const TCerceveBesteci &Besteci, const TCikisDagitici *Dagitici, bool Ayna,
                           bool Cevir, QImage &Tampon);
};

// OpenGL with vsync: buffer swaps can pace the scroll.
class TCikisYuzey : public QOpenGLWidget, public ICikisSunum {
    Q_OBJECT
public:
    explicit TCikisYuzey(TCerceveBesteci &Besteci, QWidget *parent = nullptr);

    QWidget *Pencere() override { return this; }
    void SetDonusum(bool Ayna, bool Cevir) override;
    int CizimSayisi() const override { return FCizimSayisi; }
    TSunumYol Yol() const override { return TSunumYol::OpenGL; }
    void SetDagitici(const TCikisDagitici *Dagitici) override;

protected:
    void paintGL() override;

private:
    TCerceveBesteci &FBesteci;
    const TCikisDagitici *FDagitici = nullptr;
    bool FAyna = false;
    bool FCevir = false;
    int FCizimSayisi = 0;
};

// Plain raster widget: painted into the window's backing store, which Qt's xcb
// backend puts on screen through shared memory. At the frame's own size it paints
// without resampling (a filtered full frame costs more than the composition).
class TCikisRaster : public QWidget, public ICikisSunum {
    Q_OBJECT
public:
    explicit TCikisRaster(TCerceveBesteci &Besteci, QWidget *parent = nullptr);

    QWidget *Pencere() override { return this; }
    void SetDonusum(bool Ayna, bool Cevir) override;
    int CizimSayisi() const override { return FCizimSayisi; }
    TSunumYol Yol() const override { return TSunumYol::Raster; }
    void SetDagitici(const TCikisDagitici *Dagitici) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TCerceveBesteci &FBesteci;
    const TCikisDagitici *FDagitici = nullptr;
    bool FAyna = false;
    bool FCevir = false;
    int FCizimSayisi = 0;
    QImage FTampon;   // the frame composed here when the dispatcher has none; kept frame to frame
};
