/*
 * Turns doubles into int or qint64, rounding first and limiting to the type's range before the
 * cast.
 */
#include "Yardimci/Corvane/Yuvarla.h"

#include <cmath>
#include <limits>

namespace {

// Explicit half-to-even, independent of the floating-point rounding mode.
double YarimCift(double x)
{
    const double asagi = std::floor(x);
    const double fark = x - asagi;
    if (fark < 0.5)
        return asagi;
    if (fark > 0.5)
        return asagi + 1.0;
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    return std::fmod(asagi, 2.0) == 0.0 ? asagi : asagi + 1.0;
}

template <typename T>
T Sinirla(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = YarimCift(x);
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // The qint64 maximum becomes 2^63 as a double, one too large to cast, so equality must
    // saturate too.
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}

}   // namespace

int Yuvarla(double x) { return Sinirla<int>(x); }

qint64 Yuvarla64(double x) { return Sinirla<qint64>(x); }
