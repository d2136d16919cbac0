#pragma once
// The extended format in software: a 64-bit significand, the 15-bit exponent
// range with its subnormals, round to nearest with ties to even, and the x87's
// choices of NaN, so that every result has the very bits the x87 gives at
// 64-bit precision. Machines without that format (ARM64, MSVC, WebAssembly)
// compute with it; on x86 it is checked against the hardware.
//
// A value is (-1)^sign · significand · 2^exponent with the significand's top
// bit set; zero, the infinities and NaN have exponents far outside the range
// of finite values, so one range check on a result's exponent sends every
// special case, overflow and subnormal result off the fast path.

#include <bit>

#include "numeric/bit_cast.h"
#include <concepts>
#include <cstdint>
#include <cstring>
#include <utility>

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(double value) : SoftExtended(FromDouble(value)) {}
    template <std::integral Integer>
    constexpr SoftExtended(Integer value) : SoftExtended(FromInteger(static_cast<std::int64_t>(value)))
    {
    }
    // A long double is another format: converting it through double would
    // silently drop bits.
    SoftExtended(long double) = delete;

    // significand · 2^exponent, exactly; the value must be finite and in range.
    static constexpr SoftExtended FromParts(bool negative, std::uint64_t significand, int exponent)
    {
        if (significand == 0)
            return Zero(negative);
        const int shift = std::countl_zero(significand);
        return {significand << shift, exponent - shift, negative};
    }

    // bits · 2^exponent rounded to the format, for bits of up to 128 places
    // (any bits already dropped are folded into bit 0).
    static constexpr SoftExtended FromRounded(bool negative, unsigned __int128 bits, int exponent);

    constexpr explicit operator double() const;

    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        a.sign_ ^= 1;
        return a;
    }
    [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, 0); }
    [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, 1); }
    [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b)
    {
        if (IsNan(a) || IsNan(b))
            return false;
        if (a.exponent_ == zeroExponent && b.exponent_ == zeroExponent)
            return true;
        return a.sign_ == b.sign_ && a.exponent_ == b.exponent_ && a.significand_ == b.significand_;
    }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b)
    {
        if (IsNan(a) || IsNan(b))
            return false;
        if (a.sign_ != b.sign_)
            return a.sign_ && !(a.exponent_ == zeroExponent && b.exponent_ == zeroExponent);
        return a.sign_ ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
    }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

    friend constexpr bool IsNan(SoftExtended a)
    {
        return a.exponent_ == specialExponent && a.significand_ != infinitySignificand;
    }
    friend constexpr bool IsInf(SoftExtended a)
    {
        return a.exponent_ == specialExponent && a.significand_ == infinitySignificand;
    }
    friend constexpr SoftExtended Abs(SoftExtended a)
    {
        a.sign_ = 0;
        return a;
    }
    // Truncation toward zero; false for a NaN or a result outside the signed
    // 64-bit range.
    friend constexpr bool TryTruncate(SoftExtended a, std::int64_t& result);

    // The x87 register image: 64-bit significand and sign with the biased
    // exponent, for comparing with the hardware.
    constexpr std::uint64_t SignificandBits() const;
    constexpr std::uint16_t SignAndExponentBits() const;
    static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signAndExponent);

private:
    using U128 = unsigned __int128;

    // Exponents of the least significant bit: of the normal values, and of
    // the smallest subnormal normalised to a 64-bit significand.
    static constexpr int minNormalExponent = -16445;
    static constexpr int maxExponent = 16320;
    static constexpr int lowestExponent = minNormalExponent - 63;
    static constexpr int zeroExponent = -(1 << 28);
    static constexpr int specialExponent = 1 << 29;
    static constexpr std::uint64_t topBit = 0x8000000000000000;
    static constexpr std::uint64_t quietBit = 0x4000000000000000;
    static constexpr std::uint64_t infinitySignificand = topBit;
    // The x87's default NaN, the result of an invalid operation.
    static constexpr std::uint64_t defaultNanSignificand = topBit | quietBit;

    constexpr SoftExtended(std::uint64_t significand, int exponent, bool negative)
        : significand_(significand), exponent_(exponent), sign_(negative)
    {
    }

    static constexpr SoftExtended Zero(bool negative) { return {0, zeroExponent, negative}; }
    static constexpr SoftExtended Infinity(bool negative) { return {infinitySignificand, specialExponent, negative}; }
    static constexpr SoftExtended DefaultNan() { return {defaultNanSignificand, specialExponent, true}; }

    static constexpr bool IsFinite(SoftExtended a)
    {
        return static_cast<std::uint32_t>(a.exponent_ - lowestExponent) <=
               static_cast<std::uint32_t>(maxExponent - lowestExponent);
    }
    static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b)
    {
        return a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_);
    }

    static constexpr SoftExtended FromDouble(double value);
    static constexpr SoftExtended FromInteger(std::int64_t value);
    static constexpr SoftExtended Round(bool negative, U128 significand, int exponent);
    static constexpr SoftExtended RoundTiny(bool negative, U128 significand, int exponent);
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, std::uint32_t negateB);
    static constexpr SoftExtended AddSpecial(SoftExtended a, SoftExtended b, std::uint32_t negateB);
    static constexpr SoftExtended AddApart(bool negative, bool subtract, std::uint64_t large, std::uint64_t small,
                                           int exponent, int distance);
    static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended PropagateNan(SoftExtended a, SoftExtended b);

    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = zeroExponent;
    std::uint32_t sign_ = 0;
};

