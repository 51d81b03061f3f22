#pragma once
// Two neighbouring rows of a premultiplied page image mixed and blended over a
// frame row: the fractional part of the scroll position, done without a
// resampled copy. Several instruction sets give the same pixels; the fastest
// the processor has is picked at run time. Any thread: no state but that choice.

#include <QtGlobal>

enum class TKarisSeviye { Duz, Sse2, Avx2 };

// The fastest level this processor runs, looked up once.
TKarisSeviye KarisSeviyeEnIyi();
// Whether the processor runs the level (Duz always).
bool KarisSeviyeVar(TKarisSeviye seviye);

// For i < adet: ust[i] (weight agirlik/256) and alt[i] (weight 1 - agirlik/256)
// mixed, then drawn source-over onto hedef[i]. A null row is a clear one (a page's
// edge); such a row is rounded as the raster engine's source-over rounds. Pixels
// clear in both rows leave hedef as it is. A level the processor lacks runs the
// next one down.
void SatirKarisUzerine(const quint32 *ust, const quint32 *alt, quint32 *hedef, int adet, int agirlik,
                       TKarisSeviye seviye);
inline void SatirKarisUzerine(const quint32 *ust, const quint32 *alt, quint32 *hedef, int adet, int agirlik)
{
    SatirKarisUzerine(ust, alt, hedef, adet, agirlik, KarisSeviyeEnIyi());
}
