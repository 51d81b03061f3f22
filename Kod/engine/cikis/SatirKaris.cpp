#include "engine/cikis/SatirKaris.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SATIR_KARIS_X86 1
#endif

namespace {
// x * a / 255 per channel, rounded to nearest the way the vector loops do it, so a
// pixel comes out the same whichever loop reaches it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0x00FF00FFu) * a + 0x00800080u;
    t = ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    x = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    x = (x + ((x >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return x | t;
}

// The same, rounded as the raster engine's own source-over: the one-row edges of a
// page (its first and last frame rows) have always been drawn this way, so they stay.
inline quint32 byteMulKenar(quint32 x, quint32 a)
{
    quint32 t = (x & 0x00FF00FFu) * a;
    t = ((t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    x = ((x >> 8) & 0x00FF00FFu) * a;
    x = (x + ((x >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return x | t;
}

// One pixel: rows u and v mixed (weights b and a, a + b = 256), then over d.
template <quint32 (*Carp)(quint32, quint32)>
inline quint32 karisUzerine(quint32 pu, quint32 pv, quint32 a, quint32 b, quint32 d)
{
    const quint32 rb = (((pv & 0x00FF00FFu) * a + (pu & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const quint32 ag = ((((pv >> 8) & 0x00FF00FFu) * a + ((pu >> 8) & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const quint32 px = rb | (ag << 8);
    const quint32 alfa = px >> 24;
    return alfa == 255 ? px : px + Carp(d, 255 - alfa);
}

void duz(const quint32 *u, const quint32 *v, quint32 *d, int n, quint32 a, quint32 b)
{
    if (u && v) {
        for (int i = 0; i < n; ++i) {
            const quint32 pu = u[i], pv = v[i];
            if ((pu | pv) == 0)
                continue;   // clear text background: the frame stays
            d[i] = karisUzerine<byteMul>(pu, pv, a, b, d[i]);
        }
        return;
    }
    // a missing row is clear: read a zero pixel again and again (step 0)
    static const quint32 bos[1] = {0};
    const int du = u ? 1 : 0, dv = v ? 1 : 0;
    if (!u)
        u = bos;
    if (!v)
        v = bos;
    for (int i = 0; i < n; ++i) {
        const quint32 pu = u[i * du], pv = v[i * dv];
        if ((pu | pv) == 0)
            continue;
        d[i] = karisUzerine<byteMulKenar>(pu, pv, a, b, d[i]);
    }
}

#ifdef SATIR_KARIS_X86
// Both rows present; four pixels at a time, the rest one by one.
void sse2(const quint32 *u, const quint32 *v, quint32 *d, int n, quint32 a, quint32 b)
{
    const __m128i sifir = _mm_setzero_si128();
    const __m128i ka = _mm_set1_epi16(short(a)), kb = _mm_set1_epi16(short(b));
    const __m128i alfaMaske = _mm_set1_epi32(int(0xFF000000u));
    const __m128i k255 = _mm_set1_epi16(255), k80 = _mm_set1_epi16(0x80);
    // mixes 8-bit channels of x and y held as 16-bit lanes
    auto kar = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(y, ka), _mm_mullo_epi16(x, kb)), 8);
    };
    // d * (255 - alfa) / 255 in 16-bit lanes, rounded as byteMul
    auto carp = [&](__m128i dd, __m128i s16) {
        __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(dd, _mm_sub_epi16(k255, al)), k80);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i pu = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(v + i));
        const __m128i ya = _mm_or_si128(pu, pv);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(ya, sifir)) == 0xFFFF)
            continue;   // clear: the frame stays
        __m128i *hp = reinterpret_cast<__m128i *>(d + i);
        const bool opak =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(pu, pv), alfaMaske), alfaMaske)) == 0xFFFF;
        // most of a page is flat: the same pixels in both rows mix to themselves
        if (opak && _mm_movemask_epi8(_mm_cmpeq_epi32(pu, pv)) == 0xFFFF) {
            _mm_storeu_si128(hp, pu);
            continue;
        }
        const __m128i lo = kar(_mm_unpacklo_epi8(pu, sifir), _mm_unpacklo_epi8(pv, sifir));
        const __m128i hi = kar(_mm_unpackhi_epi8(pu, sifir), _mm_unpackhi_epi8(pv, sifir));
        const __m128i px = _mm_packus_epi16(lo, hi);
        // both rows opaque: the mix is too
        if (opak) {
            _mm_storeu_si128(hp, px);
            continue;
        }
        const __m128i dd = _mm_loadu_si128(hp);
        const __m128i dlo = carp(_mm_unpacklo_epi8(dd, sifir), lo);
        const __m128i dhi = carp(_mm_unpackhi_epi8(dd, sifir), hi);
        _mm_storeu_si128(hp, _mm_add_epi8(px, _mm_packus_epi16(dlo, dhi)));
    }
    duz(u + i, v + i, d + i, n - i, a, b);
}

// The same as sse2 on eight pixels at a time; unpack, pack and the shuffles work
// within each 128-bit half, so the lanes come back in order.
__attribute__((target("avx2"))) void avx2(const quint32 *u, const quint32 *v, quint32 *d, int n, quint32 a, quint32 b)
{
    const __m256i sifir = _mm256_setzero_si256();
    const __m256i ka = _mm256_set1_epi16(short(a)), kb = _mm256_set1_epi16(short(b));
    const __m256i alfaMaske = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i k255 = _mm256_set1_epi16(255), k80 = _mm256_set1_epi16(0x80);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pu = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(u + i));
        const __m256i pv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(v + i));
        const __m256i ya = _mm256_or_si256(pu, pv);
        if (_mm256_testz_si256(ya, ya))
            continue;   // clear: the frame stays
        __m256i *hp = reinterpret_cast<__m256i *>(d + i);
        const __m256i ikisi = _mm256_and_si256(_mm256_and_si256(pu, pv), alfaMaske);
        const bool opak = _mm256_movemask_epi8(_mm256_cmpeq_epi32(ikisi, alfaMaske)) == -1;
        if (opak && _mm256_movemask_epi8(_mm256_cmpeq_epi32(pu, pv)) == -1) {
            _mm256_storeu_si256(hp, pu);
            continue;
        }
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pv, sifir), ka),
                                                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(pu, sifir), kb)),
                                             8);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pv, sifir), ka),
                                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(pu, sifir), kb)),
                                             8);
        const __m256i px = _mm256_packus_epi16(lo, hi);
        if (opak) {
            _mm256_storeu_si256(hp, px);
            continue;
        }
        const __m256i dd = _mm256_loadu_si256(hp);
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
        __m256i tlo =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dd, sifir), _mm256_sub_epi16(k255, alo)), k80);
        __m256i thi =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dd, sifir), _mm256_sub_epi16(k255, ahi)), k80);
        tlo = _mm256_srli_epi16(_mm256_add_epi16(tlo, _mm256_srli_epi16(tlo, 8)), 8);
        thi = _mm256_srli_epi16(_mm256_add_epi16(thi, _mm256_srli_epi16(thi, 8)), 8);
        _mm256_storeu_si256(hp, _mm256_add_epi8(px, _mm256_packus_epi16(tlo, thi)));
    }
    sse2(u + i, v + i, d + i, n - i, a, b);
}
#endif
}   // namespace

