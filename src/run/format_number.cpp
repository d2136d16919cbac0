#include <algorithm>
#include <charconv>
#include <cmath>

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
    if (value == 0) {
        text += '0';
        return;
    }

    // d.dddddddddddddde±x: fifteen significant digits, correctly rounded.
    char buffer[64];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific, 14).ptr;
    const char* const e = std::find(static_cast<const char*>(buffer), end, 'e');
    char digitBuffer[16];
    std::size_t count = 0;
    for (const char* c = buffer; c < e; ++c)
        if (*c >= '0' && *c <= '9')
            digitBuffer[count++] = *c;
    while (count > 1 && digitBuffer[count - 1] == '0')
        --count;
    const std::string_view digits(digitBuffer, count);
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);

    if (value < 0)
        text += '-';
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
            if (count <= integerCount) {
                text += digits;
                text.append(integerCount - count, '0');
            } else {
                text += digits.substr(0, integerCount);
                text += separator;
                text += digits.substr(integerCount);
            }
        } else {
            text += '0';
            text += separator;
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
