#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "failure.h"
#include "run/number_text.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void Invalid(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// glibc's strtold rounds correctly; the "C" locale keeps the point as its
// separator whatever the process locale says.
long double ParseCanonical(const std::string& canonical)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtold_l(canonical.c_str(), nullptr, cLocale);
}

}  // namespace

long double ReadNumber(std::string_view text, std::string_view separator)
{
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == ' ')
        ++pos;

    std::string canonical;
    if (pos < size && (text[pos] == '+' || text[pos] == '-'))
        canonical += text[pos++];

    std::string integerDigits;
    while (pos < size && IsDigit(text[pos]))
        integerDigits += text[pos++];
    std::string fractionDigits;
    bool hasSeparator = false;
    if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
        hasSeparator = true;
        pos += separator.size();
        while (pos < size && IsDigit(text[pos]))
            fractionDigits += text[pos++];
    }
    if (integerDigits.empty() && !hasSeparator)
        Invalid(text);

    // Exponent digits are taken only while the exponent read so far is below
    // 500; a digit after that is left unread and spoils the text.
    int exponent = 0;
    bool negativeExponent = false;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < size && (text[pos] == '+' || text[pos] == '-'))
            negativeExponent = text[pos++] == '-';
        while (pos < size && IsDigit(text[pos]) && exponent < 500)
            exponent = exponent * 10 + (text[pos++] - '0');
    }

    while (pos < size && text[pos] == ' ')
        ++pos;
    if (pos != size)
        Invalid(text);

    if (integerDigits.empty() && fractionDigits.empty())
        canonical += "0";
    else
        canonical += integerDigits + "." + fractionDigits;
    canonical += negativeExponent ? "e-" : "e";
    canonical += std::to_string(exponent);

    const long double value = ParseCanonical(canonical);
    if (std::isinf(value))
        Invalid(text);
    return value;
}
