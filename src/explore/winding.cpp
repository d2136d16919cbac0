#include "explore/winding.h"

#include <cmath>

#include "numeric/checked.h"

namespace {

// The pseudo-angle of (x, y), counter-clockwise from the positive x axis,
// in quarter turns within [−1, 3): monotone in the angle, equal to it at
// every eighth of a turn, and two more for the opposite point.
Extended PseudoAngle(Extended x, Extended y)
{
    const Extended ax = x < 0 ? -x : x;
    const Extended ay = y < 0 ? -y : y;
    if (!(ax + ay > 0))
        return 0;
    const Extended slope = y / (ax + ay);
    return x >= 0 ? slope : 2 - slope;
}

}  // namespace

std::optional<double> WindingOf(const StroboscopicRun& run, const RunClass& runClass)
{
    const std::vector<StrobePoint>& points = run.points;
    if (runClass.kind != RunClass::Kind::notPeriodic || points.size() < 2)
        return std::nullopt;
    Extended sumX = 0, sumY = 0;
    for (const StrobePoint& p : points) {
        sumX = sumX + p.x;
        sumY = sumY + p.y;
    }
    const auto count = static_cast<std::int64_t>(points.size());
    const Extended cx = sumX / Extended(count), cy = sumY / Extended(count);
    Extended turned = 0;  // quarter turns, counter-clockwise
    Extended before = PseudoAngle(points[0].x - cx, points[0].y - cy);
    for (std::size_t j = 1; j < points.size(); ++j) {
        const Extended now = PseudoAngle(points[j].x - cx, points[j].y - cy);
        Extended step = now - before;
        if (step > 2)
            step = step - 4;
        else if (!(step > -2))
            step = step + 4;
        turned = turned + step;
        before = now;
    }
    return RoundToDouble(turned / (Extended(4) * Extended(count - 1)));
}
