#include "Yardimci/Corvane/BilesenYardimci.h"

#include <QComboBox>
#include <QTableWidget>

namespace Corvane {

QString SeciliMetin(const QComboBox *Kutu)
{
    if (!Kutu || Kutu->currentIndex() < 0)
        return {};
    return Kutu->itemText(Kutu->currentIndex());
}

void MetinSec(QComboBox *Kutu, const QString &Metin)
{
    if (!Kutu)
        return;
    const int sira = Kutu->findText(Metin, Qt::MatchFixedString);
    if (sira != Kutu->currentIndex())
        Kutu->setCurrentIndex(sira);
}

void BosSatirlariSil(QTableWidget *Grid, const TBaytDizi &Sutunlar)
{
    if (!Grid)
        return;
    auto dolu = [&](int satir) {
        auto bak = [&](int sutun) {
            const QTableWidgetItem *h = Grid->item(satir, sutun);
            return h && !h->text().trimmed().isEmpty();
        };
        if (Sutunlar.isEmpty()) {
            for (int s = 0; s < Grid->columnCount(); ++s)
                if (bak(s))
                    return true;
            return false;
        }
        for (quint8 s : Sutunlar)
            if (s < Grid->columnCount() && bak(s))
                return true;
        return false;
    };
    for (int satir = Grid->rowCount() - 1; satir >= 0; --satir)
        if (!dolu(satir))
            Grid->removeRow(satir);
}

void SatirSil(QTableWidget *Grid, int Satir)
{
    if (!Grid)
        return;
    if (Satir == -1)
        Satir = Grid->currentRow();
    if (Satir >= 0 && Satir < Grid->rowCount())
        Grid->removeRow(Satir);
}

} // namespace Corvane
