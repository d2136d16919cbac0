#pragma once
// Extended values to and from MPFR, whichever type computes.

#include <mpfr.h>

#include "support/extended_values.h"

// A finite extended value into MPFR, exactly (the target needs 64 bits).
inline void SetMpfr(mpfr_t target, Extended value)
{
    const SoftExtended soft = ToSoftExtended(value);
    const int biased = soft.SignAndExponentBits() & 0x7FFF;
    const int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    static_assert(sizeof(unsigned long) == 8, "a significand in one unsigned long");
    mpfr_set_ui_2exp(target, soft.SignificandBits(), exponent, MPFR_RNDN);
    if (soft.SignAndExponentBits() >> 15)
        mpfr_neg(target, target, MPFR_RNDN);
}

// An MPFR value rounded to extended precision (normal range).
inline Extended GetExtended(const mpfr_t source)
{
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    mpfr_set(rounded, source, MPFR_RNDN);
    if (mpfr_zero_p(rounded)) {
        const bool negative = mpfr_signbit(rounded);
        mpfr_clear(rounded);
        return negative ? -Extended(0) : Extended(0);
    }
    mpz_t significand;
    mpz_init(significand);
    const long exponent = mpfr_get_z_2exp(significand, rounded);
    const bool negative = mpz_sgn(significand) < 0;
    mpz_abs(significand, significand);
    const std::uint64_t bits = (static_cast<std::uint64_t>(mpz_getlimbn(significand, 0)));
    mpz_clear(significand);
    mpfr_clear(rounded);
    return FromSoftExtended(SoftExtended::FromParts(negative, bits, static_cast<int>(exponent)));
}
