// The software extended type against the x87 itself, operation by operation:
// random, edge, tie, subnormal and overflow cases, with bit-identical results
// demanded, NaNs included. Built only where long double is the x87 format.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>

#include "numeric/soft_extended.h"
#include "numeric/x87_image.h"

namespace {

// Hexadecimal sign, exponent and significand, so that a failed assertion shows the exact operand,
// NaN payload included.
std::string Describe(SoftExtended v)
{
    std::ostringstream out;
    out << std::hex << v.SignAndExponentBits() << ":" << v.SignificandBits();
    return out.str();
}

// Compares bits, not values: == would call two identical NaNs different and +0 and -0 equal.
bool Same(SoftExtended a, SoftExtended b)
{
    return a.SignificandBits() == b.SignificandBits() && a.SignAndExponentBits() == b.SignAndExponentBits();
}

std::uint64_t DoubleBits(double d)
{
    return BitCast<std::uint64_t>(d);
}

// Operands that reach every path: ordinary values, values with few
// significant bits (exact results and ties), the edges of the exponent
// range (overflow, subnormal results), subnormals, zeros, infinities, NaNs.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // Cases that build a zero, an infinity, a NaN or a subnormal return at once and leave last_
    // alone; the others store their result there for case 10. Selector values 12 to 15 fall to the
    // default and keep the ordinary operand prepared above the switch.
    SoftExtended Next()
    {
        const bool negative = random_() & 1;
        // The format stores its leading bit explicitly, so a normal number must have bit 63 set.
        std::uint64_t significand = random_() | 0x8000000000000000;
        // 16383 is the bias, so exponents run from -80 to 80. Two such operands can lie further
        // apart than the 64 bits of a significand, which makes one of them matter for rounding
        // alone.
        int biased = 16383 + Between(-80, 80);
        switch (random_() % 16) {
        case 0:
            return SoftExtended::FromBits(0, static_cast<std::uint16_t>(negative << 15));
        case 1:
            return SoftExtended::FromBits(0x8000000000000000, static_cast<std::uint16_t>((negative << 15) | 0x7FFF));
        case 2:  // NaN: quiet or signalling, any payload
            significand = 0x8000000000000000 | (random_() >> 1);
            // With an empty payload these bits would be an infinity, not a NaN.
            if (significand == 0x8000000000000000)
                significand |= 1;
            return SoftExtended::FromBits(significand, static_cast<std::uint16_t>((negative << 15) | 0x7FFF));
        case 3:  // subnormal
            // The shift by 1 to 63 clears bit 63 and varies the number of leading zeros; together
            // with a zero exponent field that makes a subnormal.
            return SoftExtended::FromBits(random_() >> (1 + random_() % 63),
                                          static_cast<std::uint16_t>(negative << 15));
        case 4:
            // 0x7FFE is the largest finite exponent, so sums and products near it can overflow.
            biased = 0x7FFE - Between(0, 70);
            break;
        case 5:
            biased = 1 + Between(0, 70);
            break;
        case 6:
        case 7:
            // At most 32 random bits below the leading one, moved up by 0 to 31 places. The zeros
            // at the low end make exact results and halfway cases far more frequent than random
            // significands would.
            significand = 0x8000000000000000 | ((random_() & 0xFFFFFFFF) << Between(0, 31));
            break;
        case 8:
            significand = 0x8000000000000000 | (random_() & 0xFF);
            break;
        case 9:
            biased = Between(1, 0x7FFE);
            break;
        case 10:  // the previous operand's neighbourhood: cancellation
            // Keeps the upper 48 bits of the previous significand and scrambles the lower 16, so
            // that a subtraction cancels nearly everything.
            significand = last_.SignificandBits() ^ (random_() & 0xFFFF);
            biased = (last_.SignAndExponentBits() & 0x7FFF) + Between(-1, 1);
            // A random double stored by case 11 may be zero, infinite or NaN, and a step of one
            // may leave the normal range; such exponents restart at the bias.
            if (biased <= 0 || biased >= 0x7FFF)
                biased = 16383;
            significand |= 0x8000000000000000;
            break;
        case 11:  // a double, as the program's operands mostly are
            return last_ = SoftExtended(BitCast<double>(random_()));
        default:
            break;
        }
        last_ = SoftExtended::FromBits(significand, static_cast<std::uint16_t>((negative << 15) | biased));
        return last_;
    }

