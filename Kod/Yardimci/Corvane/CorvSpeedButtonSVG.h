#pragma once
// Flat toolbar button that shows one SVG icon drawn in a single colour and no
// caption, so each button needs one SVG text and can be recoloured at will.
// UI thread only.
#include <QToolButton>

class QSvgRenderer;

// The icon inside the button: fills it less a 2-pixel margin and lets every
// click through to the button.
class TSVGIconImage : public QWidget {
    Q_OBJECT
public:
    explicit TSVGIconImage(QWidget *parent);
    ~TSVGIconImage() override;

    QString SvgText() const { return FSvgText; }
    void SvgTextAta(const QString &svg);
    quint32 FixedColor() const { return FRenk; }   // ARGB
    void FixedColorAta(quint32 argb);
    // The icon as drawn at this size (for tests and for disabled states).
    QImage Resim(const QSize &boyut) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString FSvgText;
    quint32 FRenk = 0xFFF0F8FF;
    QSvgRenderer *FCizici;
};

class TSpeedSvg : public QToolButton {
    Q_OBJECT
public:
    static const char *const VarsayilanSvg;

    explicit TSpeedSvg(QWidget *parent = nullptr);
    TSVGIconImage *SvgNesne() const { return FSvgNesne; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    TSVGIconImage *FSvgNesne;
};
