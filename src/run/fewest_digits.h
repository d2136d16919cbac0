#pragma once
// The shortest text of a value: for captions, axis ranges and messages that
// show an input as the user would type it back.

#include <string>

// A value with the fewest significant digits that the fields read back as
// it, a point for the separator: "0.01", "1.75036", "1e-07".
std::string FewestDigits(double value);
