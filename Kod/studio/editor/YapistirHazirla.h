#pragma once
// What a paste inserts, by the paste format: the clipboard's HTML cleaned for
// the editor, or its text as plain text. Text is always escaped, so a "<b>"
// typed in a text clipboard stays text.

#include "Yardimci/Ayar.h"

#include <QString>

namespace TYapistirHazirla {
QString Hazirla(const QString &html, const QString &metin, TYapistirBicim bicim);
}
