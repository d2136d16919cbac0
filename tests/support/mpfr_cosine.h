#pragma once
// The true cosine, from MPFR, and errors measured against it.

#include <cmath>

#include <mpfr.h>

#include "support/mpfr_extended.h"

// |value − cos(argument)| in ulps of a double at the true cosine.
inline double ErrorInDoubleUlps(Extended value, double argument)
{
    mpfr_t truth, difference;
    mpfr_init2(truth, 128);
    mpfr_init2(difference, 128);
    mpfr_set_d(truth, argument, MPFR_RNDN);
    mpfr_cos(truth, truth, MPFR_RNDN);
    SetMpfr(difference, value);
    mpfr_sub(difference, difference, truth, MPFR_RNDN);
    int exponent = 0;
    std::frexp(mpfr_get_d(truth, MPFR_RNDN), &exponent);
    const double ulp = std::ldexp(1.0, std::max(exponent, -1021) - 53);
    const double error = std::fabs(mpfr_get_d(difference, MPFR_RNDN)) / ulp;
    mpfr_clear(truth);
    mpfr_clear(difference);
    return error;
}
