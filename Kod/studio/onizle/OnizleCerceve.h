#pragma once
// The preview frame of the main window: a dark rectangle with the engine's
// picture inside ("Onizle"), 8 px in from each side, fitted with its aspect
// kept and drawn mirrored and/or upside down like the prompter glass.
// A click shows or hides the NDI information panel laid over it; the dotted
// aquamarine border marks keyboard control of the engine. UI thread only.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class TOnizleYuzey;

// The picture. It is shown through a plain window of its own laid over the
// widget: the main window holds the editor's GL view, and there every repaint
// of a widget composes the whole window again, many times a second with the
// preview. The widget itself draws the same picture for grab() and render().
class TOnizleResim : public QWidget {
    Q_OBJECT
public:
    explicit TOnizleResim(QWidget *parent = nullptr);
    ~TOnizleResim() override;

    void SetResim(const QImage &resim);
    const QImage &Resim() const { return FResim; }
    void SetYon(bool mirror, bool flip);
    bool Mirror() const { return FMirror; }
    bool Flip() const { return FFlip; }
    // Where the picture lands inside the widget (aspect kept, centred).
    static QRect SigdirilmisAlan(const QSize &resim, const QSize &alan);
    // Draws the picture into a surface of that size, mirrored and flipped.
    void Ciz(QPainter &p, const QSize &alan) const;
    // What the picture's window leaves out (in this widget's coordinates),
    // where widgets laid over the picture show.
    void OrtuAyarla(const QRegion &bolge);

protected:
    void paintEvent(QPaintEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;

private:
    void MaskeUygula();

    QImage FResim;
    bool FMirror = false;
    bool FFlip = false;
    TOnizleYuzey *FYuzey = nullptr;
    QWidget *FKap = nullptr;
    QRegion FOrtu;
};

class TOnizleCerceve : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb Zemin = 0xFF1C1C1F;
    static constexpr QRgb KenarRenk = 0xFF7FFFD4;

    explicit TOnizleCerceve(QWidget *parent = nullptr);

    TOnizleResim *Onizle() const { return FOnizle; }
    // Mirror and flip of the picture; lays the image out again.
    void Yerlesim(bool mirror, bool flip);
    // The panel a click on the frame shows and hides (OnizleBilgiPanel).
    void SetBilgiPanel(QWidget *panel);
    // The dotted border of keyboard control.
    void SetKenarGorunur(bool gorunur);
    bool KenarGorunur() const { return FKenar; }

    // Click on the frame: the NDI panel shown when hidden, hidden when shown.
    void OnizleCerceveClick();

protected:
    void paintEvent(QPaintEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;
    void mousePressEvent(QMouseEvent *olay) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void OrtuGuncelle();

    TOnizleResim *FOnizle;
    QPointer<QWidget> FBilgiPanel;
    bool FKenar = false;
};
