#pragma once
// A layout that puts its items in a row and starts a new row where the next
// item would not fit: a toolbar that wraps its buttons instead of asking the
// window for the width of all of them. UI thread only.
#include <QLayout>
#include <QList>

namespace Corvane {

class TSarmaDuzen : public QLayout {
public:
    explicit TSarmaDuzen(QWidget *Ust = nullptr, int Aralik = 2);
    ~TSarmaDuzen() override;

    void addItem(QLayoutItem *Oge) override;
    int count() const override { return int(FOgeler.size()); }
    QLayoutItem *itemAt(int Sira) const override { return FOgeler.value(Sira); }
    QLayoutItem *takeAt(int Sira) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Genislik) const override { return SonAlt(Genislik) + contentsMargins().bottom(); }
    // The bottom edge of the last row when laid out that wide.
    int SonAlt(int Genislik) const { return yerlestir(QRect(0, 0, Genislik, 0), false); }
    // As narrow as its widest item: the rest wraps.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &Alan) override;

private:
    QList<QLayoutItem *> FOgeler;
    int FAralik;
    // Places the visible items in Alan (only measures when Uygula is false);
    // the bottom edge of the last row, from Alan's top.
    int yerlestir(const QRect &Alan, bool Uygula) const;
};

}   // namespace Corvane
