#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Corvane {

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

} // namespace Corvane

Q_DECLARE_METATYPE(Corvane::TStringObje)
