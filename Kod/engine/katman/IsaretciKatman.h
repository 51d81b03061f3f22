#pragma once
#include "engine/katman/BilgiPanel.h"
#include "engine/katman/BosEkran.h"
#include "engine/cikis/CerceveBesteci.h"
#include "engine/katman/Isaretci.h"
#include "engine/katman/SpotMesaj.h"

#include <QRect>
#include <QSize>

class QPainter;
class TPrompterIslem;

// The overlays of the output frame, painted after the text into every output:
// reading pointer, blank screen, on-screen message box and information panel.
class TIsaretciKatman : public ICikisKatman {
public:
    TIsaretciKatman();

    TIsaretci isaretci;
    TBosEkran bosEkran;
    TSpotMesaj spot;
    TBilgiPanel bilgi;

    void SetCerceveBoyut(QSize boyut) { FCerceve = boyut; }
    QSize CerceveBoyut() const { return FCerceve; }
    void SetZeminRenk(QRgb renk) { FZemin = QColor::fromRgba(renk); }
    QColor ZeminRenk() const { return FZemin; }

    // Lays out the pointer and the text column, tells the renderer the new
    // page width and refreshes the position (optionally header-relative).
    void IsaretciAyarla(const TIsaretciAyar &ayar, TPrompterIslem &prompter, bool Goreceli);

    // While the blank screen shows, the scrolling text is not drawn.
    bool MetinGizli() const { return bosEkran.Gorunur(); }
    double MetinSol() const { return isaretci.MetinSol(); }
    int SayfaGenislik() const { return isaretci.SayfaGenislik(); }

    // cerceve: the output frame in the painter's coordinates.
    void Ciz(QPainter &p, const QRect &cerceve) override;
    // The dimmed bands over the window outside the scaled frame (bar pointer).
    void DisBantCiz(QPainter &p, const QRectF &pencere, const QRectF &cerceveEkranda) const;

private:
    QSize FCerceve{1920, 1080};
    QColor FZemin = QColor(0xFF000000);
};
