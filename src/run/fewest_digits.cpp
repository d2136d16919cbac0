#include "run/fewest_digits.h"

#include "failure.h"
#include "run/number_text.h"

namespace {

// Near the largest doubles a shorter rounding lies beyond them, and reads
// back as no double at all.
bool ReadsBackAs(const std::string& text, double value)
{
    try {
        return ReadFieldValue(text, ".") == value;
    } catch (const EOverflow&) {
        return false;
    }
}

}  // namespace

std::string FewestDigits(double value)
{
    for (int digits = 1; digits < 17; ++digits) {
        const std::string text = GeneralNumber(value, digits);
        if (ReadsBackAs(text, value))
            return text;
    }
    return GeneralNumber(value, 17);
}