// --- conversions --------------------------------------------------------------

constexpr SoftExtended SoftExtended::FromDouble(double value)
{
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    if (biased == 0x7FF) {
        if (fraction == 0)
            return Infinity(negative);
        return {topBit | quietBit | (fraction << 11), specialExponent, negative};
    }
    if (biased == 0)
        return FromParts(negative, fraction, -1074);
    return {(fraction | 0x10000000000000) << 11, biased - 1086, negative};
}

constexpr SoftExtended SoftExtended::FromInteger(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FromParts(negative, magnitude, 0);
}

constexpr SoftExtended::operator double() const
{
    const std::uint64_t sign = static_cast<std::uint64_t>(sign_) << 63;
    if (exponent_ == zeroExponent)
        return BitCast<double>(sign);
    if (exponent_ == specialExponent) {
        const std::uint64_t payload = significand_ == infinitySignificand ? 0 : ((significand_ >> 11) | 0x8000000000000);
        return BitCast<double>(sign | 0x7FF0000000000000 | (payload & 0xFFFFFFFFFFFFF));
    }
    const int exponent = exponent_ + 63;  // of the leading bit
    // Bits dropped below the double's last bit; from 65 on even the
    // rounding cannot reach the smallest subnormal.
    const int shift = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    if (shift >= 65)
        return BitCast<double>(sign);
    std::uint64_t kept = shift == 64 ? 0 : significand_ >> shift;
    const std::uint64_t rest = shift == 64 ? significand_ : significand_ << (64 - shift);
    kept += rest > topBit || (rest == topBit && (kept & 1));
    if (exponent < -1022)
        return BitCast<double>(sign | kept);  // a carry into bit 52 is the smallest normal
    int biased = exponent + 1023;
    if (kept >> 53) {
        kept >>= 1;
        ++biased;
    }
    if (biased >= 0x7FF)
        return BitCast<double>(sign | 0x7FF0000000000000);
    return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) | (kept & 0xFFFFFFFFFFFFF));
}