    // Both ends are included, and low must not exceed high.
    int Between(int low, int high) { return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1)); }

private:
    std::mt19937_64 random_;
    // Gives case 10 a valid neighbour even on the first call.
    SoftExtended last_ = SoftExtended(1.0);
};

std::int64_t OperationCount()
{
    const char* count = std::getenv("KELVORA_SOFT_CHECK_OPERATIONS");
    return count ? std::atoll(count) : 100000000;
}

}  // namespace

TEST(SoftExtended, EveryOperationAgreesWithTheX87)
{
    Operands operands(20261215);
    // A round makes eight checks: four arithmetic operations, three comparisons and one
    // conversion. The default of 100000000 therefore means 12.5 million rounds.
    const std::int64_t rounds = OperationCount() / 8;
    for (std::int64_t i = 0; i < rounds; ++i) {
        const SoftExtended a = operands.Next();
        const SoftExtended b = operands.Next();
        const long double x = LongDoubleFromSoft(a);
        const long double y = LongDoubleFromSoft(b);
        // Evaluated only when an assertion fails, so passing rounds do not pay for the formatting.
        const auto context = [&] { return Describe(a) + " " + Describe(b); };
        ASSERT_TRUE(Same(a + b, SoftFromLongDouble(x + y))) << "+ " << context();
        ASSERT_TRUE(Same(a - b, SoftFromLongDouble(x - y))) << "- " << context();
        ASSERT_TRUE(Same(a * b, SoftFromLongDouble(x * y))) << "* " << context();
        ASSERT_TRUE(Same(a / b, SoftFromLongDouble(x / y))) << "/ " << context();
        ASSERT_EQ(a == b, x == y) << "== " << context();
        ASSERT_EQ(a < b, x < y) << "< " << context();
        ASSERT_EQ(a <= b, x <= y) << "<= " << context();
        ASSERT_EQ(DoubleBits(static_cast<double>(a)), DoubleBits(static_cast<double>(x))) << "double " << context();
    }
}

TEST(SoftExtended, ConversionsAgreeWithTheX87)
{
    std::mt19937_64 random(53);
    Operands operands(7);
    for (int i = 0; i < 2000000; ++i) {
        const double d = BitCast<double>(random());
        ASSERT_TRUE(Same(SoftExtended(d), SoftFromLongDouble(d))) << d;
        // Shifting by 0 to 63 places gives integers of widely varying length, not just huge ones.
        const auto n = static_cast<std::int64_t>(random() >> (random() % 64));
        const std::int64_t signedN = (random() & 1) ? -n : n;
        ASSERT_TRUE(Same(SoftExtended(signedN), SoftFromLongDouble(static_cast<long double>(signedN))));

        // Truncation, on values around the 64-bit range and small ones.
        SoftExtended v = operands.Next();
        if (i % 2)
            v = v / SoftExtended::FromParts(false, 1, operands.Between(0, 16400));
        std::int64_t soft = 0;
        const bool softOk = TryTruncate(v, soft);
        const long double x = LongDoubleFromSoft(v);
        const long double truncated = __builtin_truncl(x);
        // The upper bound is exclusive because 2^63 does not fit while -2^63 does. A NaN fails
        // both comparisons and so counts as not convertible.
        const bool hardwareOk = truncated >= -9223372036854775808.0L && truncated < 9223372036854775808.0L;
        ASSERT_EQ(softOk, hardwareOk) << Describe(v);
        // Outside the range the cast of the long double would be undefined, so values are compared
        // only after both sides agreed that the conversion succeeds.
        if (softOk) {
            ASSERT_EQ(soft, static_cast<std::int64_t>(truncated)) << Describe(v);
        }
    }
}
