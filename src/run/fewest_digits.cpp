#include "run/fewest_digits.h"

#include "run/number_text.h"

std::string FewestDigits(double value)
{
    for (int digits = 1; digits < 17; ++digits) {
        const std::string text = GeneralNumber(value, digits);
        if (ReadFieldValue(text, ".") == value)
            return text;
    }
    return GeneralNumber(value, 17);
}
