#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/checked.h"

// A pixel coordinate: offset + v·scale (or offset − v·scale) evaluated in
// extended precision, each operation rounded to 64 bits, and truncated toward
// zero. False where the truncation is the invalid operation.
//
// Almost every value lies well away from an integer, and then the same sum in
// double precision, whose error is bounded below, truncates to the same
// integer at a fraction of the cost; only values within that bound of an
// integer, such as the time plot's samples that fall a few 10^-15 short of a
// column, are worked out in extended precision.
inline bool PixelCoordinate(double v, double scale, double offset, bool subtract,
                            std::int64_t& result)
{
    using L = long double;
    const double product = v * scale;
    const double sum = subtract ? offset - product : product + offset;
    constexpr double fastLimit = 0x1p51;
    if (std::fabs(sum) < fastLimit) [[likely]] {
        // Both the double and the extended value lie within 2^-52 of this of
        // the exact one; twice that is the margin kept from every integer.
        const double bound = (std::fabs(product) + std::fabs(sum)) * 0x1p-51;
        const auto n = static_cast<std::int64_t>(sum);
        const double fraction = std::fabs(sum - static_cast<double>(n));
        if ((fraction > bound || n == 0) && 1 - fraction > bound) {
            result = n;
            return true;
        }
    }
    const L extendedProduct = static_cast<L>(v) * scale;
    return TryTruncateToInt64(subtract ? offset - extendedProduct : extendedProduct + offset, result);
}
