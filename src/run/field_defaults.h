#pragma once

#include <string>
#include <string_view>

#include "run/run_inputs.h"

// The texts the window's fields hold at start, written with a decimal comma
// whatever the regional setting.
inline const char* DefaultFieldText(Field field)
{
    switch (field) {
    case Field::ek:
        return "1000";
    case Field::ea1:
        return "1,5";
    case Field::ea2:
    case Field::ea3:
        return "5,0";
    case Field::eh:
        return "0,1";
    case Field::ex0:
    case Field::ey0:
        return "0,01";
    }
    return "";
}

// A default text written with a decimal comma, with the given decimal
// separator in place of its comma.
inline std::string WithSeparator(std::string text, std::string_view separator)
{
    if (const auto comma = text.find(','); comma != std::string::npos)
        text.replace(comma, 1, separator);
    return text;
}

// The field's default text with the given decimal separator.
inline std::string DefaultFieldText(Field field, std::string_view separator)
{
    return WithSeparator(DefaultFieldText(field), separator);
}
