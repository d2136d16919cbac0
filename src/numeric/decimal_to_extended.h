#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/extended.h"

// The decimal number digits · 10^exponent (digits: '0' … '9', any count),
// correctly rounded to extended precision: no C library involved, so the
// value is the same on every platform. Beyond the extended range the result
// is an infinity; below it a subnormal or zero.
Extended DecimalToExtended(bool negative, std::string_view digits, std::int64_t exponent);
