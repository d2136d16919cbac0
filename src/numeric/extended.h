#pragma once
// Extended precision: a 64-bit significand, the wide exponent range, round to
// nearest with ties to even. Every formula of the model and the renderer is
// written once against `Extended`: the x87's long double where the compiler
// has it, the software type elsewhere (and on x86 when KELVORA_SOFT_EXTENDED
// is set). The two give the same bits.

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/soft_extended.h"

#if defined(KELVORA_SOFT_EXTENDED)

using Extended = SoftExtended;

// significand · 2^exponent, exactly.
constexpr Extended MakeExtended(std::uint64_t significand, int exponent)
{
    return SoftExtended::FromParts(false, significand, exponent);
}

inline Extended FromSoftExtended(SoftExtended value)
{
    return value;
}

#else

#include "numeric/x87_image.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is not the x87 extended format: build with KELVORA_SOFT_EXTENDED=ON");

using Extended = long double;

constexpr Extended MakeExtended(std::uint64_t significand, int exponent)
{
    Extended value = static_cast<Extended>(significand);
    for (; exponent > 0; --exponent)
        value *= 2;
    for (; exponent < 0; ++exponent)
        value *= 0.5L;
    return value;
}

inline long double FromSoftExtended(SoftExtended value)
{
    return LongDoubleFromSoft(value);
}

inline bool IsNan(long double value)
{
    return std::isnan(value);
}

inline bool IsInf(long double value)
{
    return std::isinf(value);
}

inline long double Abs(long double value)
{
    return std::fabs(value);
}

// Truncation toward zero to a signed 64-bit integer; false for a NaN or a
// result outside that range.
inline bool TryTruncate(long double value, std::int64_t& result)
{
    // The usual conversion switches the x87 rounding mode twice, which is
    // slow. Below 2^52 the double nearest the value lies within one of its
    // integer part, so the SSE truncation of that double, corrected by one
    // exact comparison in extended precision, gives the same integer.
    constexpr long double fastLimit = 4503599627370496.0L;  // 2^52
    if (value > -fastLimit && value < fastLimit) [[likely]] {
        std::int64_t n = static_cast<std::int64_t>(static_cast<double>(value));
        if (value >= 0) {
            if (n > value)
                --n;
        } else if (n < value) {
            ++n;
        }
        result = n;
        return true;
    }
    constexpr long double limit = 9223372036854775808.0L;  // 2^63
    const long double truncated = std::trunc(value);
    if (!(truncated >= -limit && truncated < limit))
        return false;
    result = static_cast<std::int64_t>(truncated);
    return true;
}

#endif
