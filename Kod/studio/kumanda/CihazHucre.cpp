/*
 * Paints the cells of the controllers grid. For each cell paint fills the background if it is
 * selected, learns from the row's battery column whether there is a battery, and passes the text
 * to HucreCiz, which draws by column. Values arrive as text and go through Sayi where a number is
 * needed. The base delegate's painting is not called, so a column HucreCiz has no case for stays
 * blank.
 */
#include "studio/kumanda/CihazHucre.h"

#include <QPainter>

namespace {
constexpr quint32 Dolgu = 0xFF87CEFA;   // light sky blue
constexpr quint32 Yazi = 0xFFFFA07A;    // light salmon

// Text that is not a whole number, empty text included, counts as 0.
int Sayi(const QString &s)
{
    bool tamam = false;
    const int n = s.trimmed().toInt(&tamam);
    return tamam ? n : 0;
}
}   // namespace

quint32 TCihazHucreCizici::DurumRengi(int durum)
{
    switch (durum) {
    case -1: return 0xFF808080;
    case 0: return 0xFFC0C0C0;
    case 1: return 0xFFFFD700;
    case 2: return 0xFF7FFFD4;
    default: return Dolgu;
    }
}

void TCihazHucreCizici::HucreCiz(QPainter &p, int sutun, const QRect &hucre, const QString &deger, bool pilSatiri)
{
    p.save();
    p.setPen(Qt::NoPen);
    const int y0 = hucre.top() + hucre.height() / 2;   // the row's middle
    const QColor dolgu = QColor::fromRgba(Dolgu);
    switch (sutun) {
    case Device:
    case Model:
        p.setPen(QColor::fromRgba(Yazi));
        p.drawText(hucre.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, deger);
        break;
    case Status: {
        // A round mark in the status colour (the value itself is not shown).
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgba(DurumRengi(Sayi(deger))));
        const QPoint m = hucre.center() + QPoint(2, 0);
        p.drawEllipse(m, 6, 6);
        break;
    }
    case Mesafe: {
        if (!pilSatiri)
            break;
        const int n = Sayi(deger);
        const int yuk[3] = {6, 9, 12};
        for (int i = 0; i < 3; ++i) {
            // Bar i is lit from value i + 1 on: 2 lights the first two and leaves the third faint.
            p.setOpacity(n >= i + 1 ? 1.0 : 0.2);
            const int x = hucre.left() + 2 + 5 * i;
            p.fillRect(QRect(x, y0 + 8 - yuk[i], 4, yuk[i]), dolgu);
        }
        break;
    }
    case Pil: {
        if (!pilSatiri)
            break;
        int n = Sayi(deger);
        // A value out of range reads as empty, so 120 draws no charge instead of a bar taller than
        // the body.
        if (n < 0 || n > 100)
            n = 0;
        const int x = hucre.left() + 4;
        p.setOpacity(0.2);
        p.fillRect(QRectF(x, y0 + 8 - 12, 7, 12), dolgu);
        p.setOpacity(1.0);
        // The charge grows up from the base at y0 + 8: 50 gives a height of 5.5, and 100 gives 11
        // of the faint body's 12.
        const double ust = (y0 + 8) - n * 11.0 / 100.0;
        p.fillRect(QRectF(x, ust, 7, (y0 + 8) - ust), dolgu);
        p.setOpacity(n == 100 ? 0.9 : 0.2);
        p.fillRect(QRectF(hucre.left() + 6, y0 - 3 - 2, 3, 2), dolgu);
        break;
    }
    default: break;
    }
    // Pen, opacity and antialiasing must not leak into the next cell drawn with this painter.
    p.restore();
}

void TCihazHucreCizici::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const
{
    if (o.state & QStyle::State_Selected)
        p->fillRect(o.rect, o.palette.highlight());
    const bool pilSatiri = !i.sibling(i.row(), Pil).data().toString().isEmpty();
    HucreCiz(*p, i.column(), o.rect, i.data().toString(), pilSatiri);
}
