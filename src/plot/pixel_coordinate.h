#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    using L = Extended;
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
    return TryTruncate(subtract ? offset - extendedProduct : extendedProduct + offset, result);
}

// A sample's pixel: x from vx added to offsetX, y from vy taken from offsetY,
// each exactly as PixelCoordinate gives it. Both are worked out at once in
// double precision where both sums are clear of an integer by the same margin
// and within the 32-bit range; a sum beyond that range truncates to −2^31,
// far from it, so the margin test turns it away too. Otherwise one by one.
inline bool PixelOfSample(double vx, double vy, double scaleX, double scaleY, double offsetX,
                          double offsetY, std::int64_t& x, std::int64_t& y)
{
#if defined(__SSE2__)
    // offset − v·scale is offset + v·(−scale): negation is exact.
    const __m128d product = _mm_mul_pd(_mm_set_pd(vy, vx), _mm_set_pd(-scaleY, scaleX));
    const __m128d sum = _mm_add_pd(_mm_set_pd(offsetY, offsetX), product);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d absSum = _mm_and_pd(sum, magnitude);
    const __m128d bound = _mm_mul_pd(_mm_add_pd(_mm_and_pd(product, magnitude), absSum), _mm_set1_pd(0x1p-51));
    const __m128i n = _mm_cvttpd_epi32(sum);
    const __m128d truncated = _mm_cvtepi32_pd(n);
    const __m128d fraction = _mm_and_pd(_mm_sub_pd(sum, truncated), magnitude);
    const __m128d clear = _mm_and_pd(
        _mm_or_pd(_mm_cmpgt_pd(fraction, bound), _mm_cmpeq_pd(truncated, _mm_setzero_pd())),
        _mm_cmpgt_pd(_mm_sub_pd(_mm_set1_pd(1), fraction), bound));
    if (_mm_movemask_pd(clear) == 3) [[likely]] {
        x = _mm_cvtsi128_si32(n);
        y = _mm_cvtsi128_si32(_mm_shuffle_epi32(n, 1));
        return true;
    }
#endif
    return PixelCoordinate(vx, scaleX, offsetX, false, x) && PixelCoordinate(vy, scaleY, offsetY, true, y);
}
