/*
 * Works out where the reading pointer goes and paints it, either as an arrow beside the text or as
 * a clear band with the rest of the frame darkened. Ayarla must run first and again whenever the
 * settings or the frame size change: it stores the positions, gradient stops and text column that
 * the drawing methods and accessors then only read. Ciz works inside the frame, while DisBantCiz
 * carries the darkening on to the window area above and below it.
 */
#include "engine/katman/Isaretci.h"

#include "engine/cikis/MotorYardimci.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

void TIsaretci::Ayarla(const TIsaretciAyar &ayar, QSizeF cerceve)
{
    const int marjin = std::clamp(ayar.Marjin, 0, 500);
    // At most one of the two is set; with any other TurSira both stay off and the text gets the
    // full width.
    FOkGorunur = ayar.Goster && ayar.TurSira == 0;
    FBarGorunur = ayar.Goster && ayar.TurSira == 1;
    const int tamGenislik = int(std::nearbyint(cerceve.width()));
    if (FOkGorunur) {
        // The percentage covers only the height the box can move in, so it stays inside the frame:
        // 50 in a 1080 high frame gives 0.5 * (1080 - 129) = 475.5.
        const double ust = std::clamp(ayar.OkKonum, 0, 100) / 100.0 * (cerceve.height() - OkYukseklik);
        FOkRenk = QColor::fromRgba(ayar.OkRenk);
        FOkSagda = ayar.Sagda;
        if (FOkSagda) {
            FOkKonum = {cerceve.width() - OkGenislik - marjin, ust};
            FMetinSol = 0;
        } else {
            FOkKonum = {double(marjin), ust};
            FMetinSol = OkGenislik;
        }
        // The column loses the box width on either side: 1920 becomes 1820. Only MetinSol tells
        // which side is kept free.
        FSayfaGenislik = tamGenislik - int(OkGenislik);
    } else {
        FOkSagda = false;
        FMetinSol = 0;
        FSayfaGenislik = tamGenislik;
    }
    if (FBarGorunur) {
        // The setting counts transparency, so it is turned round: 30 gives an opacity of 0.7.
        const double alfa = 1 - std::clamp(ayar.BarAlfa, 0, 100) / 100.0;
        // Black without alpha: the darkening comes from alfa alone.
        QLinearGradient gradyan;
        // BarKonum counts from the top but the stops count from the bottom, hence the first
        // subtraction. The second turns a BarBoyut of 80 into a band of 0.2 of the frame.
        GradyanAyarla(gradyan, 1 - std::clamp(ayar.BarKonum, 0, 100) / 100.0,
                      1 - std::clamp(ayar.BarBoyut, 0, 100) / 100.0, 0x00000000, alfa);
        FBarDuraklar = gradyan.stops();
        FBarDisOpaklik = alfa;
    } else {
        // Clears what an earlier bar setting left behind.
        FBarDuraklar.clear();
        FBarDisOpaklik = 0;
    }
}

void TIsaretci::Ciz(QPainter &p, const QRectF &cerceve, bool okGizli) const
{
    if (FBarGorunur) {
        // Offset 0 is the bottom of the frame, 1 the top. Each span between two
        // stops is drawn on its own: clear spans are skipped and even ones
        // filled flat, so only the soft edges pay for a gradient.
        for (int i = 0; i + 1 < FBarDuraklar.size(); ++i) {
            const QGradientStop &a = FBarDuraklar[i], &b = FBarDuraklar[i + 1];
            // Two stops at one offset make a hard edge and have no height to fill.
            if (b.first <= a.first)
                continue;
            // The higher offset gives the upper edge because y grows downwards: 0.6 in a 1080 high
            // frame at the origin is y = 432.
            const double y1 = cerceve.bottom() - b.first * cerceve.height();
            const double y2 = cerceve.bottom() - a.first * cerceve.height();
            const QRectF serit(cerceve.left(), y1, cerceve.width(), y2 - y1);
            if (a.second.alpha() == 0 && b.second.alpha() == 0)
                continue;
            if (a.second == b.second) {
                p.fillRect(serit, a.second);
            } else {
                // Runs from the lower edge to the upper one, so that colour a stays at the bottom
                // like its offset.
                QLinearGradient g(0, y2, 0, y1);
                g.setColorAt(0, a.second);
                g.setColorAt(1, b.second);
                p.fillRect(serit, g);
            }
        }
    }
    if (FOkGorunur && !okGizli) {
        // The stored position is relative to the frame, which need not start at the painter's
        // origin.
        const QRectF kutu = OkAlan().translated(cerceve.topLeft());
        // A solid triangle, pointing at the text column.
        const double yatay = 14, dikey = 14;
        QPainterPath ok;
        // The tip is on the side of the text: left when the arrow stands on the right, and the
        // reverse.
        if (FOkSagda) {
            ok.moveTo(kutu.right() - yatay, kutu.top() + dikey);
            ok.lineTo(kutu.left() + yatay, kutu.center().y());
            ok.lineTo(kutu.right() - yatay, kutu.bottom() - dikey);
        } else {
            ok.moveTo(kutu.left() + yatay, kutu.top() + dikey);
            ok.lineTo(kutu.right() - yatay, kutu.center().y());
            ok.lineTo(kutu.left() + yatay, kutu.bottom() - dikey);
        }
        ok.closeSubpath();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(ok, FOkRenk);
        p.restore();
    }
}

void TIsaretci::DisBantCiz(QPainter &p, const QRectF &pencere, const QRectF &cerceveEkranda) const
{
    if (!FBarGorunur)
        return;
    p.save();
    // The same opacity as the darkening in the frame, so the strips outside match it.
    p.setOpacity(FBarDisOpaklik);
    const QRectF ust(pencere.left(), pencere.top(), pencere.width(), cerceveEkranda.top() - pencere.top());
    const QRectF alt(pencere.left(), cerceveEkranda.bottom(), pencere.width(),
                     pencere.bottom() - cerceveEkranda.bottom());
    // A frame that reaches or passes the window edge gives a zero or negative height, and then
    // there is no strip to paint.
    if (ust.height() > 0)
        p.fillRect(ust, QColor(0xFF000000));
    if (alt.height() > 0)
        p.fillRect(alt, QColor(0xFF000000));
    p.restore();
}
