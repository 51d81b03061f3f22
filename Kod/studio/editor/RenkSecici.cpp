/*
 * Draws a colour choice as a 16 by 16 icon, on the button itself and on the buttons in its popup.
 * A click in the popup goes through RenkSec, which hands the colour to RenkAyarla and then emits
 * RenkSecildi; a direct call to RenkAyarla stays silent. A changed colour ends in Ciz, which
 * renews the button's icon and tooltip.
 */
#include "studio/editor/RenkSecici.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {
QIcon RenkIkon(quint32 renk, bool cerceve = true)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter r(&p);
    if (renk)
        r.fillRect(1, 1, 14, 14, QColor::fromRgba(renk));
    else {
        r.setPen(Qt::red);
        r.drawLine(2, 14, 14, 2);
    }
    if (cerceve) {
        r.setPen(Qt::gray);
        r.drawRect(0, 0, 15, 15);
    }
    return QIcon(p);
}
}   // namespace

TRenkSecici::TRenkSecici(const QVector<quint32> &palet, QWidget *parent) : QToolButton(parent), FPalet(palet)
{
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    auto *kutu = new QWidget(menu);
    auto *izgara = new QGridLayout(kutu);
    izgara->setSpacing(2);
    izgara->setContentsMargins(4, 4, 4, 4);
    auto dugme = [this, menu](quint32 renk) {
        auto *b = new QToolButton;
        b->setAutoRaise(true);
        b->setIcon(RenkIkon(renk));
        b->setProperty("renk", renk);
        connect(b, &QToolButton::clicked, this, [this, b, menu] {
            menu->close();
            // Read at the click instead of captured, because RenkAyarla gives the extra button
            // another colour later.
            RenkSec(b->property("renk").toUInt());
        });
        return b;
    };
    for (int i = 0; i < FPalet.size(); ++i) {
        QToolButton *b = dugme(FPalet[i]);
        b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        // Six to a row: index 17 lands in row 2, column 5, so 18 colours leave row 3 to the extra
        // button.
        izgara->addWidget(b, i / 6, i % 6);
    }
    auto *ozel = dugme(0);
    ozel->setVisible(false);
    FOzelDugme = ozel;
    izgara->addWidget(ozel, 3, 0);
    auto *eylem = new QWidgetAction(menu);
    eylem->setDefaultWidget(kutu);
    menu->addAction(eylem);
    setMenu(menu);
    Ciz();
}

void TRenkSecici::RenkAyarla(quint32 renk)
{
    if (renk == FRenk)
        return;
    FRenk = renk;
    // Going back to a palette colour leaves the extra slot visible with its last colour.
    if (!FPalet.contains(renk)) {
        FOzel = renk;
        FOzelDugme->setProperty("renk", renk);
        static_cast<QToolButton *>(FOzelDugme)->setIcon(RenkIkon(renk));
        FOzelDugme->setVisible(true);
    }
    Ciz();
}

// Emits even when the colour is already shown: RenkAyarla's early return ends only that call.
void TRenkSecici::RenkSec(quint32 renk)
{
    RenkAyarla(renk);
    emit RenkSecildi(renk);
}

void TRenkSecici::Ciz()
{
    setIcon(RenkIkon(FRenk));
    setToolTip(FRenk ? QColor::fromRgba(FRenk).name().toUpper() : tr("No colour"));
}
