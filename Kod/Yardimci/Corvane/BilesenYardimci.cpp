/*
 * Reads and sets combo-box selections, removes blank or chosen rows from grids and searches string
 * lists. Nothing is kept between calls. The widget functions accept a null pointer and then do
 * nothing or return an empty string. Exact list matches go through a private comparison that folds
 * ASCII letters only.
 */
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
            // A cell that was never filled has no item, so a null counts as empty.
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
    // Bottom to top: removing a row moves the ones below it up, and a forward loop would skip the
    // row that slid into the gap.
    for (int satir = Grid->rowCount() - 1; satir >= 0; --satir)
        if (!dolu(satir))
            Grid->removeRow(satir);
}

void SatirSil(QTableWidget *Grid, int Satir)
{
    if (!Grid)
        return;
    // With no current row currentRow() is also -1, and the range check below then stops the
    // removal.
    if (Satir == -1)
        Satir = Grid->currentRow();
    if (Satir >= 0 && Satir < Grid->rowCount())
        Grid->removeRow(Satir);
}

namespace {

// Only the ASCII letters fold: "é" and "É" stay different, as the list's
// callers expect from the original comparison.
bool AsciiHarfEsit(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

}   // namespace

int ListeIndeksBul(const QStringList &Liste, const QString &Metin, bool Icerir)
{
    // contains() is true for an empty text, so without this the first line would match.
    if (Icerir && Metin.isEmpty())
        return -1;
    for (int i = 0; i < Liste.size(); ++i) {
        if (Icerir ? Liste[i].contains(Metin, Qt::CaseSensitive) : AsciiHarfEsit(Liste[i], Metin))
            return i;
    }
    return -1;
}

}   // namespace Corvane
