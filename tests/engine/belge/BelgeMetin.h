#pragma once
// What an adapted document reads as, for the tests that compare it.
#include "engine/belge/UyarlanmisBelge.h"

#include <QString>
#include <QStringList>

// Text of every block, blocks separated by "|".
inline QString Metin(const TUyarlanmisBelge &u)
{
    QStringList r;
    for (const auto &b : u.Bloklar) {
        QString s;
        for (const auto &p : b.Parcalar)
            if (p.Resim == -1)
                s += p.Metin;
        r << s.trimmed();
    }
    return r.join('|');
}