constexpr bool TryTruncate(SoftExtended a, std::int64_t& result)
{
    if (a.exponent_ == SoftExtended::zeroExponent) {
        result = 0;
        return true;
    }
    if (a.exponent_ == SoftExtended::specialExponent)
        return false;
    const int exponent = a.exponent_ + 63;
    if (exponent < 0) {
        result = 0;
        return true;
    }
    if (exponent >= 63) {
        if (exponent == 63 && a.sign_ && a.significand_ == SoftExtended::topBit) {
            result = INT64_MIN;
            return true;
        }
        return false;
    }
    const std::uint64_t magnitude = a.significand_ >> (63 - exponent);
    result = a.sign_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

constexpr std::uint64_t SoftExtended::SignificandBits() const
{
    if (exponent_ == zeroExponent)
        return 0;
    if (exponent_ < minNormalExponent)
        return significand_ >> (minNormalExponent - exponent_);
    return significand_;
}

constexpr std::uint16_t SoftExtended::SignAndExponentBits() const
{
    int biased = 0;
    if (exponent_ == specialExponent)
        biased = 0x7FFF;
    else if (exponent_ != zeroExponent && exponent_ >= minNormalExponent)
        biased = exponent_ + 63 + 16383;
    return static_cast<std::uint16_t>((sign_ << 15) | biased);
}

constexpr SoftExtended SoftExtended::FromBits(std::uint64_t significand, std::uint16_t signAndExponent)
{
    const bool negative = signAndExponent >> 15;
    const int biased = signAndExponent & 0x7FFF;
    if (biased == 0x7FFF)
        return {significand | topBit, specialExponent, negative};
    if (biased == 0)
        return FromParts(negative, significand, minNormalExponent);
    // An unnormal (top bit clear with a nonzero exponent) is not a value the
    // arithmetic produces; it is read as the number its bits say.
    return FromParts(negative, significand, biased - 16383 - 63);
}

// --- rounding -----------------------------------------------------------------

// significand · 2^exponent, the significand's top bit at 127 and any bits lost
// before folded into bit 0, rounded to 64 bits.
[[gnu::always_inline]] constexpr SoftExtended SoftExtended::Round(bool negative, U128 significand, int exponent)
{
    std::uint64_t high = static_cast<std::uint64_t>(significand >> 64);
    const auto low = static_cast<std::uint64_t>(significand);
    int resultExponent = exponent + 64;
    if (resultExponent < minNormalExponent || resultExponent > maxExponent) [[unlikely]]
        return RoundTiny(negative, significand, exponent);
    // Up when the dropped half is above one half, or exactly one half with
    // an odd result: bitwise, no branch.
    high += (low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | (high & 1));
    if (high == 0) {
        high = topBit;
        if (++resultExponent > maxExponent)
            return Infinity(negative);
    }
    return {high, resultExponent, negative};
}

// Round's rare cases: overflow, and results below the normal range, which are
// rounded where the subnormal format ends (2^-16445).
constexpr SoftExtended SoftExtended::RoundTiny(bool negative, U128 significand, int exponent)
{
    if (exponent + 64 > maxExponent)
        return Infinity(negative);
    const int shift = minNormalExponent - exponent;  // > 64
    if (shift > 128)
        return Zero(negative);
    std::uint64_t kept = shift == 128 ? 0 : static_cast<std::uint64_t>(significand >> shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    const U128 rest = shift == 128 ? significand : significand & ((static_cast<U128>(1) << shift) - 1);
    kept += rest > half || (rest == half && (kept & 1));
    return FromParts(negative, kept, minNormalExponent);
}

constexpr SoftExtended SoftExtended::FromRounded(bool negative, U128 bits, int exponent)
{
    if (bits == 0)
        return Zero(negative);
    const auto high = static_cast<std::uint64_t>(bits >> 64);
    const int shift = high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(bits));
    return Round(negative, bits << shift, exponent - shift);
}

// --- arithmetic ---------------------------------------------------------------

constexpr SoftExtended SoftExtended::PropagateNan(SoftExtended a, SoftExtended b)
{
    // One NaN: that NaN, made quiet. Two: a quiet one before a signalling
    // one, then the larger significand, then the first operand.
    if (!IsNan(b))
        return {a.significand_ | quietBit, specialExponent, static_cast<bool>(a.sign_)};
    if (!IsNan(a))
        return {b.significand_ | quietBit, specialExponent, static_cast<bool>(b.sign_)};
    const bool aQuiet = a.significand_ & quietBit;
    const bool bQuiet = b.significand_ & quietBit;
    SoftExtended chosen = a;
    if (aQuiet != bQuiet)
        chosen = aQuiet ? a : b;
    else if (b.significand_ > a.significand_)
        chosen = b;
    chosen.significand_ |= quietBit;
    return chosen;
}

constexpr SoftExtended SoftExtended::AddSpecial(SoftExtended a, SoftExtended b, std::uint32_t negateB)
{
    // A NaN keeps its own sign, subtracted or not.
    if (IsNan(a) || IsNan(b))
        return PropagateNan(a, b);
    b.sign_ ^= negateB;
    if (IsInf(a)) {
        if (IsInf(b) && a.sign_ != b.sign_)
            return DefaultNan();
        return a;
    }
    if (IsInf(b))
        return b;
    if (a.exponent_ == zeroExponent) {
        if (b.exponent_ == zeroExponent)
            return Zero(a.sign_ && b.sign_);
        return b;
    }
    return a;  // b is zero
}

// Significands 64 or more places apart: the smaller one's bits beyond the
// 63 kept below the larger one's are folded into bit 0.
constexpr SoftExtended SoftExtended::AddApart(bool negative, bool subtract, std::uint64_t large,
                                              std::uint64_t small, int exponent, int distance)
{
    U128 smallBits = 1;
    if (distance < 127)
        smallBits = (small >> (distance - 63)) | ((small << (127 - distance)) != 0);
    const U128 largeBits = static_cast<U128>(large) << 63;
    return FromRounded(negative, subtract ? largeBits - smallBits : largeBits + smallBits, exponent - 63);
}

[[gnu::always_inline]] constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, std::uint32_t negateB)
{
    if (!IsFinite(a) || !IsFinite(b)) [[unlikely]]
        return AddSpecial(a, b, negateB);
    b.sign_ ^= negateB;
    // The larger magnitude first, chosen without branches: which one it is
    // depends on the data and would be mispredicted half the time.
    const auto key = [](SoftExtended v) {
        return (static_cast<U128>(static_cast<std::uint32_t>(v.exponent_ - lowestExponent)) << 64) | v.significand_;
    };
    const bool swap = key(a) < key(b);
    const std::uint64_t large = swap ? b.significand_ : a.significand_;
    const std::uint64_t small = swap ? a.significand_ : b.significand_;
    const int exponent = swap ? b.exponent_ : a.exponent_;
    const int distance = exponent - (swap ? a.exponent_ : b.exponent_);
    const bool negative = swap ? b.sign_ : a.sign_;
    const bool subtract = a.sign_ != b.sign_;
    if (distance > 63) [[unlikely]]
        return AddApart(negative, subtract, large, small, exponent, distance);
    // Both significands exactly, the larger one's top bit at 126 (room for a
    // carry), built from 64-bit shifts.
    const U128 largeBits = static_cast<U128>(large) << 63;
    const U128 smallBits = (static_cast<U128>((small >> distance) >> 1) << 64) | (small << (63 - distance));
    const U128 result = subtract ? largeBits - smallBits : largeBits + smallBits;
    std::uint64_t high = static_cast<std::uint64_t>(result >> 64);
    if (high == 0) [[unlikely]] {
        if (result == 0)
            return Zero(false);
        return FromRounded(negative, result, exponent - 63);
    }
    // A sum needs a shift of 0 or 1; a difference up to 63.
    const int shift = std::countl_zero(high);
    auto low = static_cast<std::uint64_t>(result);
    high = (high << shift) | ((low >> 1) >> (63 - shift));
    low <<= shift;
    return Round(negative, (static_cast<U128>(high) << 64) | low, exponent - 63 - shift);
}

