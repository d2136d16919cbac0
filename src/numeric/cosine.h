#pragma once

#include "numeric/extended.h"

// The cosine of a double in extended precision, at least as accurate as a
// correctly rounded double cosine. Arguments of magnitude 2^53 or more, the
// infinities and NaN give a quiet NaN and raise nothing.
long double ExtendedCos(double argument);
