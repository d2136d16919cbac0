#pragma once
// The checked operations: the only places where a floating-point fault becomes
// a failure. Everything else in extended arithmetic is silent, as underflow,
// inexact results and quiet NaNs must be.

#include <cmath>
#include <cstdint>

#include "failure.h"
#include "numeric/extended.h"

// Rounds an extended value to double; a result too large for a double is the
// overflow failure. A NaN passes silently.
inline double RoundToDouble(long double value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) [[unlikely]]
        throw EOverflow();
    return rounded;
}

// The same rounding where the failure must wait: an infinite result sets
// `overflow`, which the caller checks where the failure belongs.
inline double RoundQuietly(long double value, bool& overflow)
{
    const double rounded = static_cast<double>(value);
    overflow |= std::isinf(rounded);
    return rounded;
}

// Extended division: a zero divisor is division by zero, except 0/0, which is
// the invalid operation; a quiet NaN operand passes silently.
inline long double CheckedDivide(long double numerator, long double denominator)
{
    if (denominator == 0 && !std::isnan(numerator)) [[unlikely]] {
        if (numerator == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    if (std::isinf(numerator) && std::isinf(denominator)) [[unlikely]]
        throw EInvalidOp();
    return numerator / denominator;
}

// Truncation toward zero to a signed 64-bit integer; false for a NaN or a
// value whose truncation lies outside the 64-bit range (the invalid
// operation), without raising it.
inline bool TryTruncateToInt64(long double value, std::int64_t& result)
{
    constexpr long double limit = 9223372036854775808.0L;  // 2^63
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
    const long double truncated = std::trunc(value);
    if (!(truncated >= -limit && truncated < limit))
        return false;
    result = static_cast<std::int64_t>(truncated);
    return true;
}

inline std::int64_t TruncateToInt64(long double value)
{
    std::int64_t result = 0;
    if (!TryTruncateToInt64(value, result)) [[unlikely]]
        throw EInvalidOp();
    return result;
}

// Ordered comparisons signal on a NaN operand, as the processor's do.
inline bool CheckedLess(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        throw EInvalidOp();
    return a < b;
}

inline bool CheckedGreater(double a, double b)
{
    return CheckedLess(b, a);
}
