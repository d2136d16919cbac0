// libFuzzer target for reading and writing numbers. The first byte picks the
// decimal separator, the rest is a field's text. Checked for every input:
// - the text either reads or raises the conversion failure naming the text;
// - a text that reads gives the value a reference parse of the same grammar
//   gives (MPFR, correctly rounded to extended precision);
// - for a finite double made of the first eight bytes of the text, writing
//   it and reading it back gives an extended value with the same 15 digits
//   (the value read is not rounded to double: the 15 digits of the largest
//   doubles lie beyond the double range).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <mpfr.h>

#include "failure.h"
#include "run/number_text.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The grammar, written out once more: blanks, sign, mantissa with the
// separator, exponent whose digits stop being taken at 500, blanks. Gives
// the value, or nothing for an invalid text.
std::optional<long double> ReferenceRead(const std::string& text, const std::string& separator)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    std::string whole, fraction;
    while (i < text.size() && IsDigit(text[i]))
        whole += text[i++];
    const bool separated = text.compare(i, separator.size(), separator) == 0;
    if (separated) {
        i += separator.size();
        while (i < text.size() && IsDigit(text[i]))
            fraction += text[i++];
    }
    if (whole.empty() && !separated)
        return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        while (i < text.size() && IsDigit(text[i])) {
            if (exponent >= 500)
                return std::nullopt;
            exponent = exponent * 10 + (text[i++] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return std::nullopt;

    number += (whole.empty() ? "0" : whole) + "." + fraction + "e" + std::to_string(exponent);
    // The extended format exactly: 64 bits, its exponent range, subnormals.
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t value;
    mpfr_init2(value, 64);
    const int rounding = mpfr_strtofr(value, number.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(value, rounding, MPFR_RNDN);
    const long double result = mpfr_get_ld(value, MPFR_RNDN);
    mpfr_clear(value);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    if (std::isinf(result))
        return std::nullopt;  // beyond the extended range
    return result;
}

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: '%s'\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const std::string separators[] = {",", ".", "\xd9\xab"};
    const std::string& separator = separators[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<long double> expected = ReferenceRead(text, separator);
    try {
        const long double read = ReadNumber(text, separator);
        if (!expected)
            Fail("read a text the grammar rejects", text);
        if (std::memcmp(&read, &*expected, 10) != 0)
            Fail("value differs from the reference", text);
    } catch (const EConvertError& failure) {
        if (expected)
            Fail("rejected a text the grammar accepts", text);
        if (failure.Message() != "'" + text + "' is not a valid floating point value")
            Fail("message does not name the text", text);
    }

    if (text.size() >= 8) {
        double value;
        std::memcpy(&value, text.data(), sizeof value);
        if (std::isfinite(value)) {
            const std::string written = FormatNumber(value, separator);
            try {
                const long double back = ReadNumber(written, separator);
                char original[64], reread[64];
                std::snprintf(original, sizeof original, "%.14e", value);
                std::snprintf(reread, sizeof reread, "%.14Le", back);
                // Zero is written "0" whatever its sign.
                if (value == 0 ? back != 0 : std::strcmp(original, reread) != 0)
                    Fail("written value does not read back to its digits", written);
            } catch (const EConvertError&) {
                Fail("written value does not read", written);
            }
        }
    }
    return 0;
}
