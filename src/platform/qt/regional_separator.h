#pragma once

#include <string>

// The first character of the decimal separator of the user's regional
// settings, UTF-8 encoded; "." when it cannot be read.
std::string RegionalDecimalSeparator();
