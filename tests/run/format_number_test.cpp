#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "run/number_text.h"

TEST(FormatNumber, WritesFifteenDigitsInTheRightNotation)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {0.000123456, "0,000123456"},
        {2.5, "2,5"},
        {-3, "-3"},
        {2.0 / 3.0, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {1.5e20, "1,5E20"},
        {-1.5e-20, "-1,5E-20"},
        {0.0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {99.9, "99,9"},
        {123456789012345678.0, "1,23456789012346E17"},
        {DBL_MAX, "1,79769313486232E308"},
        {5e-324, "4,94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, ","), c.text) << c.text;
}

TEST(FormatNumber, UsesTheSeparatorHandedIn)
{
    EXPECT_EQ(FormatNumber(-0.00015, "."), "-0.00015");
    EXPECT_EQ(FormatNumber(1.25e-7, "."), "1.25E-7");
}
