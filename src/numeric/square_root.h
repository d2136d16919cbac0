#pragma once
// The square root of a non-negative finite extended value, with the four
// operations only (from the correctly rounded root of the value rounded to
// double, two Newton steps in extended precision), so that its digits are
// the same on every machine and with both extended types. A negative value,
// an infinity or a NaN is the invalid operation failure.

#include <cmath>

#include "failure.h"
#include "numeric/checked.h"
#include "numeric/extended.h"

inline Extended SquareRoot(Extended value)
{
    if (!(value >= 0) || value - value != Extended(0))
        throw EInvalidOp();
    if (value == 0)
        return value;
    // Within the double range the start has 53 good bits and each step
    // doubles them; far outside it the value is brought in by 2^±128 pairs.
    const Extended far = MakeExtended(1, 256);
    Extended scale = 1;
    while (value > far) {
        value = value / far;
        scale = scale * MakeExtended(1, 128);
    }
    while (value < 1 / far) {
        value = value * far;
        scale = scale / MakeExtended(1, 128);
    }
    Extended root = std::sqrt(RoundToDouble(value));
    root = (root + value / root) * 0.5;
    root = (root + value / root) * 0.5;
    return root * scale;
}
