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
class TCikisDagitici;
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

    // What the frame depends on besides the overlays' own state: its size and
    // background, the pages in view and their position, the overlay list. Frames of
    // equal keys are equal while no overlay changed.
    struct TAnahtar {
        QSize Boyut;
        QRgb Zemin = 0;
        double Y = 0, X = 0;
        QVector<QPair<int, qint64>> Sayfalar;   // position and image of each page
        int KatmanSurum = 0;
        bool operator==(const TAnahtar &) const = default;
    };
    TAnahtar Anahtar() const;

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
    int FKatmanSurum = 0;     // counts changes of the overlay list
    mutable QImage FTampon;   // resampled slice of a page, reused frame to frame
    // Per page image in view (by cache key), each row looked at once. A scaled raster
    // painter filters every pixel it is given, so only the bands of rows with text go
    // to it; the fractional blend goes over the columns that hold something.
    mutable QHash<qint64, QVector<TSatirAralik>> FSatirAralik;
};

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
    // frame, else the frame composed here, scaled, mirrored and flipped.
    static void YuzeyeCiz(QPainter &p, QSize Hedef, const TCerceveBesteci &Besteci, const TCikisDagitici *Dagitici,
                          bool Ayna, bool Cevir);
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
// backend puts on screen through shared memory.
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
};
