#pragma once
// The natural logarithm of a positive finite extended value, written with
// the four operations only, so that its digits are the same on every
// machine and with both extended types (the explorer's Lyapunov exponents
// need it). Within a few units of the extended format's last place. Zero,
// a negative value, an infinity or a NaN is the invalid operation failure.

#include "failure.h"
#include "numeric/extended.h"

inline Extended NaturalLog(Extended value)
{
    if (!(value > 0) || value - value != Extended(0))
        throw EInvalidOp();
    // value = m · 2^e with m in [√½, √2): halving and doubling are exact.
    const Extended sqrtTwo = 1.4142135623730951;
    const Extended two64 = 18446744073709551616.0;
    long long e = 0;
    while (value >= two64) {
        value = value / two64;
        e += 64;
    }
    while (value < 1 / two64) {
        value = value * two64;
        e -= 64;
    }
    while (value >= sqrtTwo) {
        value = value * 0.5;
        ++e;
    }
    while (value < sqrtTwo * 0.5) {
        value = value * 2;
        --e;
    }
    // ln m = 2·atanh(s), s = (m − 1)/(m + 1), |s| < 0.172: the series'
    // terms fall by s² < 0.03 each, below the last place after 13.
    const Extended s = (value - 1) / (value + 1);
    const Extended s2 = s * s;
    Extended term = s;
    Extended sum = s;
    for (int k = 3; k <= 29; k += 2) {
        term = term * s2;
        sum = sum + term / Extended(k);
    }
    const Extended ln2 = MakeExtended(0xB17217F7D1CF79AC, -64);
    return 2 * sum + Extended(e) * ln2;
}
