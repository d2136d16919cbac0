/*
 * Tests the writing of doubles as text: FormatNumber against fixed strings, the FifteenDigits
 * conversion against MPFR, and GeneralNumber against std::to_chars at precisions 1 to 17. The two
 * comparisons first collect a vector of special, random and near-tie values and then run through
 * it, counting the mismatches. The random generators have fixed seeds, so a failure comes back on
 * the next run.
 */
#include <gtest/gtest.h>

#include <mpfr.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "numeric/bit_cast.h"
#include "numeric/decimal_digits.h"
#include "run/number_text.h"

TEST(FormatNumber, WritesFifteenDigitsInTheRightNotation)
{
    struct Case {
        double value;
        const char* text;
    };
    // Plain notation reaches from 0,0001 up to fifteen digits before the separator; outside that
    // an exponent is written, without padding or a plus sign. The choice follows the rounding:
    // 999999999999999.9 rounds up to 1E15 and is written so. Trailing zeros go, which turns 0.1 +
    // 0.2 into 0,3, and negative zero loses its sign.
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

namespace {

// Fifteen digits of value by MPFR, correctly rounded ties to even, as
// (digits, exponent of the first digit).
std::pair<std::uint64_t, int> MpfrFifteenDigits(double value)
{
    mpfr_t x;
    // 53 bits hold any finite double exactly, so the only rounding is the one to fifteen digits in
    // mpfr_get_str.
    mpfr_init2(x, 53);
    mpfr_set_d(x, value, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char text[32];
    mpfr_get_str(text, &exponent, 10, 15, x, MPFR_RNDN);
    mpfr_clear(x);
    // MPFR puts the decimal point before the first digit, hence the - 1: 2.5 comes as
    // 250000000000000 with exponent 1, and 0 is returned.
    return {std::strtoull(text, nullptr, 10), static_cast<int>(exponent - 1)};
}

}  // namespace

TEST(FormatNumber, FifteenDigitsAreCorrectlyRoundedEverywhere)
{
    std::vector<double> values = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1e15, 1e-5, 999999999999999.5,
                                  9999999999999995.0, 0.1, 1e22, 1e23, 5e-324, 2.2250738585072009e-308};
    std::mt19937_64 random(20261215);
    // Every binade, subnormals included.
    for (int i = 0; i < 1000000; ++i) {
        // The mask clears the sign and one bit of the exponent field; the field can then not be
        // all ones, which rules out infinities and NaNs.
        const double v = std::fabs(BitCast<double>(random() & 0x7FEFFFFFFFFFFFFF));
        if (v > 0)
            values.push_back(v);
    }
    // Halfway cases: sixteen digits ending in 5, exact in binary.
    for (int i = 0; i < 200000; ++i) {
        // At most 8999999999999995, which is below 2^53, so the conversion to double is exact.
        // With power 0 the value is a tie between two fifteen-digit numbers.
        const std::uint64_t sixteen = 1000000000000000 + random() % 8000000000000000 / 10 * 10 + 5;
        const int power = static_cast<int>(random() % 40) - 8;
        const double v = std::ldexp(static_cast<double>(sixteen), power);
        if (std::ldexp(v, -power) == static_cast<double>(sixteen))
            values.push_back(v);
    }
    // Ties whose fifteenth digit is even and odd in turn: 1000000000000005 goes down to
    // 100000000000000, while 1000000000000015 goes up to 100000000000002.
    for (std::uint64_t sixteen = 1000000000000005; sixteen < 1000000000000500; sixteen += 10)
        values.push_back(static_cast<double>(sixteen));
    int differ = 0;
    for (const double v : values) {
        const DecimalDigits ours = FifteenDigits(v);
        const auto [digits, exponent] = MpfrFifteenDigits(v);
        if (ours.digits != digits || ours.exponent != exponent) {
            // Every mismatch is counted but only the first five are printed, so that a broken
            // conversion does not flood the log.
            if (++differ <= 5)
                ADD_FAILURE() << std::hexfloat << v << ": " << ours.digits << "e" << ours.exponent
                              << " against " << digits << "e" << exponent;
        }
    }
    EXPECT_EQ(differ, 0) << "of " << values.size();
}

// The C++ library's own "%.*g" (std::to_chars), where the platform has it,
// against ours for every precision: random bits over every binade, the
// notations' borders, halfway cases and the special values.
TEST(FormatNumber, GeneralNumberWritesWhatToCharsWrites)
{
    std::vector<double> values = {0.0,    -0.0,   DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1e-4,  9.99999e-5, 1e17,
                                  1e16,   123456, 0.5,     2.5,     1.25,         0.125, 100,        -7.5e-300,
                                  1.5e300, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::nan("")};
    std::mt19937_64 random(20261216);
    // This mask keeps the sign bit, so negative numbers are covered too.
    for (int i = 0; i < 40000; ++i)
        values.push_back(BitCast<double>(random() & 0xFFEFFFFFFFFFFFFF));
    // Integers up to a million in size times a power of two from -30 to 29 have short binary
    // fractions, so exact ties can turn up at the lower precisions, as with 0.125 at two digits.
    for (int i = 0; i < 10000; ++i)
        values.push_back(std::ldexp(static_cast<double>(random() % 2000001) - 1000000, static_cast<int>(random() % 60) - 30));
    int differ = 0;
    for (const double v : values)
        for (int precision = 1; precision <= 17; ++precision) {
            char buffer[64];
            // to_chars writes no terminating NUL, so the string is built from the start of the
            // buffer and the returned end pointer.
            const std::string theirs(
                buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision).ptr);
            const std::string ours = GeneralNumber(v, precision);
            if (ours != theirs && ++differ <= 5)
                ADD_FAILURE() << std::hexfloat << v << " at " << precision << ": " << ours << " against " << theirs;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(SeventeenDigits(0.1), "0.10000000000000001");
    // Unlike FormatNumber, which writes 1E-5, this notation has a small e and at least two
    // exponent digits.
    EXPECT_EQ(GeneralNumber(1e-5, 6), "1e-05");
}
