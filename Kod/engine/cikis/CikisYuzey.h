#pragma once
// Frame composition and the on-screen output surface. The composer paints one
// output frame (background, page images at the current position, then the
// registered overlays) into any QPainter: the OpenGL surface on screen and the
// QImage the outputs take use the same code.

#include <QColor>
#include <QImage>
#include <QOpenGLWidget>
#include <QRect>
#include <QSize>
#include <QVector>

class QPainter;
class TKayanBelgeYonetim;

// Something drawn over the text in every output (pointer, messages, panel, blank screen).
class ICikisKatman
{
public:
    virtual ~ICikisKatman() = default;
    // cerceve: the output frame in the painter's coordinates.
    virtual void Ciz(QPainter &p, const QRect &cerceve) = 0;
};

class TCerceveBesteci
{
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
    // Page images only, at the block position (fractional Y, filtered).
    void MetinCiz(QPainter &p) const;
    // The frame as an image of its own size.
    QImage Resim(QImage::Format Bicim = QImage::Format_ARGB32_Premultiplied) const;

private:
    const TKayanBelgeYonetim &FBelge;
    QColor FZemin{Qt::black};
    QSize FBoyut{1920, 1080};
    QVector<QPair<int, ICikisKatman *>> FKatmanlar;
    mutable QImage FTampon;   // resampled slice of a page, reused frame to frame
};

class TCikisYuzey : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit TCikisYuzey(TCerceveBesteci &Besteci, QWidget *parent = nullptr);

    // Display mirror (left-right) and flip (upside down).
    void SetDonusum(bool Ayna, bool Cevir);
    int CizimSayisi() const { return FCizimSayisi; }

protected:
    void paintGL() override;

private:
    TCerceveBesteci &FBesteci;
    bool FAyna = false;
    bool FCevir = false;
    int FCizimSayisi = 0;
};
