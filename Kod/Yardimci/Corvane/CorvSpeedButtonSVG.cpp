/*
 * Draws an SVG as a one-colour mask and lays it over a tool button. The button paints only its
 * frame and pressed state; the icon is a child widget painted on top, kept in step by the button's
 * resize and change events. A new SVG text or colour schedules a repaint, which renders the icon
 * afresh at its current size.
 */
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QSvgRenderer>

// A document with an arrow, for a button whose own icon is not set yet.
const char *const TSpeedSvg::VarsayilanSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 640 640'>"
    "<path d='M160 64h224l128 128v384H160z' fill='none' stroke='#000' stroke-width='40'/>"
    "<path d='M320 256v192M240 368l80 80 80-80' fill='none' stroke='#000' stroke-width='40'/></svg>";

TSVGIconImage::TSVGIconImage(QWidget *parent) : QWidget(parent), FCizici(new QSvgRenderer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

TSVGIconImage::~TSVGIconImage() = default;

void TSVGIconImage::SvgTextAta(const QString &svg)
{
    FSvgText = svg;
    FCizici->load(svg.toUtf8());
    update();
}

void TSVGIconImage::FixedColorAta(quint32 argb)
{
    FRenk = argb;
    update();
}

QImage TSVGIconImage::Resim(const QSize &boyut) const
{
    QImage r(boyut, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; the undrawn ones need alpha 0 or the colour fill
    // below would show there.
    r.fill(Qt::transparent);
    if (!FCizici->isValid() || boyut.isEmpty())
        return r;
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Keep the picture's proportions inside the box, centred.
    QSizeF vb = FCizici->viewBoxF().size();
    if (vb.isEmpty())
        vb = QSizeF(FCizici->defaultSize());
    // The initial 40 x 36 button leaves a 36 x 32 icon: a 640 x 640 view box scales to 32 x 32 and
    // starts at x = 2, y = 0.
    QSizeF s = vb.scaled(QSizeF(boyut), Qt::KeepAspectRatio);
    const QRectF hedef(QPointF((boyut.width() - s.width()) / 2, (boyut.height() - s.height()) / 2), s);
    FCizici->render(&p, hedef);
    // One colour over every drawn pixel; the SVG's own colours only give the shape.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn scales the colour by the alpha already drawn, so antialiased edges stay soft and
    // empty pixels stay clear.
    p.fillRect(r.rect(), QColor::fromRgba(FRenk));
    return r;
}

void TSVGIconImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Rendered in device pixels: at ratio 2 a 36 x 32 widget gets a 72 x 64 image, which the ratio
    // set below brings back to 36 x 32.
    QImage r = Resim(size() * devicePixelRatioF());
    r.setDevicePixelRatio(devicePixelRatioF());
    if (!isEnabled())
        p.setOpacity(0.4);
    p.drawImage(0, 0, r);
}

TSpeedSvg::TSpeedSvg(QWidget *parent) : QToolButton(parent), FSvgNesne(new TSVGIconImage(this))
{
    resize(40, 36);
    setMinimumSize(28, 26);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::TabFocus);
    FSvgNesne->SvgTextAta(QString::fromLatin1(VarsayilanSvg));
    FSvgNesne->show();
}

void TSpeedSvg::resizeEvent(QResizeEvent *e)
{
    QToolButton::resizeEvent(e);
    FSvgNesne->setGeometry(rect().adjusted(2, 2, -2, -2));
}

void TSpeedSvg::changeEvent(QEvent *e)
{
    QToolButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        FSvgNesne->update();
}

void TSpeedSvg::paintEvent(QPaintEvent *)
{
    // The frame and the pressed state only: a caption never shows.
    QStylePainter p(this);
    QStyleOptionToolButton o;
    initStyleOption(&o);
    o.text.clear();
    o.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, o);
}
