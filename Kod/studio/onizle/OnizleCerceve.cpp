#include "studio/onizle/OnizleCerceve.h"

#include <QMouseEvent>
#include <QPainter>

TOnizleResim::TOnizleResim(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Onizle"));
    // No hit test: clicks belong to the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TOnizleResim::SetResim(const QImage &resim)
{
    FResim = resim;
    update();
}

void TOnizleResim::SetYon(bool mirror, bool flip)
{
    if (mirror == FMirror && flip == FFlip)
        return;
    FMirror = mirror;
    FFlip = flip;
    update();
}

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
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture turns about the widget's centre, so a mirrored or flipped
    // picture keeps its place.
    p.translate(FMirror ? width() : 0, FFlip ? height() : 0);
    p.scale(FMirror ? -1 : 1, FFlip ? -1 : 1);
    p.drawImage(SigdirilmisAlan(FResim.size(), size()), FResim);
}

TOnizleCerceve::TOnizleCerceve(QWidget *parent) : QWidget(parent), FOnizle(new TOnizleResim(this))
{
    setObjectName(QStringLiteral("OnizleCerceve"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window of its own: the picture changes many times a second, and in
    // the main window, which holds the editor's GL view, every repaint would
    // compose the whole window again.
    setAttribute(Qt::WA_NativeWindow);
}

void TOnizleCerceve::Yerlesim(bool mirror, bool flip)
{
    FOnizle->setGeometry(8, 8, qMax(0, width() - 16), qMax(0, height() - 16));
    FOnizle->SetYon(mirror, flip);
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
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void TOnizleCerceve::resizeEvent(QResizeEvent *) { Yerlesim(FOnizle->Mirror(), FOnizle->Flip()); }

void TOnizleCerceve::mousePressEvent(QMouseEvent *olay)
{
    if (olay->button() == Qt::LeftButton)
        OnizleCerceveClick();
    QWidget::mousePressEvent(olay);
}
