#pragma once
// Reading and writing numbers as the user sees them. The decimal separator is
// handed in (one character, UTF-8 encoded); nothing here depends on the C
// library's locale.

#include <string>
#include <string_view>

#include "numeric/checked.h"
#include "numeric/extended.h"

// Reads blanks, an optional sign, a mantissa with the given separator, an
// optional exponent and blanks. The value is rounded to extended precision.
// An invalid text raises EConvertError naming the whole text as typed.
Extended ReadNumber(std::string_view text, std::string_view separator);

// A field's value as Compute takes it: read, then rounded to double once.
inline double ReadFieldValue(std::string_view text, std::string_view separator)
{
    return RoundToDouble(ReadNumber(text, separator));
}

// Writes a double with at most 15 significant digits: fixed notation from
// 0.0001 up to below 10^15, scientific otherwise; "NAN", "INF", "-INF".
std::string FormatNumber(double value, std::string_view separator);

// The same text, appended to `text`.
void AppendNumber(std::string& text, double value, std::string_view separator);

// A double as C's "%.*g" writes it in the C locale: `precision` (1 … 17)
// significant digits, correctly rounded, trailing zeros dropped, scientific
// notation below 10^-4 and from 10^precision; a point as decimal separator
// whatever the user's. Our own digits, so the same bytes on every platform.
std::string GeneralNumber(double value, int precision);

// 17 significant digits, enough to give back every double exactly: for files
// other programs read.
std::string SeventeenDigits(double value);