bool KarisSeviyeVar(TKarisSeviye seviye)
{
    switch (seviye) {
    case TKarisSeviye::Duz: return true;
#ifdef SATIR_KARIS_X86
    case TKarisSeviye::Sse2: return true;
    case TKarisSeviye::Avx2: {
        static const bool var = __builtin_cpu_supports("avx2");
        return var;
    }
#else
    default: return false;
#endif
    }
    return false;
}

TKarisSeviye KarisSeviyeEnIyi()
{
    static const TKarisSeviye enIyi = KarisSeviyeVar(TKarisSeviye::Avx2)   ? TKarisSeviye::Avx2
                                      : KarisSeviyeVar(TKarisSeviye::Sse2) ? TKarisSeviye::Sse2
                                                                           : TKarisSeviye::Duz;
    return enIyi;
}

void SatirKarisUzerine(const quint32 *ust, const quint32 *alt, quint32 *hedef, int adet, int agirlik,
                       TKarisSeviye seviye)
{
    const quint32 a = quint32(256 - agirlik), b = quint32(agirlik);
#ifdef SATIR_KARIS_X86
    // the vector loops read both rows: a missing one goes pixel by pixel
    if (ust && alt) {
        if (seviye == TKarisSeviye::Avx2 && KarisSeviyeVar(TKarisSeviye::Avx2))
            return avx2(ust, alt, hedef, adet, a, b);
        if (seviye != TKarisSeviye::Duz)
            return sse2(ust, alt, hedef, adet, a, b);
    }
#else
    (void)seviye;
#endif
    duz(ust, alt, hedef, adet, a, b);
}
