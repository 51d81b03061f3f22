#pragma once
// List, combo-box and grid helpers of the settings dialogs. UI thread only.
//
// The program's current folder is left alone at start: a relative file name
// on the command line must keep meaning the folder it was typed in.
#include "Yardimci/Corvane/GenelYardimci.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

class QComboBox;
class QTableWidget;

namespace Corvane {

// Text of the selected item; empty when nothing is selected.
QString SeciliMetin(const QComboBox *Kutu);
// Selects the item with that text, ignoring case; nothing is selected when no
// item matches, and nothing changes when that item is already selected.
void MetinSec(QComboBox *Kutu, const QString &Metin);

// Removes the rows whose cells, trimmed, are all empty. Only the columns in
// Sutunlar are looked at, every column when it is empty; the filled rows
// keep their order.
void BosSatirlariSil(QTableWidget *Grid, const TBaytDizi &Sutunlar);
// Removes row Satir (-1: the current row); nothing when out of range.
void SatirSil(QTableWidget *Grid, int Satir);

// The data of a list or combo-box entry (the language list keeps the code in
// it). Held by value in the entry's QVariant, so clearing the list frees it.
class TStringObje {
public:
    TStringObje() = default;
    explicit TStringObje(const QString &ADeger) : Deger(ADeger) {}
    QString Deger;
};

// Index of a line of Liste, -1 when none matches. With Icerir: the first line
// that contains Metin, case-sensitive; an empty Metin matches nothing.
// Without: the first line equal to Metin with only A..Z folded; an empty Metin
// matches the first empty line.
int ListeIndeksBul(const QStringList &Liste, const QString &Metin, bool Icerir);

}   // namespace Corvane

Q_DECLARE_METATYPE(Corvane::TStringObje)
