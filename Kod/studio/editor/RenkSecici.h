#pragma once
// A colour button with a palette of 18 slots in a popup. The last slot of the
// palette is "no colour" (0); a colour the palette lacks goes into a slot of
// its own, so "no colour" can always be chosen.
// UI thread only.

#include <QToolButton>
#include <QVector>

class TRenkSecici : public QToolButton {
    Q_OBJECT
public:
    TRenkSecici(const QVector<quint32> &palet, QWidget *parent = nullptr);
    quint32 SeciliRenk() const { return FRenk; }
    // Shows the colour (no signal). A colour not in the palette takes the extra slot.
    void RenkAyarla(quint32 renk);
    // As if the operator chose the colour.
    void RenkSec(quint32 renk);
    const QVector<quint32> &Palet() const { return FPalet; }
    quint32 OzelRenk() const { return FOzel; }
signals:
    void RenkSecildi(quint32 renk);

private:
    void Ciz();
    QVector<quint32> FPalet;
    quint32 FRenk = 0;
    quint32 FOzel = 0;
    QWidget *FOzelDugme = nullptr;
};
