#include "continuation/orbit.h"

#include <cmath>
#include <string>

#include "continuation/rounding_level.h"
#include "failure.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"
#include "run/fewest_digits.h"

namespace {

using L = Extended;

L Length(L x, L y)
{
    return SquareRoot(x * x + y * y);
}

std::string PointText(StrobePoint u)
{
    return "(" + FewestDigits(u.x) + ", " + FewestDigits(u.y) + ")";
}

// The image of u under P^q, its failure as the orbit's.
MapImage Image(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    try {
        return ApplyPeriods(inputs, u, period);
    } catch (const RunStopped&) {
        throw;
    } catch (...) {
        throw OrbitFailure{"the map fails from " + PointText(u) + ": " + FailureBoxText(CurrentFailure().Message())};
    }
}

}  // namespace

Extended OrbitScale(StrobePoint u)
{
    return 1 + Length(u.x, u.y);
}

std::vector<StrobePoint> PointsOfOrbit(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    std::vector<StrobePoint> points{u};
    for (std::int32_t j = 1; j < period; ++j)
        points.push_back(ApplyPeriods(inputs, points.back(), 1, j - 1).point);
    return points;
}

std::int32_t LeastPeriod(const std::vector<StrobePoint>& points)
{
    const auto period = static_cast<std::int32_t>(points.size());
    const StrobePoint u = points.front();
    for (std::int32_t d = 1; d < period; ++d) {
        const StrobePoint back = points[static_cast<std::size_t>(d)];
        if (period % d == 0 && Length(L(back.x) - u.x, L(back.y) - u.y) <= L(roundingTolerance) * OrbitScale(u))
            return d;
    }
    return period;
}

Orbit FindOrbit(const MapInputs& inputs, StrobePoint start, std::int32_t period)
{
    Orbit orbit;
    orbit.period = period;
    StrobePoint u = start;
    for (int step = 0;; ++step) {
        const MapImage image = Image(inputs, u, period);
        const L gx = L(image.point.x) - u.x;
        const L gy = L(image.point.y) - u.y;
        const L residual = Length(gx, gy);
        const L scale = OrbitScale(u);
        const auto finish = [&](bool roundingStopped) {
            orbit.newtonSteps = step;
            orbit.residual = RoundToDouble(residual);
            orbit.roundingStopped = roundingStopped;
            // Of a lesser period d: its d points, its multipliers those of P^d.
            orbit.points = PointsOfOrbit(inputs, u, period);
            orbit.period = LeastPeriod(orbit.points);
            orbit.points.resize(static_cast<std::size_t>(orbit.period));
            const MapImage own = orbit.period == period ? image : Image(inputs, u, orbit.period);
            orbit.multipliers = MultipliersOf(own.jacobian, own.determinant);
            orbit.type = TypeOf(orbit.multipliers);
            if (own.quarterTurns % 4 == 0)
                orbit.turns = own.quarterTurns / 4;
            return orbit;
        };
        if (residual <= orbitTolerance * scale)
            return finish(false);
        if (step == mostNewtonSteps)
            throw OrbitFailure{"Newton's method did not converge in " + std::to_string(mostNewtonSteps) +
                               " steps from " + PointText(start)};
        // (DP^q − I)·du = −G.
        const Tangent<2>& j = image.jacobian;
        const L a = L(j[0].dx) - 1, b = j[1].dx, c = j[0].dy, d = L(j[1].dy) - 1;
        const L determinant = a * d - b * c;
        if (determinant == 0)
            throw OrbitFailure{"Newton's method met a multiplier of 1 at " + PointText(u)};
        const L dx = (b * gy - d * gx) / determinant;
        const L dy = (c * gx - a * gy) / determinant;
        const StrobePoint next{RoundToDouble(dx + u.x), RoundToDouble(dy + u.y)};
        if (Length(dx, dy) <= L(roundingStep) * scale) {
            if (residual <= roundingMargin * RoundingLevel(inputs, u, period, image))
                return finish(true);
            throw OrbitFailure{"Newton's method stopped short of an orbit at " + PointText(u)};
        }
        u = next;
    }
}

bool SameOrbit(const Orbit& a, const Orbit& b)
{
    if (a.period != b.period || b.points.empty())
        return false;
    const StrobePoint first = b.points.front();
    const L scale = OrbitScale(first);
    for (const StrobePoint& p : a.points)
        if (Length(L(p.x) - first.x, L(p.y) - first.y) <= L(1e-8) * scale)
            return true;
    return false;
}
