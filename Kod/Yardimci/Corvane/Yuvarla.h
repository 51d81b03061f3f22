#pragma once
#include <QtGlobal>

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), as every shown or sent whole number of the system is
// rounded. Not qRound/std::lround: those round halves away from zero.
// NaN gives 0; values beyond the target range saturate at its limits.
int Yuvarla(double x);
qint64 Yuvarla64(double x);
