#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/extended.h"

// A cosine of a double with an extended result.
using CosineFunction = Extended (*)(double);

// The cosine with an exact argument reduction for every argument, the NaN
// guard below included: slower, and the same digits on every platform. The
// fast cosine falls back on it where its own reduction would lose bits, and
// tests compare the two.
Extended ExactlyReducedCos(double argument);

namespace cosine_detail {

using L = Extended;

inline constexpr double nanLimit = 9007199254740992.0;  // 2^53
// Up to 2^32 the quadrant count k has at most 32 bits, so k·P1 and k·P2
// below are exact; larger arguments take the C library's exact reduction.
inline constexpr double fastLimit = 4294967296.0;
inline constexpr double quarterPi = 0.78539816339744830962;
inline constexpr double twoOverPi = 0.63661977236758134308;
// π/2 = P1 + P2 + P3 + (less than 2^-134): P1 and P2 of 32 bits each, P3
// of 64.
inline constexpr double halfPi1 = 0x1.921fb544p+0;
inline constexpr double halfPi2 = 0x1.0b4611a6p-34;
inline constexpr L halfPi3 = MakeExtended(0x98CC51701B839A25, -132);
// Adding and subtracting 1.5·2^52 rounds a double below 2^51 to an integer.
inline constexpr double roundingShift = 0x1.8p52;
// A remainder this small has lost too many bits to cancellation; such
// arguments lie next to a multiple of π/2 and take the exact reduction.
inline constexpr L smallestRemainder = MakeExtended(1, -24);

// c0 + c1·z + … + c6·z^6 in double precision, by Estrin's scheme: short
// chains of dependent operations.
inline double Tail(double z, const double (&c)[7])
{
    const double z2 = z * z;
    const double z4 = z2 * z2;
    return (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z) + z4 * ((c[4] + c[5] * z) + z2 * c[6]);
}

// The Taylor coefficients of cos and sin from the fourth on: 1/8!, −1/10!, …
// and 1/9!, −1/11!, …
inline constexpr double cosTail[7] = {2.4801587301587301587e-5,  -2.7557319223985890653e-7,
                                      2.0876756987868098979e-9,  -1.1470745597729724714e-11,
                                      4.7794773323873852974e-14, -1.5619206968586226462e-16,
                                      4.1103176233121648585e-19};
inline constexpr double sinTail[7] = {2.7557319223985890653e-6,  -2.5052108385441718775e-8,
                                      1.6059043836821614599e-10, -7.6471637318198164759e-13,
                                      2.8114572543455207632e-15, -8.2206352466243297170e-18,
                                      1.9572941063391261231e-20};

// 1/4!, −1/6! and −1/3!, 1/5!, −1/7!, rounded to extended.
inline constexpr L inverse24 = MakeExtended(0xAAAAAAAAAAAAAAAB, -68);
inline constexpr L minusInverse720 = -MakeExtended(0xB60B60B60B60B60B, -73);
inline constexpr L minusInverse6 = -MakeExtended(0xAAAAAAAAAAAAAAAB, -66);
inline constexpr L inverse120 = MakeExtended(0x8888888888888889, -70);
inline constexpr L minusInverse5040 = -MakeExtended(0xD00D00D00D00D00D, -76);

// cos r and sin r for |r| ≤ π/4 (and a little), z = r². The terms beyond the
// third contribute less than 2^-11 of the result, so they are summed in
// double precision without spoiling the extended result; the leading terms
// are extended.
inline L CosOfReduced(L z)
{
    const double tail = Tail(static_cast<double>(z), cosTail);
    const L c = inverse24 + z * (minusInverse720 + z * tail);
    return 1 - z * 0.5 + z * z * c;
}

inline L SinOfReduced(L r, L z)
{
    const double tail = Tail(static_cast<double>(z), sinTail);
    const L s = minusInverse6 + z * (inverse120 + z * (minusInverse5040 + z * tail));
    return r + r * z * s;
}

}  // namespace cosine_detail


// The cosine of a double in extended precision, well within half an ulp of a
// double of the true value. Arguments of magnitude 2^53 or more, the
// infinities and NaN give a quiet NaN and raise nothing. Inline, since the
// integrator calls it twice a step.
inline Extended ExtendedCos(double argument)
{
    using namespace cosine_detail;
    const double magnitude = std::fabs(argument);
    if (magnitude <= quarterPi) {
        const L r = magnitude;
        return CosOfReduced(r * r);
    }
    if (!(magnitude < fastLimit)) [[unlikely]]
        return ExactlyReducedCos(argument);

    // Cody–Waite: r = |a| − k·π/2, with k·P1 and k·P2 exact and the first
    // difference exact as well (its operands lie within a factor of two).
    const double kNear = (magnitude * twoOverPi + roundingShift) - roundingShift;
    const auto quadrant = static_cast<std::uint64_t>(kNear) & 3;
    const L k = kNear;
    const L r = ((magnitude - k * halfPi1) - k * halfPi2) - k * halfPi3;
    if (Abs(r) < smallestRemainder) [[unlikely]]
        return ExactlyReducedCos(argument);
    // Quadrants 0 … 3 give cos r, −sin r, −cos r, sin r.
    const L z = r * r;
    const L value = (quadrant & 1) ? SinOfReduced(r, z) : CosOfReduced(z);
    return ((quadrant + 1) & 2) ? -value : value;
}
