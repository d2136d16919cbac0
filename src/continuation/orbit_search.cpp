#include "continuation/orbit_search.h"

#include <algorithm>
#include <optional>

#include "failure.h"
#include "model/oscillator_params.h"
#include "model/runge_kutta_step.h"
#include "model/step_forcing.h"
#include "numeric/cosine.h"

namespace {

// Backward periods from a start before Newton's method sets out again.
constexpr std::int32_t backwardPeriods = 10;

OscillatorParams ParamsOf(const MapInputs& inputs, double h)
{
    OscillatorParams p;
    p.h = h;
    p.A1 = inputs.A1;
    p.A2 = inputs.A2;
    p.A3 = inputs.A3;
    return p;
}

// Each step of `periods` periods from period `firstPeriod`, handed to
// `visit`, with the step h (−h: backward in time, from time 0 down).
template <typename Visit>
void StepPeriods(const MapInputs& inputs, double h, StrobePoint u, std::int64_t firstPeriod, std::int32_t periods,
                 Visit&& visit)
{
    const OscillatorParams p = ParamsOf(inputs, h);
    const std::int64_t first = firstPeriod * inputs.stepsPerPeriod;
    ForcedSteps<ExtendedCos>(first, first + std::int64_t{periods} * inputs.stepsPerPeriod, p,
                             [&](std::int64_t, const StepForcing& forcing, const StepForcing&) {
                                 const StepResult r = RungeKuttaStep(u.x, u.y, p, forcing);
                                 u = {r.xn, r.yn};
                                 visit(u);
                                 return true;
                             });
}

// Where the flow backward in time takes u in `periods` periods: towards an
// orbit both of whose multipliers lie outside the unit circle (the origin
// of the unforced oscillator, an unstable focus), whose Newton basin may be
// far smaller than a cell of the starts (the origin's, at A1 = 3, A3 = 1.5,
// its multiplier 5.8e4: 1e-5). None where the backward flow, unstable where
// the forward one damps, fails.
std::optional<StrobePoint> Backward(const MapInputs& inputs, StrobePoint u, std::int32_t periods)
{
    try {
        StepPeriods(inputs, -StroboscopicStep(inputs.A3, inputs.stepsPerPeriod), u, 0, periods,
                    [&](StrobePoint v) { u = v; });
        return u;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

bool Inside(const PlaneBox& box, const Orbit& orbit)
{
    return std::all_of(orbit.points.begin(), orbit.points.end(), [&](StrobePoint p) {
        return p.x >= box.x.low && p.x <= box.x.high && p.y >= box.y.low && p.y <= box.y.high;
    });
}

ValueRange Widened(const ValueRange& r)
{
    const double quarter = (r.high > r.low ? r.high - r.low : 1) / 4;
    return {r.low - quarter, r.high + quarter, true};
}

}  // namespace

PlaneBox StartsBox(const MapInputs& inputs, StrobePoint from, std::int64_t firstPeriod, std::int32_t periods)
{
    PlaneBox box;
    box.x.Include(from.x);
    box.y.Include(from.y);
    StepPeriods(inputs, StroboscopicStep(inputs.A3, inputs.stepsPerPeriod), from, firstPeriod, periods,
                [&](StrobePoint u) {
                    box.x.Include(u.x);
                    box.y.Include(u.y);
                });
    return {Widened(box.x), Widened(box.y)};
}

Orbit FromItsLeast(Orbit orbit)
{
    const auto least = std::min_element(orbit.points.begin(), orbit.points.end(), [](StrobePoint a, StrobePoint b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::rotate(orbit.points.begin(), least, orbit.points.end());
    return orbit;
}

std::vector<Orbit> OrbitsFromStarts(const MapInputs& inputs, const PlaneBox& box, std::int32_t period, std::int32_t n)
{
    std::vector<Orbit> orbits;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t k = 0; k < n; ++k) {
            const StrobePoint start{box.x.low + (box.x.high - box.x.low) * (i + 0.5) / n,
                                    box.y.low + (box.y.high - box.y.low) * (k + 0.5) / n};
            for (const std::optional<StrobePoint> from : {std::optional(start), Backward(inputs, start, backwardPeriods)}) {
                if (!from)
                    continue;
                try {
                    const Orbit orbit = FromItsLeast(FindOrbit(inputs, *from, period));
                    // An orbit of a period dividing q is no orbit of period q.
                    if (orbit.period == period && Inside(box, orbit) &&
                        std::none_of(orbits.begin(), orbits.end(), [&](const Orbit& o) { return SameOrbit(o, orbit); }))
                        orbits.push_back(orbit);
                } catch (const OrbitFailure&) {
                }
            }
        }
    std::sort(orbits.begin(), orbits.end(), [](const Orbit& a, const Orbit& b) {
        const StrobePoint p = a.points.front(), q = b.points.front();
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    return orbits;
}
