// The shortest text of a value that the fields read back as it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numeric/bit_cast.h"
#include "run/fewest_digits.h"
#include "run/number_text.h"

TEST(FewestDigits, WritesTheShortestTextThatReadsBack)
{
    struct Case {
        double value;
        const char* text;
    };
    // The shortest round trips, as other languages' shortest printing gives
    // them, in "%g" form.
    const Case cases[] = {
        {0.01, "0.01"},
        {1.75036, "1.75036"},
        {1e-07, "1e-07"},
        {0.0001, "0.0001"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100, "1e+02"},
        {1200, "1.2e+03"},
        {1234567, "1234567"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {0x1p-30, "9.313225746154785e-10"},
        {1.5e300, "1.5e+300"},
        {DBL_TRUE_MIN, "5e-324"},
        // Its shorter roundings lie beyond the largest double.
        {DBL_MAX, "1.7976931348623157e+308"},
        {-1.7976931348623155e308, "-1.7976931348623155e+308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FewestDigits(c.value), c.text) << c.text;
}

TEST(FewestDigits, NoDigitLessReadsBack)
{
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        const double value = BitCast<double>(random());
        if (!std::isfinite(value))
            continue;
        const std::string text = FewestDigits(value);
        ASSERT_EQ(ReadFieldValue(text, "."), value) << text;
        const std::string::size_type end = text.find('e');
        int digits = 0;
        for (std::string::size_type j = 0; j < (end == std::string::npos ? text.size() : end); ++j)
            digits += text[j] >= '0' && text[j] <= '9';
        // Leading zeros of a fixed text count for nothing.
        for (std::string::size_type j = text[0] == '-'; j < text.size() && (text[j] == '0' || text[j] == '.'); ++j)
            digits -= text[j] == '0';
        if (digits > 1) {
            const std::string shorter = GeneralNumber(value, digits - 1);
            // Beyond the largest double, a shorter text reads back as none.
            if (std::fabs(value) < 1.7e308) {
                EXPECT_NE(ReadFieldValue(shorter, "."), value) << text;
            }
        }
    }
}
