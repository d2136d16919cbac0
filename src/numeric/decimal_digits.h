#pragma once

#include <cstdint>

// A positive finite double rounded to fifteen significant decimal digits,
// exactly and ties to even: the value is about digits · 10^(exponent − 14)
// with 10^14 ≤ digits < 10^15. Worked out in integers, so it is the same on
// every platform and needs no C library's conversion.
struct DecimalDigits {
    std::uint64_t digits;
    int exponent;
};

DecimalDigits FifteenDigits(double value);
