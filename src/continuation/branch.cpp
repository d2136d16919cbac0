#include "continuation/branch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "continuation/orbit.h"
#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"
#include "failure.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"

double& InputOf(MapInputs& inputs, Field along)
{
    return along == Field::ea1 ? inputs.A1 : along == Field::ea2 ? inputs.A2 : inputs.A3;
}

const char* KindName(BifurcationKind kind)
{
    switch (kind) {
    case BifurcationKind::fold:
        return "fold";
    case BifurcationKind::doubling:
        return "doubling";
    case BifurcationKind::torus:
        break;
    }
    return "torus";
}

Extended TestFunction(BifurcationKind kind, Extended trace, Extended determinant)
{
    switch (kind) {
    case BifurcationKind::fold:
        return determinant - trace + 1;
    case BifurcationKind::doubling:
        return determinant + trace + 1;
    case BifurcationKind::torus:
        break;
    }
    return determinant - 1;
}

// A small difference: near an orbit with a large multiplier the map bends
// sharply with the input, and a wider one leaves Newton's method converging
// slowly (measured: 1e-7 gave a factor of a hundred a step at a multiplier
// of 10^4, 1e-9 two digits more a step).
std::array<Extended, 2> ImageByInput(const MapInputs& map, Field input, StrobePoint u, std::int32_t period)
{
    using L = Extended;
    const double value = InputOf(map, input);
    const double step = 1e-9 * (1 + std::fabs(value));
    MapInputs moved = map;
    InputOf(moved, input) = value + step;
    const StrobePoint up = ApplyPeriods(moved, u, period).point;
    InputOf(moved, input) = value - step;
    const StrobePoint down = ApplyPeriods(moved, u, period).point;
    const L width = L(value + step) - (value - step);
    return {(L(up.x) - down.x) / width, (L(up.y) - down.y) / width};
}

namespace {

using L = Extended;
// A test function this near zero at a branch's first point: the branch
// starts on that bifurcation (measured: a doubled branch 2e-6 off its
// doubling has a multiplier of P^(2q) of 1 + 4e-8, the next point 1 - 1e-6).
constexpr double startsOnIt = 1e-6;
// The first step along the arclength: this share of the range.
constexpr int stepsInRange = 50;
using State = BranchState;
using Direction = Vector<3>;

MapInputs With(const BranchInputs& b, double value)
{
    MapInputs map = b.map;
    InputOf(map, b.along) = value;
    return map;
}


// The orbit's equations P^q(u) − u = 0 at a state, and the map's image
// there (for its multipliers).
struct Evaluated {
    Equations<3> equations;
    MapImage image;
};

Evaluated Evaluate(const BranchInputs& b, const State& s)
{
    const MapImage image = ApplyPeriods(With(b, s[2]), {s[0], s[1]}, b.period);
    const L fx = L(image.point.x) - s[0], fy = L(image.point.y) - s[1];
    const std::array<L, 2> byInput = ImageByInput(With(b, s[2]), b.along, {s[0], s[1]}, b.period);
    const Tangent<2>& j = image.jacobian;
    const L residual = SquareRoot(fx * fx + fy * fy);
    Equations<3> e{{fx, fy},
                   {{{L(j[0].dx) - 1, L(j[1].dx), byInput[0]}, {L(j[0].dy), L(j[1].dy) - 1, byInput[1]}}},
                   residual <= orbitTolerance * OrbitScale({s[0], s[1]}),
                   residual <= roundingTolerance * OrbitScale({s[0], s[1]})};
    return {e, image};
}

struct Corrected {
    State state;
    Equations<3> equations;
    MapImage image;
    int steps;
};

// None where the corrector does not converge; `failure`, where given, says
// why the map failed on the way, where it did.
std::optional<Corrected> Correct(const BranchInputs& b, const State& predicted, const Direction& normal,
                                 std::string* failure = nullptr)
{
    MapImage last{};
    const auto reached = CorrectOnPlane<3>(
        predicted, normal,
        [&](const State& s) {
            Evaluated e = Evaluate(b, s);
            last = e.image;
            return e.equations;
        },
        roundingStep, failure);
    if (!reached)
        return std::nullopt;
    return Corrected{reached->state, reached->equations, last, reached->steps};
}

// The orbit's q points at a state.
std::vector<StrobePoint> OrbitAt(const BranchInputs& b, const State& s)
{
    return PointsOfOrbit(With(b, s[2]), {s[0], s[1]}, b.period);
}

BranchPoint PointOf(const Corrected& c, const std::vector<StrobePoint>& points)
{
    const Tangent<2>& j = c.image.jacobian;
    BranchPoint p{c.state[2], {c.state[0], c.state[1]}, MultipliersOf(j, c.image.determinant),
                  L(j[0].dx) + j[1].dy, c.image.determinant, false, {}};
    const OrbitType type = TypeOf(p.multipliers);
    p.stable = type == OrbitType::stableNode || type == OrbitType::stableFocus;
    for (const StrobePoint& u : points)
        p.xs.push_back(u.x);
    return p;
}

bool Complex(const BranchPoint& p)
{
    return p.trace * p.trace < 4 * p.determinant;
}

L Test(BifurcationKind kind, const BranchPoint& p)
{
    return TestFunction(kind, p.trace, p.determinant);
}

std::string ValueText(Field along, double value)
{
    return std::string(VariedName(along)) + " = " + FewestDigits(value);
}

// The state `arc` along `t` from `s`.
State Along(const State& s, const Direction& t, L arc)
{
    return {RoundToDouble(t[0] * arc + s[0]), RoundToDouble(t[1] * arc + s[1]), RoundToDouble(t[2] * arc + s[2])};
}

}  // namespace

