/*
 * Shows a preview picture, fitted and optionally mirrored or flipped, inside a frame with a
 * margin. TOnizleCerceve places TOnizleResim, which keeps the picture and its direction and holds
 * a native window, TOnizleYuzey, that paints by calling back into Ciz. That window would hide
 * widgets lying over it, so the frame watches the info panel and passes its place down as a region
 * to cut from the window's mask. A left click on the frame shows or hides that panel.
 */
#include "studio/onizle/OnizleCerceve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>

// The window the picture is shown in: painted from its own backing store,
// outside the widgets' composition, and no target for input, which goes to
// the frame beneath.
class TOnizleYuzey : public QRasterWindow {
public:
    explicit TOnizleYuzey(const TOnizleResim *sahip) : FSahip(sahip)
    {
        setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        // A name of its own: untitled, it would carry the program's and pass for a window of the Studio.
        setTitle(QStringLiteral("Preview"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Ciz draws nothing without a picture and leaves bands beside a fitted one, so the whole
        // window is filled first.
        p.fillRect(QRect(QPoint(), size()), QColor::fromRgba(TOnizleCerceve::Zemin));
        FSahip->Ciz(p, size());
    }

private:
    // Not owned. The window belongs to the container, which is a child of this widget.
    const TOnizleResim *FSahip;
};

TOnizleResim::TOnizleResim(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Onizle"));
    // No hit test: clicks belong to the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FYuzey = new TOnizleYuzey(this);
    // The container takes ownership of the window, so FYuzey is never deleted by hand.
    FKap = QWidget::createWindowContainer(FYuzey, this);
    FKap->setObjectName(QStringLiteral("OnizleYuzey"));
    FKap->setAttribute(Qt::WA_TransparentForMouseEvents);
    FKap->setFocusPolicy(Qt::NoFocus);
}

TOnizleResim::~TOnizleResim() = default;

void TOnizleResim::SetResim(const QImage &resim)
{
    FResim = resim;
    FYuzey->update();
}

void TOnizleResim::SetYon(bool mirror, bool flip)
{
    if (mirror == FMirror && flip == FFlip)
        return;
    FMirror = mirror;
    FFlip = flip;
    update();
    FYuzey->update();
}

void TOnizleResim::OrtuAyarla(const QRegion &bolge)
{
    if (bolge == FOrtu)
        return;
    FOrtu = bolge;
    MaskeUygula();
}

void TOnizleResim::MaskeUygula()
{
    const QRegion tum(QRect(QPoint(), size()));
    // An empty region takes the mask off; otherwise the window keeps its full area less the cover.
    FYuzey->setMask(FOrtu.isEmpty() ? QRegion() : tum.subtracted(FOrtu));
}

void TOnizleResim::resizeEvent(QResizeEvent *)
{
    FKap->setGeometry(rect());
    // The mask is built from the size, so it has to be renewed even when the cover stays the same.
    MaskeUygula();
}

void TOnizleResim::Ciz(QPainter &p, const QSize &alan) const
{
    if (FResim.isNull())
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture turns about the centre, so a mirrored or flipped picture keeps its place.
    p.translate(FMirror ? alan.width() : 0, FFlip ? alan.height() : 0);
    // Scaling by -1 alone would draw at negative coordinates; the shift before it brings the
    // picture back. In a width of 400, x becomes 400 - x, so a picture from 50 to 350 stays there,
    // reversed.
    p.scale(FMirror ? -1 : 1, FFlip ? -1 : 1);
    p.drawImage(SigdirilmisAlan(FResim.size(), alan), FResim);
    p.restore();
}

// Fits the picture with its proportions kept and centres it: 1920 by 1080 in 400 by 300 becomes
// 400 by 225, with its top at 37. An empty size on either side gives an empty rectangle.
QRect TOnizleResim::SigdirilmisAlan(const QSize &resim, const QSize &alan)
{
    if (resim.isEmpty() || alan.isEmpty())
        return {};
    const QSize boy = resim.scaled(alan, Qt::KeepAspectRatio);
    return QRect(QPoint((alan.width() - boy.width()) / 2, (alan.height() - boy.height()) / 2), boy);
}

void TOnizleResim::paintEvent(QPaintEvent *)
{
    if (FResim.isNull())
        return;
    QPainter p(this);
    Ciz(p, size());
}

TOnizleCerceve::TOnizleCerceve(QWidget *parent) : QWidget(parent), FOnizle(new TOnizleResim(this))
{
    setObjectName(QStringLiteral("OnizleCerceve"));
    // Qt no longer clears the background first, so paintEvent must go on filling the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOnizleCerceve::Yerlesim(bool mirror, bool flip)
{
    // The margin of 8 on each side leaves the dotted edge uncovered; a frame narrower than 16
    // gives a width of 0, not a negative one. The cover is worked out after this because it is
    // measured from the picture's position.
    FOnizle->setGeometry(8, 8, qMax(0, width() - 16), qMax(0, height() - 16));
    FOnizle->SetYon(mirror, flip);
    OrtuGuncelle();
}

void TOnizleCerceve::SetBilgiPanel(QWidget *panel)
{
    // The former panel must let go of the filter first. Passing null detaches the panel and clears
    // the cover.
    if (FBilgiPanel)
        FBilgiPanel->removeEventFilter(this);
    FBilgiPanel = panel;
    if (panel)
        panel->installEventFilter(this);
    OrtuGuncelle();
}

void TOnizleCerceve::OrtuGuncelle()
{
    // The NDI panel lies over the picture: the picture's window leaves its place open.
    QRegion ortu;
    // isVisibleTo gives the right answer even before the window itself is shown.
    if (FBilgiPanel && FBilgiPanel->isVisibleTo(window()) && FBilgiPanel->parentWidget()) {
        const QRect g = FBilgiPanel->geometry();
        // The panel's geometry is in its parent's coordinates, so it goes through global ones to
        // reach the picture's.
        ortu = QRegion(QRect(FOnizle->mapFromGlobal(FBilgiPanel->parentWidget()->mapToGlobal(g.topLeft())), g.size()));
    }
    FOnizle->OrtuAyarla(ortu);
}

bool TOnizleCerceve::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == FBilgiPanel
        && (olay->type() == QEvent::Show || olay->type() == QEvent::Hide || olay->type() == QEvent::Move
            || olay->type() == QEvent::Resize))
        OrtuGuncelle();
    // The events are only observed; the panel still receives them.
    return QWidget::eventFilter(nesne, olay);
}

void TOnizleCerceve::SetKenarGorunur(bool gorunur)
{
    if (gorunur == FKenar)
        return;
    FKenar = gorunur;
    update();
}

void TOnizleCerceve::OnizleCerceveClick()
{
    // The resulting show or hide event comes back through eventFilter, which renews the cover.
    if (FBilgiPanel)
        FBilgiPanel->setHidden(!FBilgiPanel->isHidden());
}

void TOnizleCerceve::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Zemin));
    if (FKenar) {
        QPen kalem(QColor::fromRgba(KenarRenk), 3, Qt::DotLine);
        p.setPen(kalem);
        // Half the pen's width of 3 is taken off each side, so the line is not cut at the widget's
        // edge.
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// Keeps the current direction and only lays the picture out anew.
void TOnizleCerceve::resizeEvent(QResizeEvent *) { Yerlesim(FOnizle->Mirror(), FOnizle->Flip()); }

void TOnizleCerceve::mousePressEvent(QMouseEvent *olay)
{
    // Clicks on the picture arrive here too, since it and its window let input through.
    if (olay->button() == Qt::LeftButton)
        OnizleCerceveClick();
    QWidget::mousePressEvent(olay);
}
