/*
 * Turns doubles into text in two styles that share one scheme: special values are settled first,
 * then the magnitude's rounded digits arrive as an integer with a decimal exponent, trailing zeros
 * are dropped, and the exponent picks the notation. AppendNumber does the work for FormatNumber,
 * with the caller's separator. GeneralNumber does it for SeventeenDigits, with a point, and keeps
 * the sign of zero and NaN.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numeric/decimal_digits.h"
#include "run/number_text.h"

void AppendNumber(std::string& text, double value, std::string_view separator)
{
    if (std::isnan(value)) {
        text += "NAN";
        return;
    }
    if (std::isinf(value)) {
        text += value < 0 ? "-INF" : "INF";
        return;
    }
    // Negative zero compares equal to 0 too, so it is written without a sign.
    if (value == 0) {
        text += '0';
        return;
    }

    // d.dddddddddddddde±x: fifteen significant digits, correctly rounded.
    const DecimalDigits rounded = FifteenDigits(std::fabs(value));
    char digitBuffer[15];
    std::uint64_t rest = rounded.digits;
    // Filled from the right, since the remainder by ten yields the lowest digit first.
    for (int i = 14; i >= 0; --i, rest /= 10)
        digitBuffer[i] = static_cast<char>('0' + rest % 10);
    std::size_t count = 15;
    while (count > 1 && digitBuffer[count - 1] == '0')
        --count;
    const std::string_view digits(digitBuffer, count);
    const int exponent = rounded.exponent;

    if (value < 0)
        text += '-';
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            // The exponent belongs to the first digit: 1234.5 has digits 12345 and exponent 3,
            // hence four places before the separator.
            const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
            if (count <= integerCount) {
                text += digits;
                // 1500 is left with digits 15 and exponent 3, so two of the dropped zeros are put
                // back.
                text.append(integerCount - count, '0');
            } else {
                text += digits.substr(0, integerCount);
                text += separator;
                text += digits.substr(integerCount);
            }
        } else {
            text += '0';
            text += separator;
            // 0.00123 has exponent -3: two zeros go between the separator and 123.
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        // Room enough: a double's decimal exponent needs at most a sign and three digits.
        char exponentText[8];
        text.append(exponentText, std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr);
    }
}

std::string FormatNumber(double value, std::string_view separator)
{
    std::string text;
    AppendNumber(text, value, separator);
    return text;
}

std::string GeneralNumber(double value, int precision)
{
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return std::string(sign) + "nan";
    if (std::isinf(value))
        return std::string(sign) + "inf";
    if (value == 0)
        return std::string(sign) + "0";
    const DecimalDigits rounded = SignificantDigits(std::fabs(value), precision);
    std::string digits(static_cast<std::size_t>(precision), '0');
    std::uint64_t rest = rounded.digits;
    for (int i = precision - 1; i >= 0; --i, rest /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = rounded.exponent;
    std::string text = sign;
    // The exponent is the one after rounding: 999.9 at precision 3 becomes 1.00 with exponent 3
    // and is written 1e+03.
    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        const std::string power = std::to_string(std::abs(exponent));
        // The power gets at least two digits, as in C: 5 becomes 05, while 100 stays.
        text += (power.size() < 2 ? "0" : "") + power;
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole)
            text += digits + std::string(whole - digits.size(), '0');
        else
            text += digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    return text;
}

std::string SeventeenDigits(double value)
{
    return GeneralNumber(value, 17);
}
