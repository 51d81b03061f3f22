#pragma once
#include <QColor>
#include <QGradient>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Reading-pointer settings as the engine settings hold them.
struct TIsaretciAyar {
    bool Goster = false;
    bool Sagda = false;
    int Marjin = 0;     // 0..500 px from the frame edge
    int TurSira = 0;    // 0 arrow, 1 bar, anything else: no pointer
    int OkKonum = 50;   // arrow height, % of the free height
    QRgb OkRenk = 0xFF778899;
    int BarKonum = 50;   // band centre, % from the top
    int BarBoyut = 80;   // band is 1 - value/100 of the frame high
    int BarAlfa = 30;    // darkening is 1 - value/100 opaque
};

// Where the pointer and the text column go in one output frame. The arrow is
// drawn as a vector triangle in a 100 x 129 box (the glyph it replaces had
// that size), so the text column offset is the box width.
class TIsaretci {
public:
    static constexpr double OkGenislik = 100;
    static constexpr double OkYukseklik = 129;

    void Ayarla(const TIsaretciAyar &ayar, QSizeF cerceve);

    bool OkGorunur() const { return FOkGorunur; }
    bool OkSagda() const { return FOkSagda; }
    QPointF OkKonum() const { return FOkKonum; }   // top-left of the arrow box
    QRectF OkAlan() const { return {FOkKonum, QSizeF(OkGenislik, OkYukseklik)}; }
    QColor OkRenk() const { return FOkRenk; }
    bool BarGorunur() const { return FBarGorunur; }
    const QGradientStops &BarDuraklar() const { return FBarDuraklar; }
    double BarDisOpaklik() const { return FBarDisOpaklik; }
    double MetinSol() const { return FMetinSol; }
    int SayfaGenislik() const { return FSayfaGenislik; }

    // Pointer inside the frame (band, then arrow unless okGizli).
    void Ciz(QPainter &p, const QRectF &cerceve, bool okGizli) const;
    // Bands over the window above and below the scaled frame, dimmed with the band.
    void DisBantCiz(QPainter &p, const QRectF &pencere, const QRectF &cerceveEkranda) const;

private:
    bool FOkGorunur = false;
    bool FOkSagda = false;
    QPointF FOkKonum;
    QColor FOkRenk = QColor(0xFF778899);
    bool FBarGorunur = false;
    QGradientStops FBarDuraklar;
    double FBarDisOpaklik = 0;
    double FMetinSol = 0;
    int FSayfaGenislik = 0;
};
