#pragma once
// Extended values in tests, whichever type computes: decimal literals (1.5_x)
// and the bit image.

#include <cstdint>
#include <string>

#include "numeric/decimal_to_extended.h"

// A decimal literal rounded once, to extended: 1000.9_x, 1e-400_x.
inline Extended operator""_x(const char* literal)
{
    std::string digits;
    std::int64_t exponent = 0;
    bool fraction = false;
    const char* c = literal;
    for (; *c && *c != 'e' && *c != 'E'; ++c) {
        if (*c == '.') {
            fraction = true;
            continue;
        }
        digits += *c;
        exponent -= fraction;
    }
    if (*c)
        exponent += std::stoll(c + 1);
    return DecimalToExtended(false, digits, exponent);
}

// The software type's view of a value: the same bits.
inline SoftExtended ToSoftExtended(Extended value)
{
#if defined(KELVORA_SOFT_EXTENDED)
    return value;
#else
    return SoftFromLongDouble(value);
#endif
}

inline bool SameBits(Extended a, Extended b)
{
    const SoftExtended x = ToSoftExtended(a);
    const SoftExtended y = ToSoftExtended(b);
    return x.SignificandBits() == y.SignificandBits() && x.SignAndExponentBits() == y.SignAndExponentBits();
}
