// The natural logarithm against MPFR.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <mpfr.h>

#include "numeric/natural_log.h"
#include "support/mpfr_extended.h"

TEST(NaturalLog, WithinAFewUnitsOfTheLastExtendedPlace)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-300, 300);
    std::uniform_real_distribution<double> near(0.5, 2.0);
    mpfr_t exact, error;
    // At 200 bits the reference is far finer than the 64-bit significand under test, so the
    // measured error is practically all NaturalLog's own.
    mpfr_inits2(200, exact, error, static_cast<mpfr_ptr>(nullptr));
    double worst = 0;
    for (int i = 0; i < 200000; ++i) {
        // Odd rounds spread over 600 decades; even rounds stay near 1, where the logarithm
        // approaches zero and a small absolute error becomes a large relative one.
        const double x = i % 2 ? std::pow(10.0, exponent(random)) : near(random);
        const Extended log = NaturalLog(x);
        mpfr_set_d(exact, x, MPFR_RNDN);
        mpfr_log(exact, exact, MPFR_RNDN);
        // A zero logarithm has no relative error to divide out; x = 1 is checked for an exact zero
        // at the end.
        if (mpfr_zero_p(exact))
            continue;
        SetMpfr(error, log);
        mpfr_sub(error, error, exact, MPFR_RNDN);
        mpfr_div(error, error, exact, MPFR_RNDN);
        // Relative error in units of 2^-63.
        worst = std::max(worst, std::fabs(std::ldexp(mpfr_get_d(error, MPFR_RNDN), 63)));
    }
    mpfr_clears(exact, error, static_cast<mpfr_ptr>(nullptr));
    EXPECT_LT(worst, 8.0);
    EXPECT_EQ(NaturalLog(1), 0);
}
