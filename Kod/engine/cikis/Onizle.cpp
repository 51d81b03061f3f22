/*
 * Sets the preview rate and derives its interval by integer division.
 */
#include "engine/cikis/Onizle.h"

#include <algorithm>

void TOnizleYazici::SetFPS(int Value)
{
    FFps = std::max(1, Value);
    FInterval = FPerfFreq / FFps;
}
