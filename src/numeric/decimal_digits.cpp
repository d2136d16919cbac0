#include "numeric/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "numeric/bit_cast.h"
#include "numeric/natural.h"

namespace {

using U128 = unsigned __int128;

// The value as significand · 2^exponent with a whole significand.
struct Binary {
    std::uint64_t significand;
    int exponent;
};

Binary Decompose(double value)
{
    const auto bits = BitCast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    if (biased == 0)
        return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The quotient of value / 10^scale and how the rest compares with one half:
// below (−1), equal (0) or above (+1).
struct Quotient {
    std::uint64_t whole;
    int half;
};

int CompareWithHalf(U128 rest, U128 divisor)
{
    // rest < divisor < 2^127, so doubling it cannot overflow.
    const U128 twice = rest << 1;
    return twice < divisor ? -1 : twice == divisor ? 0 : 1;
}

// 10^0 … 10^38, every power below 2^128.
constexpr auto powersOfTen = [] {
    std::array<U128, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// Numerator and denominator of value / 10^scale, in 128 bits where both fit:
// the values of a listing almost always do.
bool QuotientInWords(Binary b, int scale, Quotient& q)
{
    // Upper bounds of the bit lengths; the denominator keeps one bit spare
    // for doubling the rest.
    const int tenBits = scale == 0 ? 0 : (std::abs(scale) * 3322 + 999) / 1000 + 1;
    const int numeratorBits = 53 + (scale < 0 ? tenBits : 0) + std::max(b.exponent, 0);
    const int denominatorBits = (scale > 0 ? tenBits : 0) + std::max(-b.exponent, 0);
    if (numeratorBits > 128 || denominatorBits > 126)
        return false;
    U128 numerator = b.significand;
    if (scale < 0)
        numerator *= powersOfTen[static_cast<std::size_t>(-scale)];
    if (b.exponent >= 0)
        numerator <<= b.exponent;
    if (scale <= 0 && b.exponent < 0) {
        // The denominator is a power of two: a shift (the common case).
        const int shift = -b.exponent;
        const U128 whole = numerator >> shift;
        if (whole >> 64 != 0)
            return false;
        const U128 rest = numerator & ((U128{1} << shift) - 1);
        q = {static_cast<std::uint64_t>(whole), CompareWithHalf(rest, U128{1} << shift)};
        return true;
    }
    U128 denominator = scale > 0 ? powersOfTen[static_cast<std::size_t>(scale)] : 1;
    if (b.exponent < 0)
        denominator <<= -b.exponent;
    const U128 whole = numerator / denominator;
    if (whole >> 64 != 0)
        return false;
    q = {static_cast<std::uint64_t>(whole), CompareWithHalf(numerator % denominator, denominator)};
    return true;
}

// The same with numbers of any length, for the far ends of the range.
Quotient QuotientInNaturals(Binary b, int scale)
{
    Natural numerator(b.significand);
    Natural denominator(1);
    if (scale < 0)
        numerator.MultiplyByPowerOfTen(-scale);
    else
        denominator.MultiplyByPowerOfTen(scale);
    if (b.exponent >= 0)
        numerator.ShiftLeft(b.exponent);
    else
        denominator.ShiftLeft(-b.exponent);
    // The quotient has fewer than 64 bits: long division by shifting.
    std::uint64_t whole = 0;
    for (int bit = 63; bit >= 0; --bit) {
        Natural shifted = denominator;
        shifted.ShiftLeft(bit);
        if (!numerator.Less(shifted)) {
            numerator.Subtract(shifted);
            whole |= std::uint64_t{1} << bit;
        }
    }
    numerator.ShiftLeft(1);
    const int half = numerator.Less(denominator) ? -1 : denominator.Less(numerator) ? 1 : 0;
    return {whole, half};
}

}  // namespace

DecimalDigits SignificantDigits(double value, int count)
{
    const auto lowest = static_cast<std::uint64_t>(powersOfTen[static_cast<std::size_t>(count - 1)]);
    const auto beyond = static_cast<std::uint64_t>(powersOfTen[static_cast<std::size_t>(count)]);
    const Binary b = Decompose(value);
    // log10(value), from its bit length, is off by at most one: the quotient's
    // size shows which way and the estimate is moved.
    const int bitLength = 64 - std::countl_zero(b.significand) + b.exponent;
    int exponent = static_cast<int>((bitLength - 1) * 30103LL / 100000 - ((bitLength - 1) < 0));
    for (;;) {
        const int scale = exponent - (count - 1);
        Quotient q{};
        if (!QuotientInWords(b, scale, q))
            q = QuotientInNaturals(b, scale);
        if (q.whole >= beyond) {
            ++exponent;
            continue;
        }
        if (q.whole < lowest) {
            --exponent;
            continue;
        }
        if (q.half > 0 || (q.half == 0 && (q.whole & 1) != 0))
            ++q.whole;
        if (q.whole == beyond)
            return {lowest, exponent + 1};
        return {q.whole, exponent};
    }
}
