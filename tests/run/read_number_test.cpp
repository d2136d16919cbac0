/*
 * Tests ReadNumber, which turns a text with a given decimal separator into an Extended or throws
 * EConvertError. Two tables fix which texts are accepted and which are refused, and with what
 * message. The rounding tests then build decimal texts, at random or right beside halfway points,
 * and compare the result bit by bit with Oracle, which has MPFR round the same number once to 64
 * bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <mpfr.h>

#include "failure.h"
#include "run/number_text.h"
#include "support/mpfr_extended.h"

namespace {

struct Accepted {
    const char* text;
    const char* separator;
    Extended value;
};

struct Rejected {
    const char* text;
    const char* separator;
};

// The correctly rounded extended value of a decimal text in C syntax.
Extended Oracle(const std::string& text)
{
    mpfr_t v;
    // 64 bits is the significand of an extended value. MPFR's own exponent range is far wider, so
    // this matches extended rounding only for values that are neither subnormal nor overflowing,
    // as in the tests below.
    mpfr_init2(v, 64);
    mpfr_set_str(v, text.c_str(), 10, MPFR_RNDN);
    const Extended result = GetExtended(v);
    mpfr_clear(v);
    return result;
}

}  // namespace

TEST(ReadNumber, AcceptsTheGrammar)
{
    // Spaces around the number are allowed, a lone separator reads as 0, and an exponent mark
    // without digits counts as exponent 0. The range applies to the value and not just to the
    // written exponent: 0,0001E4935 is 1e4931 and fits, while 0,0001E-4949 is too small and
    // becomes 0.
    const Accepted cases[] = {
        {"1000", ",", 1000},
        {"  1000  ", ",", 1000},
        {"1e3", ",", 1000},
        {"1000,9", ",", 1000.9_x},
        {"1,5", ",", 1.5},
        {"1.5", ".", 1.5},
        {"+2", ",", 2},
        {"-,5", ",", -0.5},
        {"5,", ",", 5},
        {",", ",", 0},
        {"1E", ",", 1},
        {"1e-", ",", 1},
        {"1E+2", ",", 100},
        {"25e-1", ",", 2.5},
        {"1E0500", ",", 1e500_x},
        {"0,0001E4935", ",", 1e4931_x},
        {"0,0001E-4949", ",", 0},
        {"1E-0499", ",", 1e-499_x},
        {"1\xd9\xab" "25", "\xd9\xab", 1.25},  // a separator of two bytes
    };
    for (const Accepted& c : cases)
        EXPECT_EQ(ReadNumber(c.text, c.separator), c.value) << "'" << c.text << "'";
    // -0 == 0 holds, so the comparison above could not tell a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(static_cast<double>(ReadNumber("-0", ","))));
}

TEST(ReadNumber, RejectsAnythingElseNamingTheWholeText)
{
    // Among these are a tab where a space would pass, the wrong separator, a sign or exponent
    // without a number, and exponents out of range at both ends.
    const Rejected cases[] = {
        {"", ","},        {" ", ","},          {"+", ","},        {"-", ","},
        {"E5", ","},      {"1 000", ","},      {"0.5", ","},      {"0,5", "."},
        {"\t1", ","},     {"1\t", ","},        {"abc", ","},      {"1E5000", ","},
        {"1E4999", ","},  {"1,2,3", ","},      {"1e+-2", ","},    {"--1", ","},
        {"0x10", ","},    {"1 e5", ","},       {"inf", ","},      {"nan", ","},
        {"1E0500 0", ","},   {"1E-5000", ","}, {"\xd0\xb0", ","},
    };
    for (const Rejected& c : cases) {
        try {
            ReadNumber(c.text, c.separator);
            // Reached only when ReadNumber returns without throwing.
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const EConvertError& failure) {
            EXPECT_EQ(failure.Message(),
                      std::string("'") + c.text + "' is not a valid floating point value");
        }
    }
}

TEST(ReadNumber, TheMessageKeepsATextWithNulCharacters)
{
    // The octal escape takes three digits, so this is '1', NUL, '2'. The explicit length 3 is
    // needed, as the constructor would otherwise stop at the NUL.
    const std::string text("1\0002", 3);
    try {
        ReadNumber(text, ",");
        FAIL();
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'" + text + "' is not a valid floating point value");
        // Two quotes and the 36 characters after them make 38, so the whole message has 41; one
        // cut at the NUL would be shorter.
        EXPECT_EQ(failure.Message().size(), text.size() + 38);
    }
}

TEST(ReadNumber, RoundsToExtendedFirstAndToDoubleSecond)
{
    // 1 + 2^-53 + a little: one rounding gives 1 + 2^-52, but the extended
    // value is exactly the halfway point 1 + 2^-53, which then ties to 1.
    const Extended extended = ReadNumber("1,00000000000000011102230246251566", ",");
    EXPECT_EQ(extended, 1 + MakeExtended(1, -53));
    EXPECT_EQ(static_cast<double>(extended), 1.0);
}

TEST(ReadNumber, CorrectlyRoundedAgainstMpfrOnRandomTexts)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> digitCount(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> decimalExponent(-27, 27);
    for (int trial = 0; trial < 200000; ++trial) {
        const int count = digitCount(random);
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + digit(random));
        const int fractionCount = std::uniform_int_distribution<int>(0, count)(random);
        const int exponent = decimalExponent(random);
        // Moving the separator left by fractionCount digits is made good in the exponent. Digits
        // 12345 with fractionCount 2 and exponent 3 give 123,45E5, and the reference is 12345e3:
        // both are 12345000.
        const int written = exponent + fractionCount;
        const bool negative = random() & 1;

        std::string text = negative ? "-" : "";
        text += digits.substr(0, count - fractionCount) + "," + digits.substr(count - fractionCount);
        text += 'E';
        text += std::to_string(written);
        const std::string reference =
            (negative ? "-" : "") + digits + "e" + std::to_string(exponent);

        const Extended read = ReadNumber(text, ",");
        // Compares bits rather than values, so a negative text of nothing but zeros must also keep
        // its sign.
        ASSERT_TRUE(SameBits(read, Oracle(reference))) << text;
    }
}

TEST(ReadNumber, CorrectlyRoundedOnHalfwayCases)
{
    // d·10^q with d·5^q an odd 65-bit integer lies exactly halfway between two
    // extended values; its neighbours d ± 1 lie just beside the halfway point.
    std::mt19937_64 random(7);
    int checked = 0;
    for (int q = 1; q <= 8; ++q) {
        unsigned __int128 five = 1;
        for (int i = 0; i < q; ++i)
            five *= 5;
        // low and high bound d so that d * five lies between 2^64 and 2^65, which takes 65 bits.
        // For q = 1 the smallest odd d is 3689348814741910325, and five times that is 2^64 + 9,
        // halfway between 2^64 + 8 and 2^64 + 10. The remaining factor 2^q only shifts the
        // exponent.
        const unsigned __int128 low = (static_cast<unsigned __int128>(1) << 64) / five + 1;
        const unsigned __int128 high = (static_cast<unsigned __int128>(1) << 65) / five;
        for (int trial = 0; trial < 2000; ++trial) {
            unsigned __int128 d = low + random() % static_cast<std::uint64_t>(high - low);
            // An even d would make the product even, and it would then fit in 64 bits with no tie
            // to break. Setting the bit can push d past the upper bound, hence the check that
            // follows.
            d |= 1;
            if (d * five >= (static_cast<unsigned __int128>(1) << 65))
                continue;
            for (int delta = -1; delta <= 1; ++delta) {
                const std::uint64_t value = static_cast<std::uint64_t>(d) + delta;
                const std::string digits = std::to_string(value);
                if (digits.size() > 19)
                    continue;
                const std::string text = digits + "E" + std::to_string(q);
                ASSERT_TRUE(SameBits(ReadNumber(text, ","), Oracle(digits + "e" + std::to_string(q))))
                    << text;
                ++checked;
            }
        }
    }
    // At most 8 * 2000 * 3 = 48000 texts are possible; the lower limit makes sure that the skips
    // above have not emptied the test.
    EXPECT_GT(checked, 30000);
}
