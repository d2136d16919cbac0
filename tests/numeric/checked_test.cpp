/*
 * Pins down the helpers that narrow extended values to double or to a 64-bit integer, and the
 * cosine at the limit of its argument range. A result the target cannot hold is expected as a
 * typed exception, while a NaN passes quietly through rounding and division but is an error for
 * truncation and for the ordered comparisons. The _x literals carry digits a double would lose, so
 * cases can sit closer to a boundary than doubles allow.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "numeric/checked.h"
#include "numeric/cosine.h"
#include "support/extended_values.h"

namespace {
const Extended quietNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(RoundToDouble, OverflowsOnlyWhereTheDoubleRangeEnds)
{
    EXPECT_EQ(RoundToDouble(Extended(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(RoundToDouble(-Extended(DBL_MAX)), -DBL_MAX);
    // The product still fits Extended's wider exponent range, so the overflow comes from the
    // narrowing itself.
    EXPECT_THROW(RoundToDouble(Extended(DBL_MAX) * 2), EOverflow);
    EXPECT_THROW(RoundToDouble(-1e309_x), EOverflow);
    // Underflow is silent: a subnormal or zero.
    EXPECT_EQ(RoundToDouble(1e-320_x), 1e-320);
    // Less than half the smallest subnormal, about 4.9e-324, so it rounds to zero.
    EXPECT_EQ(RoundToDouble(1e-400_x), 0.0);
    EXPECT_TRUE(std::isnan(RoundToDouble(quietNaN)));
}

TEST(RoundToDouble, KeepsTheFailureText)
{
    try {
        RoundToDouble(1e400_x);
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), "Floating point overflow");
    }
}

TEST(CheckedDivide, ZeroDivisorsInfinitiesAndNaNs)
{
    const Extended infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CheckedDivide(355, 35.5_x), 10);
    EXPECT_THROW(CheckedDivide(1, 0), EZeroDivide);
    // Negative zero counts as a zero divisor too; with a zero dividend the error changes kind, and
    // a NaN dividend wins over both.
    EXPECT_THROW(CheckedDivide(-1, -0.0_x), EZeroDivide);
    EXPECT_THROW(CheckedDivide(0, 0), EInvalidOp);
    EXPECT_TRUE(IsNan(CheckedDivide(quietNaN, 0)));
    // As the processor's division: infinity over infinity is the invalid
    // operation, over a finite number it stays infinite.
    EXPECT_THROW(CheckedDivide(infinity, -infinity), EInvalidOp);
    EXPECT_TRUE(IsInf(CheckedDivide(-infinity, 3)));
    EXPECT_EQ(CheckedDivide(3, infinity), 0);
}

TEST(TruncateToInt64, TowardZeroWithinTheSigned64BitRange)
{
    EXPECT_EQ(TruncateToInt64(1000.9_x), 1000);
    EXPECT_EQ(TruncateToInt64(-0.7_x), 0);
    // Values whose nearest double is already the next integer.
    EXPECT_EQ(TruncateToInt64(279.9999999999999999_x), 279);
    EXPECT_EQ(TruncateToInt64(-279.9999999999999999_x), -279);
    EXPECT_EQ(TruncateToInt64(4503599627370495.5_x), 4503599627370495);
    EXPECT_EQ(TruncateToInt64(-2251799813685248.75_x), -2251799813685248);
    EXPECT_EQ(TruncateToInt64(4503599627370496.5_x), 4503599627370496);
    // The range is lopsided: -2^63 fits, and 2^63 - 0.5 still truncates to INT64_MAX, while 2^63
    // and -2^63 - 1 are refused. Doubles just below 2^63 are 1024 apart and could not express
    // these cases.
    EXPECT_EQ(TruncateToInt64(-9223372036854775808.0_x), INT64_MIN);
    EXPECT_EQ(TruncateToInt64(9223372036854775807.5_x), INT64_MAX);
    EXPECT_THROW(TruncateToInt64(9223372036854775808.0_x), EInvalidOp);
    EXPECT_THROW(TruncateToInt64(-9223372036854775809.0_x), EInvalidOp);
    EXPECT_THROW(TruncateToInt64(quietNaN), EInvalidOp);
}

TEST(CheckedCompare, SignalsOnNaN)
{
    EXPECT_TRUE(CheckedLess(1, 2));
    EXPECT_FALSE(CheckedLess(2, 2));
    EXPECT_TRUE(CheckedGreater(3, 2));
    // A plain < or > would quietly answer false here.
    EXPECT_THROW(CheckedLess(std::nan(""), 1), EInvalidOp);
    EXPECT_THROW(CheckedGreater(1, std::nan("")), EInvalidOp);
}

TEST(ExtendedCos, QuietNaNFromTwoToThe53)
{
    constexpr double edge = 9007199254740992.0;
    // The neighbour below 2^53 is 2^53 - 1, the largest argument that still gets a cosine.
    EXPECT_FALSE(IsNan(ExtendedCos(std::nextafter(edge, 0.0))));
    EXPECT_TRUE(IsNan(ExtendedCos(edge)));
    EXPECT_TRUE(IsNan(ExtendedCos(-edge)));
    EXPECT_TRUE(IsNan(ExtendedCos(INFINITY)));
    EXPECT_TRUE(IsNan(ExtendedCos(-INFINITY)));
    EXPECT_TRUE(IsNan(ExtendedCos(std::nan(""))));
    EXPECT_EQ(ExtendedCos(0.0), 1);
}
