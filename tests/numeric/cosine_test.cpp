#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/cosine.h"
#include "support/mpfr_cosine.h"

namespace {

constexpr double twoTo53 = 9007199254740992.0;
// π/2 rounded to extended.
constexpr Extended halfPi = MakeExtended(0xC90FDAA22168C235, -63);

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
    EXPECT_LT(worst.error, 0.01) << "at " << worst.argument;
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
    EXPECT_LT(worst.error, 0.01) << "at " << worst.argument;
}

TEST(ExtendedCos, EdgesOfTheRange)
{
    const double below = std::nextafter(twoTo53, 0.0);
    EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(below), below), 0.01);
    EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(-below), -below), 0.01);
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
        EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(a), a), 0.01) << a;
}
