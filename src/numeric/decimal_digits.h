#pragma once

#include <cstdint>

// A positive finite double rounded to `count` (1 … 17) significant decimal
// digits, exactly and ties to even: the value is about
// digits · 10^(exponent − count + 1) with 10^(count−1) ≤ digits < 10^count.
// Worked out in integers, so it is the same on every platform and needs no C
// library's conversion.
struct DecimalDigits {
    std::uint64_t digits;
    int exponent;
};

DecimalDigits SignificantDigits(double value, int count);

inline DecimalDigits FifteenDigits(double value)
{
    return SignificantDigits(value, 15);
}
