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
inline double RoundToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) [[unlikely]]
        throw EOverflow();
    return rounded;
}

// The same rounding where the failure must wait: an infinite result sets
// `overflow`, which the caller checks where the failure belongs.
inline double RoundQuietly(Extended value, bool& overflow)
{
    const double rounded = static_cast<double>(value);
    overflow |= std::isinf(rounded);
    return rounded;
}

// Extended division: a zero divisor is division by zero, except 0/0, which is
// the invalid operation; a quiet NaN operand passes silently.
inline Extended CheckedDivide(Extended numerator, Extended denominator)
{
    if (denominator == 0 && !IsNan(numerator)) [[unlikely]] {
        if (numerator == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    if (IsInf(numerator) && IsInf(denominator)) [[unlikely]]
        throw EInvalidOp();
    return numerator / denominator;
}

// Truncation toward zero to a signed 64-bit integer; NaN or a result outside
// that range is the invalid operation.
inline std::int64_t TruncateToInt64(Extended value)
{
    std::int64_t result = 0;
    if (!TryTruncate(value, result)) [[unlikely]]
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
