#pragma once
// The writer: walks the script's tree with the computed styles and writes what
// QTextDocument lays out (blocks of formatted runs, lists, tables, anchors, boxes).
// No state: any thread may call it.

#include "engine/belge/CssAyristirici.h"
#include "engine/belge/CssBasamak.h"
#include "engine/belge/UyarlanmisBelge.h"

#include <functional>

namespace TCssYazici {

// Kok: the script's tree; Genislik: text-column width in pixels (the closing rule spans it).
// Dur, asked now and then on the calling thread: true when the result is no longer
// wanted; the writing then stops and what it gives back is incomplete.
TUyarlanmisBelge Yaz(const TCssAyristirici::TKurallar &kurallar, const TCssBasamak::TDugum &kok, int Genislik,
                     const std::function<bool()> &Dur = {});

}   // namespace TCssYazici
