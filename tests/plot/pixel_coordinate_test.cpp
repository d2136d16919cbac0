#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/checked.h"
#include "plot/pixel_coordinate.h"

namespace {

// The definition: extended product, extended sum or difference, truncation.
bool Reference(double v, double scale, double offset, bool subtract, std::int64_t& result)
{
    const Extended product = Extended(v) * scale;
    return TryTruncate(subtract ? offset - product : product + offset, result);
}

void ExpectSame(double v, double scale, double offset, bool subtract)
{
    std::int64_t fast = 0, reference = 0;
    const bool fastOk = PixelCoordinate(v, scale, offset, subtract, fast);
    const bool referenceOk = Reference(v, scale, offset, subtract, reference);
    ASSERT_EQ(fastOk, referenceOk) << v << " " << scale << " " << offset;
    if (referenceOk) {
        ASSERT_EQ(fast, reference) << v << " " << scale << " " << offset << " " << subtract;
    }

    // The same coordinate as one of a sample's two, the other a plain one
    // (6.25 or 0.25) that does not stop the two from being worked out at once.
    std::int64_t x = 0, y = 0;
    const bool pairOk = subtract ? PixelOfSample(1.5, v, 2.0, scale, 3.25, offset, x, y)
                                 : PixelOfSample(v, 1.5, scale, 2.0, offset, 3.25, x, y);
    ASSERT_EQ(pairOk, referenceOk) << v << " " << scale << " " << offset << " " << subtract;
    if (referenceOk) {
        ASSERT_EQ(subtract ? y : x, reference) << v << " " << scale << " " << offset << " " << subtract;
        ASSERT_EQ(subtract ? x : y, subtract ? 6 : 0);
    }
}

}  // namespace

TEST(PixelCoordinate, SamplesJustShortOfAColumn)
{
    // The default time plot: T = i·0.1 at 3.55 pixels a unit from column 30,
    // where every 200th sample falls a few 10^-15 short of an integer.
    for (int i = 0; i < 100000; ++i)
        ExpectSame(static_cast<double>(Extended(i) * 0.1), 3.55, 30.0, false);
    std::int64_t column = 0;
    ASSERT_TRUE(PixelCoordinate(20.0, 3.55, 30.0, false, column));
    EXPECT_EQ(column, 100);
}

TEST(PixelCoordinate, AgreesWithExtendedArithmeticEverywhere)
{
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int trial = 0; trial < 2000000; ++trial) {
        const double scale = std::ldexp(unit(random), std::uniform_int_distribution<int>(-20, 70)(random));
        const double offset = std::floor(unit(random) * 500);
        double v;
        switch (trial % 3) {
        case 0:  // anywhere
            v = std::ldexp(unit(random), std::uniform_int_distribution<int>(-30, 30)(random));
            break;
        case 1: {  // aimed at an integer result, then nudged by a few ulps
            const double target = std::floor(unit(random) * 1000) - offset;
            v = target / scale;
            for (int k = std::uniform_int_distribution<int>(-3, 3)(random); k != 0; k += k > 0 ? -1 : 1)
                v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
            break;
        }
        default:  // beyond the 64-bit range, or close to its end
            v = std::ldexp(unit(random), 62) / scale * std::uniform_int_distribution<int>(1, 4)(random);
            break;
        }
        ExpectSame(v, scale, offset, random() & 1);
    }
}
