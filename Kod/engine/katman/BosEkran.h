#pragma once
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The blank screen: a picture that covers the text. Pictures are "<name>.png"
// in "Material/Blank Screen/" beside the program.
class TBosEkran {
public:
    TBosEkran();

    static QString VarsayilanKlasor();
    void SetKlasor(const QString &klasor);   // folder text ending with "/"
    QString Klasor() const { return FKlasor; }
    void SetAd(const QString &PromptBosEkran);   // picture name without ".png"
    QString Ad() const { return FAd; }

    // Loads "<Ad>.png", else "Black.png" of the same folder; with neither the
    // fill is left as it was. True when a picture was loaded.
    bool BosEkranYukle();

    const QImage &Resim() const { return FResim; }
    bool Gorunur() const { return FGorunur; }
    void SetGorunur(bool g) { FGorunur = g; }

    // The picture stretched over the frame; without one, the background colour.
    void Ciz(QPainter &p, const QRectF &cerceve, QColor zemin) const;

private:
    QString FKlasor;
    QString FAd = QStringLiteral("Black");
    QImage FResim;
    bool FGorunur = false;
};
