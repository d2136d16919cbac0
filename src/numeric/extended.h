#pragma once
// Extended precision is the x87 80-bit format: every formula of the model and
// the renderer relies on its 64-bit significand and its wide exponent range.

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format with a 64-bit significand");
