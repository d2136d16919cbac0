#pragma once

#include <string>

// The first character of the decimal separator of the user's regional
// settings, UTF-8 encoded; "." when it cannot be read.
std::string RegionalDecimalSeparator();

// The separator numbers are read and written with: read at start-up and
// again whenever the system announces a change of the regional settings.
const std::string& CurrentDecimalSeparator();
void RefreshDecimalSeparator();
void SetDecimalSeparator(const std::string& separator);
