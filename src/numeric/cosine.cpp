#include "numeric/cosine.h"

#include <bit>
#include <limits>

#include "numeric/bit_cast.h"

namespace {

using U128 = unsigned __int128;

// 2/π · 2^256, truncated: 256 bits, most significant word first.
constexpr std::uint64_t twoOverPiBits[4] = {0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041,
                                            0xFE5163ABDEBBC561};
// π/2 · 2^127, truncated.
constexpr U128 halfPiBits = (static_cast<U128>(0xC90FDAA22168C234) << 64) | 0xC4C6628B80DC1CD1;

// The high and low halves of a 128-bit product of two 128-bit numbers.
void MultiplyWide(U128 a, U128 b, U128& high, U128& low)
{
    const U128 a1 = a >> 64, a0 = static_cast<std::uint64_t>(a);
    const U128 b1 = b >> 64, b0 = static_cast<std::uint64_t>(b);
    const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const U128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    low = (middle << 64) | static_cast<std::uint64_t>(p00);
    high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

}  // namespace

// Payne–Hanek in integers: the argument is m·2^e with a 53-bit m and
// −53 ≤ e ≤ 0 here, so m times 256 bits of 2/π holds the quadrant count and
// its fraction to within 2^-203 of a quadrant; the smallest fraction a double
// below 2^53 leaves is near 2^-62, so 128 bits of it are exact, and that
// fraction times π/2 gives the remainder to about 2^-125 of itself before it
// is rounded to extended.
Extended ExactlyReducedCos(double argument)
{
    using namespace cosine_detail;
    const double magnitude = std::fabs(argument);
    if (!(magnitude < nanLimit))
        return std::numeric_limits<double>::quiet_NaN();
    if (magnitude <= quarterPi)
        return ExtendedCos(magnitude);
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const std::uint64_t m = (bits & 0xFFFFFFFFFFFFF) | 0x10000000000000;
    const int e = static_cast<int>(bits >> 52) - 1075;  // −53 ≤ e ≤ 0 above π/4

    // m · 2/π · 2^256 as five words, least significant first.
    std::uint64_t product[5] = {};
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        const U128 t = static_cast<U128>(m) * twoOverPiBits[3 - i] + carry;
        product[i] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
    }
    product[4] = carry;

    // The binary point lies at bit 256 − e. The two bits above it count the
    // quadrant; the 256 − e bits below, left-aligned, are the fraction.
    const int point = 256 - e;
    const int shift = 320 - point;  // 11 … 64
    std::uint64_t quadrant = (product[4] >> (point - 256)) & 3;
    std::uint64_t fraction[5];
    for (int i = 4; i >= 0; --i) {
        const std::uint64_t lower = i > 0 ? product[i - 1] : 0;
        fraction[i] = shift == 64 ? lower : (product[i] << shift) | (lower >> (64 - shift));
    }

    // To the nearest quadrant: a fraction of one half or more counts one
    // quadrant more and leaves a negative remainder.
    const bool negative = fraction[4] >> 63;
    if (negative) {
        ++quadrant;
        std::uint64_t borrow = 0;
        for (int i = 0; i < 5; ++i) {
            const std::uint64_t word = fraction[i];
            fraction[i] = 0 - word - borrow;
            borrow = word != 0 || borrow;
        }
    }
    int top = 4;
    while (top > 0 && fraction[top] == 0)
        --top;
    if (fraction[top] == 0)
        return 1;  // unreachable for doubles: no multiple of π/2 is one
    const int leading = std::countl_zero(fraction[top]);
    // The 128 bits from the leading one, and the place of that one below the
    // binary point.
    const auto word = [&](int i) { return i >= 0 ? fraction[i] : std::uint64_t{0}; };
    const auto bitsFrom = [&](int i) {
        return leading == 0 ? word(i) : (word(i) << leading) | (word(i - 1) >> (64 - leading));
    };
    const U128 scaled = (static_cast<U128>(bitsFrom(top)) << 64) | bitsFrom(top - 1);
    const int place = (4 - top) * 64 + leading + 1;  // the fraction is scaled · 2^(−127 − place)

    U128 high;
    U128 low;
    MultiplyWide(scaled, halfPiBits, high, low);
    // r = high · 2^128 · 2^(−127 − place) · 2^-127
    const L r = FromSoftExtended(SoftExtended::FromRounded(negative, high | (low != 0), 2 - 128 - place));
    const L z = r * r;
    const L value = (quadrant & 1) ? SinOfReduced(r, z) : CosOfReduced(z);
    return ((quadrant + 1) & 2) ? -value : value;
}
