#include "numeric/cosine.h"

#include <cmath>
#include <limits>

long double ExtendedCos(double argument)
{
    constexpr double limit = 9007199254740992.0;  // 2^53
    if (!(std::fabs(argument) < limit))
        return std::numeric_limits<long double>::quiet_NaN();
    return cosl(argument);
}
