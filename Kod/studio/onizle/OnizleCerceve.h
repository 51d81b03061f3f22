#pragma once
// The preview frame of the main window: a dark rectangle with the engine's
// picture inside ("Onizle"), 8 px in from each side, fitted with its aspect
// kept and drawn mirrored and/or upside down like the prompter glass.
// A click shows or hides the NDI information panel laid over it; the dotted
// aquamarine border marks keyboard control of the engine. UI thread only.
#include <QImage>
#include <QPointer>
#include <QWidget>

class TOnizleResim : public QWidget {
    Q_OBJECT
public:
    explicit TOnizleResim(QWidget *parent = nullptr);

    void SetResim(const QImage &resim);
    const QImage &Resim() const { return FResim; }
    void SetYon(bool mirror, bool flip);
    bool Mirror() const { return FMirror; }
    bool Flip() const { return FFlip; }
    // Where the picture lands inside the widget (aspect kept, centred).
    static QRect SigdirilmisAlan(const QSize &resim, const QSize &alan);

protected:
    void paintEvent(QPaintEvent *olay) override;

private:
    QImage FResim;
    bool FMirror = false;
    bool FFlip = false;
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
    void SetBilgiPanel(QWidget *panel) { FBilgiPanel = panel; }
    // The dotted border of keyboard control.
    void SetKenarGorunur(bool gorunur);
    bool KenarGorunur() const { return FKenar; }

    // Click on the frame: the NDI panel shown when hidden, hidden when shown.
    void OnizleCerceveClick();

protected:
    void paintEvent(QPaintEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;
    void mousePressEvent(QMouseEvent *olay) override;

private:
    TOnizleResim *FOnizle;
    QPointer<QWidget> FBilgiPanel;
    bool FKenar = false;
};
