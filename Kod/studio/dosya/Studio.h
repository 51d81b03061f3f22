#pragma once
// Studio-only static helpers.
#include "studio/dosya/Ilerleme.h"

#include <QString>

class TStudio {
public:
    TStudio() = delete;

    // The plain text of every page of a PDF, each non-empty page followed by an
    // empty line; lines end with CR LF and U+FFFE is removed. Empty when the
    // file does not exist. Throws TBelgeHata: Bozuk for a damaged file,
    // Sifreli for a password-protected one, Iptal when cancelled. Any thread.
    static QString DosyaPdfMetinGetir(const QString &Dosya, const TIlerleme &ilerleme = {});
};
