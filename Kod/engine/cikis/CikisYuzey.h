#pragma once
// Frame composition and the on-screen output surface. The composer paints one
// output frame (background, page images at the current position, then the
// registered overlays) into any QPainter: the on-screen surface (OpenGL or raster)
// and the QImage the outputs take use the same code.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QOpenGLWidget>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

#include "engine/cikis/SunumSecim.h"

class QPainter;
class TKayanBelgeYonetim;

// Something drawn over the text in every output (pointer, messages, panel, blank screen).
class ICikisKatman {
public:
    virtual ~ICikisKatman() = default;
    // cerceve: the output frame in the painter's coordinates.
    virtual void Ciz(QPainter &p, const QRect &cerceve) = 0;
};

class TCerceveBesteci {
public:
    explicit TCerceveBesteci(const TKayanBelgeYonetim &Belge);

    void SetZeminRenk(const QColor &Renk) { FZemin = Renk; }
    QColor ZeminRenk() const { return FZemin; }
    void SetCerceveBoyut(QSize Boyut) { FBoyut = Boyut; }
    QSize CerceveBoyut() const { return FBoyut; }

    // Overlays are drawn in ascending Sira; not owned.
    void KatmanEkle(ICikisKatman *Katman, int Sira = 0);
    void KatmanCikar(ICikisKatman *Katman);

    // Paints the frame into (0,0)-(w,h) of the painter's current coordinates.
    void Ciz(QPainter &p) const;
    // Page images only, at the block position (fractional Y, filtered). Into an
    // unscaled premultiplied or RGB32 image the fractional rows are blended straight
    // into it, without a resampled copy.
    void MetinCiz(QPainter &p) const;
    // The frame as an image of its own size.
    QImage Resim(QImage::Format Bicim = QImage::Format_ARGB32_Premultiplied) const;

    // The columns of a page row that hold something: Bas < 0 not looked at yet,
    // Bas == Son clear.
    struct TSatirAralik {
        qint32 Bas = -1, Son = 0;
    };

private:
    const TKayanBelgeYonetim &FBelge;
    QColor FZemin{Qt::black};
    QSize FBoyut{1920, 1080};
    QVector<QPair<int, ICikisKatman *>> FKatmanlar;
    mutable QImage FTampon;   // resampled slice of a page, reused frame to frame
    // Per page image in view (by cache key), each row looked at once. A scaled raster
    // painter filters every pixel it is given, so only the bands of rows with text go
    // to it; the fractional blend goes over the columns that hold something.
    mutable QHash<qint64, QVector<TSatirAralik>> FSatirAralik;
};

// The on-screen output: the composed frame scaled into the widget, mirrored or
// flipped. UI thread only.
class ICikisSunum {
public:
    virtual ~ICikisSunum() = default;
    virtual QWidget *Pencere() = 0;
    // Display mirror (left-right) and flip (upside down).
    virtual void SetDonusum(bool Ayna, bool Cevir) = 0;
    virtual int CizimSayisi() const = 0;
    virtual TSunumYol Yol() const = 0;

    // The surface of the given path, a child of parent.
    static ICikisSunum *Olustur(TCerceveBesteci &Besteci, TSunumYol Yol, QWidget *parent);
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

protected:
    void paintGL() override;

private:
    TCerceveBesteci &FBesteci;
    bool FAyna = false;
    bool FCevir = false;
    int FCizimSayisi = 0;
};

// Plain raster widget: painted into the window's backing store, which Qt's xcb
// backend puts on screen through shared memory.
class TCikisRaster : public QWidget, public ICikisSunum {
    Q_OBJECT
public:
    explicit TCikisRaster(TCerceveBesteci &Besteci, QWidget *parent = nullptr);

    QWidget *Pencere() override { return this; }
    void SetDonusum(bool Ayna, bool Cevir) override;
    int CizimSayisi() const override { return FCizimSayisi; }
    TSunumYol Yol() const override { return TSunumYol::Raster; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TCerceveBesteci &FBesteci;
    bool FAyna = false;
    bool FCevir = false;
    int FCizimSayisi = 0;
};