bool StepsResolve(double from, double to)
{
    return RoundToDouble(L(from) + (L(to) - from) / stepsInRange) != from;
}

BranchInputs BranchOf(const MapInputs& map, Field along, double to, std::int32_t period, StrobePoint start)
{
    BranchInputs inputs;
    inputs.map = map;
    inputs.along = along;
    inputs.to = to;
    inputs.period = period;
    inputs.start = start;
    return inputs;
}

std::optional<BranchState> CorrectOnBranch(const BranchInputs& inputs, const BranchState& predicted,
                                           const Vector<3>& normal)
{
    const std::optional<Corrected> c = Correct(inputs, predicted, normal);
    return c ? std::optional(c->state) : std::nullopt;
}

Branch FollowBranch(const BranchInputs& inputs)
{
    BranchInputs b = inputs;
    const double from = InputOf(b.map, b.along);
    const Orbit first = FindOrbit(b.map, inputs.start, inputs.period);
    b.period = first.period;
    Branch branch;
    branch.period = b.period;
    const double sign = b.to >= from ? 1 : -1;
    const double span = std::fabs(b.to - from);
    std::optional<Corrected> here = Correct(b, {first.points[0].x, first.points[0].y, from}, {0, 0, 1});
    if (!here)
        throw OrbitFailure{"the orbit at " + ValueText(b.along, from) + " cannot be corrected"};
    std::optional<Direction> t = DirectionAt<3>(here->equations, b.setOut.value_or(Direction{0, 0, L(sign)}));
    if (!t)
        throw OrbitFailure{"the branch has no direction at " + ValueText(b.along, from)};
    branch.points.push_back(PointOf(*here, OrbitAt(b, here->state)));
    if (!StepsResolve(from, b.to))
        return branch;
    const L initial = (*t)[2];  // the way the input went at the start
    const double longest = span / 40;
    double step = span / stepsInRange;
    // The step along the arclength that moves the input by at most its bound.
    const auto bounded = [&](double arc, const Direction& d) {
        const double across = std::fabs(RoundToDouble(d[2]));
        return b.longestInputStep > 0 && across * arc > b.longestInputStep ? b.longestInputStep / across : arc;
    };
    step = bounded(step, *t);
    const double shortest = 1e-9 * (1 + std::fabs(from));
    constexpr std::size_t mostPoints = 20000;
    // Through folds the branch may turn back, but not beyond its range by
    // more than the range again.
    const double lowest = std::min(from, b.to) - span, highest = std::max(from, b.to) + span;
    for (bool last = false; !last;) {
        if (b.map.stop.StopRequested()) {
            branch.stopped = "stopped on request at " + ValueText(b.along, here->state[2]);
            break;
        }
        if (branch.points.size() >= mostPoints) {
            branch.stopped = "more than " + std::to_string(mostPoints) + " points";
            break;
        }
        if (here->state[2] < lowest || here->state[2] > highest) {
            branch.stopped = "the branch leaves the range from " + FewestDigits(lowest) + " to " + FewestDigits(highest) +
                             " at " + ValueText(b.along, here->state[2]);
            break;
        }
        const State& s = here->state;
        State predicted = Along(s, *t, step);
        Direction normal = *t;
        // Past the end: the last point at the end itself.
        if ((predicted[2] - b.to) * sign >= 0 && (*t)[2] * sign > 0) {
            predicted = Along(s, *t, (L(b.to) - s[2]) / (*t)[2]);
            predicted[2] = b.to;
            normal = {0, 0, 1};
            last = true;
        }
        std::string failure;
        const std::optional<Corrected> next = Correct(b, predicted, normal, &failure);
        // Where a step no longer moves the input or the orbit, the branch
        // would stand still, point after point.
        if (next && next->state == s) {
            branch.stopped = "the branch's steps no longer move it at " + ValueText(b.along, s[2]);
            break;
        }
        if (!next || next->steps > 6) {
            last = false;
            step /= 2;
            if (step < shortest) {
                branch.stopped = "the branch cannot be followed past " + ValueText(b.along, s[2]) +
                                 (failure.empty() ? "" : ": " + failure);
                break;
            }
            continue;
        }
        const std::optional<Direction> nextDirection = DirectionAt<3>(next->equations, *t);
        if (!nextDirection) {
            branch.stopped = "the branch has no direction at " + ValueText(b.along, next->state[2]);
            break;
        }
        // A branch of P^q that meets an orbit of P^d, d dividing q (as a
        // doubled branch meets the orbit it was born of), may go on along it.
        const std::vector<StrobePoint> points = OrbitAt(b, next->state);
        if (const std::int32_t d = LeastPeriod(points); d < b.period) {
            branch.stopped = "the branch meets the orbit of period " + std::to_string(d) + " at " +
                             ValueText(b.along, next->state[2]);
            break;
        }
        const BranchPoint before = branch.points.back();
        const BranchPoint after = PointOf(*next, points);
        // Each test function that changed sign: its zero, by the secant
        // rule (Illinois) along the arclength from the point before.
        const L arc = Length<3>({L(next->state[0]) - s[0], L(next->state[1]) - s[1], L(next->state[2]) - s[2]});
        for (const BifurcationKind kind : {BifurcationKind::fold, BifurcationKind::doubling, BifurcationKind::torus}) {
            if (kind == BifurcationKind::torus && !(Complex(before) && Complex(after)))
                continue;
            L lowArc = 0, highArc = arc;
            L lowTest = Test(kind, before), highTest = Test(kind, after);
            if ((lowTest < 0) == (highTest < 0) || lowTest == 0)
                continue;
            // A branch that starts on a bifurcation (a doubled branch on
            // its doubling, where a multiplier of P^(2q) is 1 but for
            // rounding) does not find it again.
            if (branch.points.size() == 1 && Magnitude(lowTest) < L(startsOnIt))
                continue;
            BranchPoint found = after;
            int side = 0;
            for (int i = 0; i < 80 && highArc - lowArc > L(locatedWithin) * 0.1; ++i) {
                L at = highArc - highTest * (highArc - lowArc) / (highTest - lowTest);
                if (!(at > lowArc && at < highArc))
                    at = (lowArc + highArc) / 2;
                const std::optional<Corrected> c = Correct(b, Along(s, *t, at), *t);
                if (!c)
                    break;
                found = PointOf(*c, OrbitAt(b, c->state));
                const L value = Test(kind, found);
                if ((value < 0) == (lowTest < 0)) {
                    lowArc = at;
                    lowTest = value;
                    if (side == -1)
                        highTest = highTest / 2;
                    side = -1;
                } else {
                    highArc = at;
                    highTest = value;
                    if (side == 1)
                        lowTest = lowTest / 2;
                    side = 1;
                }
                if (value == 0)
                    break;
            }
            branch.bifurcations.push_back({kind, found, b.period});
        }
        if (b.until && std::any_of(branch.bifurcations.begin(), branch.bifurcations.end(),
                                   [&](const Bifurcation& f) { return f.kind == *b.until; })) {
            branch.points.push_back(after);
            break;
        }
        branch.points.push_back(after);
        // Back across the input it started at, the way it started, near a
        // point of the orbit it started from (round a closed branch the
        // first point may come back as another of the q): a closed branch,
        // an isola between folds, followed once round.
        const auto ahead = [&](const State& x) { return (L(x[2]) - from) * initial; };
        const bool near = std::any_of(first.points.begin(), first.points.end(), [&](const StrobePoint& p) {
            return Length<3>({L(next->state[0]) - p.x, L(next->state[1]) - p.y, L(next->state[2]) - from}) <
                   L(10 * step);
        });
        if (branch.points.size() > 3 && ahead(s) < 0 && ahead(next->state) >= 0 && near) {
            branch.stopped = "the branch closes on itself (between two folds) and is followed once round";
            break;
        }
        here = next;
        t = nextDirection;
        if (next->steps <= 3)
            step = bounded(std::min(longest, step * 1.5), *t);
    }
    return branch;
}
