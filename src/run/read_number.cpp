/*
 * Parses a typed number in one pass from left to right, with a single position that must reach the
 * end of the text for it to be accepted. Integer and fraction digits are joined into one string
 * and the exponent is lowered to match, so the conversion sees the whole number at once.
 */
#include "failure.h"
#include "numeric/decimal_to_extended.h"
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

}  // namespace

Extended ReadNumber(std::string_view text, std::string_view separator)
{
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == ' ')
        ++pos;

    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    std::string integerDigits;
    while (pos < size && IsDigit(text[pos]))
        integerDigits += text[pos++];
    std::string fractionDigits;
    bool hasSeparator = false;
    // An empty separator would match anywhere, so it is ruled out first.
    if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
        hasSeparator = true;
        pos += separator.size();
        while (pos < size && IsDigit(text[pos]))
            fractionDigits += text[pos++];
    }
    // A separator is enough to pass, with or without digits around it; an empty field stops here.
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
        // The largest exponent this can build is 4999, from 499 and one more digit.
        while (pos < size && IsDigit(text[pos]) && exponent < 500)
            exponent = exponent * 10 + (text[pos++] - '0');
    }

    while (pos < size && text[pos] == ' ')
        ++pos;
    if (pos != size)
        Invalid(text);

    // "1,25E3" becomes digits 125 with exponent 3 - 2 = 1.
    const std::int64_t decimalExponent = (negativeExponent ? -exponent : exponent) -
                                         static_cast<std::int64_t>(fractionDigits.size());
    const Extended value = DecimalToExtended(negative, integerDigits + fractionDigits, decimalExponent);
    if (IsInf(value))
        Invalid(text);
    return value;
}
