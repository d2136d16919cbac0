#include "numeric/cosine.h"

#include <limits>

long double ReferenceCos(double argument)
{
    if (!(std::fabs(argument) < cosine_detail::nanLimit))
        return std::numeric_limits<long double>::quiet_NaN();
    return cosl(argument);
}
