/*
 * Places items from left to right and wraps them into rows, with one routine both measuring and
 * placing so that the height asked for matches the result. The layout owns its items and deletes
 * them at the end.
 */
#include "Yardimci/Corvane/SarmaDuzen.h"

#include <QWidget>

namespace Corvane {

TSarmaDuzen::TSarmaDuzen(QWidget *Ust, int Aralik) : QLayout(Ust), FAralik(Aralik) { setSpacing(Aralik); }

TSarmaDuzen::~TSarmaDuzen()
{
    while (QLayoutItem *o = takeAt(0))
        delete o;
}

void TSarmaDuzen::addItem(QLayoutItem *Oge) { FOgeler.append(Oge); }

QLayoutItem *TSarmaDuzen::takeAt(int Sira)
{
    return Sira >= 0 && Sira < FOgeler.size() ? FOgeler.takeAt(Sira) : nullptr;
}

QSize TSarmaDuzen::minimumSize() const
{
    QSize s;
    for (const QLayoutItem *o : FOgeler)
        if (!o->isEmpty())
            s = s.expandedTo(o->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TSarmaDuzen::sizeHint() const { return minimumSize(); }

void TSarmaDuzen::setGeometry(const QRect &Alan)
{
    QLayout::setGeometry(Alan);
    yerlestir(Alan, true);
}

int TSarmaDuzen::yerlestir(const QRect &Alan, bool Uygula) const
{
    const QMargins m = contentsMargins();
    const QRect ic = Alan.marginsRemoved(m);
    int x = ic.x(), y = ic.y(), satir = 0;
    for (QLayoutItem *o : FOgeler) {
        if (o->isEmpty())
            continue;
        const QSize s = o->sizeHint();
        // right() is the last pixel inside, so + 1 gives the edge. At width 100 and spacing 2, two
        // items of 49 fit (51 + 49 = 100), while two of 50 wrap (52 + 50 = 102). A row's first
        // item stays even when too wide.
        if (x > ic.x() && x + s.width() > ic.right() + 1) {
            x = ic.x();
            y += satir + FAralik;
            satir = 0;
        }
        if (Uygula)
            o->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + FAralik;
        satir = qMax(satir, s.height());
    }
    return y + satir - Alan.y();
}

}   // namespace Corvane