[[gnu::always_inline]] constexpr SoftExtended SoftExtended::Multiply(SoftExtended a, SoftExtended b)
{
    const bool negative = a.sign_ != b.sign_;
    int exponent = a.exponent_ + b.exponent_;
    // The sentinel exponents put every product with a zero, an infinity or a
    // NaN far outside this range.
    if (exponent < 2 * lowestExponent || exponent > 2 * maxExponent) [[unlikely]] {
        if (IsNan(a) || IsNan(b))
            return PropagateNan(a, b);
        const bool aZero = a.exponent_ == zeroExponent;
        const bool bZero = b.exponent_ == zeroExponent;
        if (IsInf(a) || IsInf(b))
            return aZero || bZero ? DefaultNan() : Infinity(negative);
        if (aZero || bZero)
            return Zero(negative);
    }
    // The product of two significands has 127 or 128 bits; normalised
    // without a branch, which would be mispredicted about half the time.
    const U128 product = static_cast<U128>(a.significand_) * b.significand_;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    const std::uint64_t shift = 1 - (high >> 63);
    return Round(negative, (static_cast<U128>((high << shift) | ((low >> 63) & shift)) << 64) | (low << shift),
                 exponent - static_cast<int>(shift));
}

constexpr SoftExtended SoftExtended::Divide(SoftExtended a, SoftExtended b)
{
    const bool negative = a.sign_ != b.sign_;
    if (!IsFinite(a) || !IsFinite(b)) [[unlikely]] {
        if (IsNan(a) || IsNan(b))
            return PropagateNan(a, b);
        const bool aZero = a.exponent_ == zeroExponent;
        const bool bZero = b.exponent_ == zeroExponent;
        if (IsInf(a))
            return IsInf(b) ? DefaultNan() : Infinity(negative);
        if (IsInf(b))
            return Zero(negative);
        if (bZero)
            return aZero ? DefaultNan() : Infinity(negative);
        return Zero(negative);  // a is zero
    }
    // The quotient of the significands lies in (1/2, 2): its first 64 or 65
    // bits, then 64 more from the remainder, and whether anything is left.
    const U128 numerator = static_cast<U128>(a.significand_) << 64;
    const U128 first = numerator / b.significand_;
    const U128 remainder = (numerator % b.significand_) << 64;
    const auto second = static_cast<std::uint64_t>(remainder / b.significand_);
    const bool inexact = remainder % b.significand_ != 0;
    const int exponent = a.exponent_ - b.exponent_ - 128;
    if (first >> 64)
        return Round(negative, (first << 63) | (second >> 1) | (second & 1) | inexact, exponent + 1);
    return Round(negative, (first << 64) | second | inexact, exponent);
}
