#pragma once
// Frame composition. The composer paints one output frame (background, page
// images at the current position, then the registered overlays) into any
// QPainter: the on-screen surface (OpenGL or raster) and the QImage the outputs
// take use the same code. UI thread, as the surfaces and the outputs' dispatcher.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QVector>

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

    // Paints the frame into (0,0)-(w,h) of the painter's current coordinates. The
    // background replaces what was there, alpha included.
    void Ciz(QPainter &p) const;
    // Page images only, at the block position (fractional Y, filtered). Into an
    // unscaled premultiplied or RGB32 image (a widget's backing store too, when the
    // whole frame is to be painted) the fractional rows are blended straight into
    // it, without a resampled copy.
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
