#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <mpfr.h>

#include "numeric/cosine.h"
#include "support/mpfr_cosine.h"

namespace {

constexpr double twoTo53 = 9007199254740992.0;
// The accuracy promised, in ulps of a double at the true value.
constexpr double promise = 0.002;
// π/2 rounded to extended.
constexpr Extended halfPi = MakeExtended(0xC90FDAA22168C235, -63);

// The doubles of one binade [2^j, 2^(j+1)) nearest to multiples of π/2:
// with a = m·2^(j−52), m·α for α = 2^(j−52)·2/π must lie near an integer, and
// the last convergents q, q' of α below 2^53 give the best m as c·q + d·q'
// for small c and d.
std::vector<double> HardestReductions(int j, int wanted)
{
    mpfr_t alpha, whole;
    mpfr_inits2(600, alpha, whole, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(alpha, MPFR_RNDN);
    mpfr_ui_div(alpha, 2, alpha, MPFR_RNDN);
    mpfr_mul_2si(alpha, alpha, j - 52, MPFR_RNDN);
    // Continued fraction denominators up to 2^53.
    std::vector<std::int64_t> q = {1};
    std::int64_t previous = 0;
    mpfr_frac(alpha, alpha, MPFR_RNDN);
    for (int step = 0; step < 200 && !mpfr_zero_p(alpha); ++step) {
        mpfr_ui_div(alpha, 1, alpha, MPFR_RNDN);
        mpfr_floor(whole, alpha);
        mpfr_sub(alpha, alpha, whole, MPFR_RNDN);
        const double a = mpfr_get_d(whole, MPFR_RNDN);
        const double next = a * static_cast<double>(q.back()) + static_cast<double>(previous);
        if (next >= twoTo53)
            break;
        const std::int64_t n = static_cast<std::int64_t>(a) * q.back() + previous;
        previous = q.back();
        q.push_back(n);
    }
    mpfr_clears(alpha, whole, static_cast<mpfr_ptr>(nullptr));

    // From the last convergent down, c·q_i + d·q_(i−1) for small d.
    std::vector<double> arguments;
    const std::int64_t low = std::int64_t{1} << 52;
    const std::int64_t high = std::int64_t{1} << 53;
    for (std::size_t i = q.size() - 1; i >= 1 && static_cast<int>(arguments.size()) < wanted; --i) {
        for (std::int64_t c = std::max<std::int64_t>(1, low / q[i]); c * q[i] < high + 200 * q[i - 1]; ++c) {
            for (std::int64_t d = -200; d <= 200; ++d) {
                const std::int64_t m = c * q[i] + d * q[i - 1];
                if (m >= low && m < high && static_cast<int>(arguments.size()) < wanted)
                    arguments.push_back(std::ldexp(static_cast<double>(m), j - 52));
            }
        }
    }
    std::sort(arguments.begin(), arguments.end());
    arguments.erase(std::unique(arguments.begin(), arguments.end()), arguments.end());
    return arguments;
}

struct Worst {
    double error = 0;
    double argument = 0;
    void Take(Extended value, double argument)
    {
        const double e = ErrorInDoubleUlps(value, argument);
        if (e > error) {
            error = e;
            this->argument = argument;
        }
    }
};

}  // namespace

TEST(ExtendedCos, WithinHalfAnUlpOfDoubleOnAMillionArguments)
{
    // Half of them uniform up to 2^32 (the fast reduction), half spread over
    // every binade from 2^-60 to 2^53, all with random signs.
    std::mt19937_64 random(53);
    Worst worst;
    for (int i = 0; i < 1000000; ++i) {
        double a;
        if (i % 2)
            a = std::uniform_real_distribution<double>(0, 4294967296.0)(random);
        else
            a = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                           std::uniform_int_distribution<int>(-60, 52)(random));
        if (random() & 1)
            a = -a;
        worst.Take(ExtendedCos(a), a);
    }
    // Half an ulp is the promise; the design keeps a far smaller budget.
    EXPECT_LT(worst.error, promise) << "at " << worst.argument;
}

TEST(ExtendedCos, NextToMultiplesOfHalfPi)
{
    // The doubles nearest k·π/2 and their neighbours: the remainders that
    // lose the most to cancellation, across the whole range of k.
    std::mt19937_64 random(2);
    Worst worst;
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::ldexp(1.0, std::uniform_int_distribution<int>(0, 51)(random));
        const double k = std::floor(std::uniform_real_distribution<double>(0.5, 1)(random) * scale);
        double a = static_cast<double>(k * halfPi);
        for (int step = 0; step < 3 && a < twoTo53; ++step, a = std::nextafter(a, INFINITY))
            worst.Take(ExtendedCos(a), a);
    }
    for (double a : {1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586})
        worst.Take(ExtendedCos(a), a);
    EXPECT_LT(worst.error, promise) << "at " << worst.argument;
}

TEST(ExtendedCos, TheHardestReductions)
{
    // About 140,000 arguments, the closest to multiples of π/2 in each binade
    // from 1 up to 2^53.
    Worst worst;
    int count = 0;
    for (int j = 0; j <= 52; ++j) {
        for (double a : HardestReductions(j, 4000)) {
            worst.Take(ExtendedCos(a), a);
            worst.Take(ExtendedCos(-a), -a);
            ++count;
        }
    }
    EXPECT_GT(count, 140000);
    EXPECT_LT(worst.error, promise) << "at " << worst.argument;
}

TEST(ExtendedCos, EdgesOfTheRange)
{
    const double below = std::nextafter(twoTo53, 0.0);
    EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(below), below), promise);
    EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(-below), -below), promise);
    EXPECT_TRUE(IsNan(ExtendedCos(twoTo53)));
    EXPECT_TRUE(IsNan(ExtendedCos(-twoTo53)));
    EXPECT_TRUE(IsNan(ExtendedCos(1e300)));
    EXPECT_TRUE(IsNan(ExtendedCos(INFINITY)));
    EXPECT_TRUE(IsNan(ExtendedCos(std::nan(""))));
    EXPECT_EQ(ExtendedCos(0.0), 1);
    EXPECT_EQ(ExtendedCos(-0.0), 1);
    EXPECT_EQ(ExtendedCos(5e-324), 1);
    // Both sides of the fast reduction's limit.
    for (double a : {std::nextafter(4294967296.0, 0.0), 4294967296.0, 0.78539816339744828,
                     0.78539816339744839})
        EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(a), a), promise) << a;
}
