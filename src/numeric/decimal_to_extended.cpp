#include "numeric/decimal_to_extended.h"

#include "numeric/natural.h"

namespace {

using U128 = unsigned __int128;

Natural FromDigits(std::string_view digits)
{
    Natural n;
    std::size_t i = 0;
    // The first chunk takes the odd digits, then nine at a time.
    std::size_t chunk = digits.size() % 9 == 0 ? 9 : digits.size() % 9;
    while (i < digits.size()) {
        std::uint32_t value = 0;
        std::uint32_t scale = 1;
        for (std::size_t j = 0; j < chunk; ++j) {
            value = value * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
            scale *= 10;
        }
        n.MultiplyAdd(scale, value);
        i += chunk;
        chunk = 9;
    }
    return n;
}

// Every halfway point between two extended values (subnormals included) has
// fewer significant decimal digits than this, so digits beyond it decide the
// rounding only through being nonzero.
constexpr std::size_t maxDigits = 12000;
// Decimal places of the extended range: the largest finite value is below
// 10^4933, and half the smallest subnormal is above 10^-4952.
constexpr std::int64_t overflowPlaces = 4933;
constexpr std::int64_t underflowPlaces = -4952;

}  // namespace

Extended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    if (digits.empty())
        return FromSoftExtended(SoftExtended::FromRounded(negative, 0, 0));

    // The value lies in [10^(places−1), 10^places).
    const std::int64_t places = exponent + static_cast<std::int64_t>(digits.size());
    if (places > overflowPlaces)
        return FromSoftExtended(SoftExtended::FromRounded(negative, 1, 1 << 20));
    if (places <= underflowPlaces)
        return FromSoftExtended(SoftExtended::FromRounded(negative, 0, 0));

    bool dropped = false;
    if (digits.size() > maxDigits) {
        exponent += static_cast<std::int64_t>(digits.size() - maxDigits);
        digits = digits.substr(0, maxDigits);
        dropped = true;  // the last digit of the rest is nonzero
    }

    Natural numerator = FromDigits(digits);
    if (exponent >= 0) {
        numerator.MultiplyByPowerOfTen(exponent);
        const std::int64_t length = numerator.BitLength();
        return FromSoftExtended(SoftExtended::FromRounded(
            negative, numerator.TopBits() | dropped, static_cast<int>(length - 128)));
    }

    // digits / 10^−exponent: scale the numerator so that the quotient has 127
    // or 128 bits, and divide by shifting and subtracting.
    Natural denominator(1);
    denominator.MultiplyByPowerOfTen(-exponent);
    const std::int64_t shift = denominator.BitLength() - numerator.BitLength() + 127;
    if (shift >= 0)
        numerator.ShiftLeft(shift);
    else
        denominator.ShiftLeft(-shift);
    const std::int64_t quotientBits = numerator.BitLength() - denominator.BitLength();
    denominator.ShiftLeft(quotientBits);
    U128 quotient = 0;
    for (std::int64_t bit = quotientBits; bit >= 0; --bit) {
        if (!numerator.Less(denominator)) {
            numerator.Subtract(denominator);
            quotient |= static_cast<U128>(1) << bit;
        }
        denominator.HalveTruncating();
    }
    const bool inexact = dropped || !numerator.IsZero();
    return FromSoftExtended(SoftExtended::FromRounded(negative, quotient | inexact, static_cast<int>(-shift)));
}
