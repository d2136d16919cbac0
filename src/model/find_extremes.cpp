/*
 * Starts the four extremes at point 0 and widens them over points 1 to k − 1; point 0 is read
 * whatever k is, so both series need at least one point.
 */
#include "model/extreme_values.h"

#include "numeric/checked.h"

ExtremeValues FindExtremes(const SamplePoint* XT, const SamplePoint* XY, std::int32_t k)
{
    ExtremeValues e;
    e.minX = e.maxX = XT[0].X;
    e.minY = e.maxY = XY[0].Y;
    for (std::int32_t n = 1; n < k; ++n) {
        if (CheckedLess(XT[n].X, e.minX))
            e.minX = XT[n].X;
        if (CheckedGreater(XT[n].X, e.maxX))
            e.maxX = XT[n].X;
        if (CheckedLess(XY[n].Y, e.minY))
            e.minY = XY[n].Y;
        if (CheckedGreater(XY[n].Y, e.maxY))
            e.maxY = XY[n].Y;
    }
    return e;
}
