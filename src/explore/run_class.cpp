#include "explore/run_class.h"

#include <algorithm>
#include <cmath>

namespace {

// The tolerance, relative to the size of the orbit: its largest coordinate,
// but at least 1, so that a small orbit is held to 10^-6 absolutely. A
// locked orbit's points repeat up to what is left of the transient, which
// decays geometrically (after 100 periods, far below 10^-6 but near a
// bifurcation, where the decay is slow) and to rounding (some 10^-15); a
// quasi-periodic orbit's points are spread over a closed curve, and a point
// and the one p periods before it lie apart by some fraction of that curve,
// far above 10^-6 for the hundred points recorded; a chaotic orbit's wander
// over its attractor.
constexpr double relativeTolerance = 1e-6;

}  // namespace

RunClass Classify(const StroboscopicRun& run)
{
    if (run.failure)
        return {RunClass::Kind::failed, 0};
    const std::vector<StrobePoint>& points = run.points;
    double size = 1;
    for (const StrobePoint& point : points)
        size = std::max({size, std::fabs(point.x), std::fabs(point.y)});
    const double tolerance = relativeTolerance * size;
    const auto count = static_cast<int>(points.size());
    for (int p = 1; p <= longestPeriod && p < count; ++p) {
        bool repeats = true;
        for (int j = p; j < count && repeats; ++j)
            repeats = std::fabs(points[j].x - points[j - p].x) <= tolerance &&
                      std::fabs(points[j].y - points[j - p].y) <= tolerance;
        if (repeats)
            return {RunClass::Kind::periodic, p};
    }
    return {RunClass::Kind::notPeriodic, 0};
}
