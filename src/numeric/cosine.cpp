#include "numeric/cosine.h"

#include <limits>

Extended ReferenceCos(double argument)
{
    if (!(std::fabs(argument) < cosine_detail::nanLimit))
        return std::numeric_limits<double>::quiet_NaN();
    return cosl(argument);
}
