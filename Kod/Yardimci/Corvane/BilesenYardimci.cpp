#include "Yardimci/Corvane/BilesenYardimci.h"

namespace Corvane {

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

} // namespace

int ListeIndeksBul(const QStringList &Liste, const QString &Metin, bool Icerir)
{
    if (Icerir && Metin.isEmpty())
        return -1;
    for (int i = 0; i < Liste.size(); ++i) {
        if (Icerir ? Liste[i].contains(Metin, Qt::CaseSensitive) : AsciiHarfEsit(Liste[i], Metin))
            return i;
    }
    return -1;
}

} // namespace Corvane
