#include <charconv>
#include <cmath>
#include <cstdlib>

#include "run/number_text.h"

std::string FormatNumber(double value, std::string_view separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // d.dddddddddddddde±x: fifteen significant digits, correctly rounded.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    const std::string_view written(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e_pos = written.find('e');

    std::string digits;
    for (char c : written.substr(0, e_pos))
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(written.substr(e_pos + 1)).c_str());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            const std::size_t integer_count = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integer_count) {
                text += digits + std::string(integer_count - digits.size(), '0');
            } else {
                text += digits.substr(0, integer_count);
                text += separator;
                text += digits.substr(integer_count);
            }
        } else {
            text += "0";
            text += separator;
            text += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        text += digits[0];
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent);
    }
    return text;
}
