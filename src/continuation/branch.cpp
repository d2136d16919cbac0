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

namespace {

using L = Extended;

// A point of the branch's space: the orbit's first point and the input.
struct State {
    double x;
    double y;
    double value;
};

// A direction in it, of length 1.
struct Direction {
    L dx;
    L dy;
    L dv;
};

MapInputs With(const BranchInputs& b, double value)
{
    MapInputs map = b.map;
    InputOf(map, b.along) = value;
    return map;
}

// The equations' derivative by the input, by central differences (the
// orbit's own equations are solved to the last digits all the same; this
// steers Newton's steps only). A small difference: near an orbit with a
// large multiplier the map bends sharply with the input, and a wider one
// leaves Newton's method converging slowly (measured: 1e-7 gave a factor of
// a hundred a step at a multiplier of 10^4, 1e-9 two digits more a step).
std::array<L, 2> ByInput(const BranchInputs& b, const State& s)
{
    const double step = 1e-9 * (1 + std::fabs(s.value));
    const StrobePoint up = ApplyPeriods(With(b, s.value + step), {s.x, s.y}, b.period).point;
    const StrobePoint down = ApplyPeriods(With(b, s.value - step), {s.x, s.y}, b.period).point;
    const L width = L(s.value + step) - (s.value - step);
    return {(L(up.x) - down.x) / width, (L(up.y) - down.y) / width};
}

// Solves a·x = r for 3 × 3 by elimination with the largest pivot; false
// where a is singular.
bool Solve(std::array<std::array<L, 3>, 3> a, std::array<L, 3> r, std::array<L, 3>& x)
{
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int i = c + 1; i < 3; ++i)
            if ((a[i][c] < 0 ? -a[i][c] : a[i][c]) > (a[pivot][c] < 0 ? -a[pivot][c] : a[pivot][c]))
                pivot = i;
        if (a[pivot][c] == 0)
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(r[c], r[pivot]);
        for (int i = c + 1; i < 3; ++i) {
            const L f = a[i][c] / a[c][c];
            for (int k = c; k < 3; ++k)
                a[i][k] = a[i][k] - f * a[c][k];
            r[i] = r[i] - f * r[c];
        }
    }
    for (int c = 2; c >= 0; --c) {
        L sum = r[c];
        for (int k = c + 1; k < 3; ++k)
            sum = sum - a[c][k] * x[k];
        x[c] = sum / a[c][c];
    }
    return true;
}

// The orbit's equations' Jacobian at a state, the input's column last,
// and a last row.
std::array<std::array<L, 3>, 3> Jacobian(const MapImage& image, const std::array<L, 2>& byInput, const Direction& row)
{
    const Tangent<2>& j = image.jacobian;
    return {{{L(j[0].dx) - 1, L(j[1].dx), byInput[0]}, {L(j[0].dy), L(j[1].dy) - 1, byInput[1]}, {row.dx, row.dy, row.dv}}};
}

Direction Unit(const std::array<L, 3>& v)
{
    const L length = SquareRoot(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

struct Corrected {
    State state;
    MapImage image;
    std::array<L, 2> byInput;
    int steps;
};

L Scale(const State& s)
{
    return 1 + SquareRoot(L(s.x) * s.x + L(s.y) * s.y);
}

// Newton's method on the orbit's equations and the plane through
// `predicted` across `normal`; none where it does not converge in ten
// steps or a step fails.
std::optional<Corrected> Correct(const BranchInputs& b, const State& predicted, const Direction& normal)
{
    State s = predicted;
    try {
        for (int step = 0; step <= 10; ++step) {
            const MapImage image = ApplyPeriods(With(b, s.value), {s.x, s.y}, b.period);
            const L fx = L(image.point.x) - s.x, fy = L(image.point.y) - s.y;
            const L along = normal.dx * (L(s.x) - predicted.x) + normal.dy * (L(s.y) - predicted.y) +
                            normal.dv * (L(s.value) - predicted.value);
            const L residual = SquareRoot(fx * fx + fy * fy);
            const std::array<L, 2> byInput = ByInput(b, s);
            if (residual <= orbitTolerance * Scale(s) && (along < 0 ? -along : along) <= orbitTolerance * Scale(s))
                return Corrected{s, image, byInput, step};
            std::array<L, 3> delta{};
            if (!Solve(Jacobian(image, byInput, normal), {-fx, -fy, -along}, delta))
                return std::nullopt;
            const State next{RoundToDouble(delta[0] + s.x), RoundToDouble(delta[1] + s.y),
                             RoundToDouble(delta[2] + s.value)};
            if (SquareRoot(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]) <=
                L(roundingStep) * (Scale(s) + (s.value < 0 ? -s.value : s.value)))
                return residual <= roundingTolerance * Scale(s) ? std::optional(Corrected{s, image, byInput, step})
                                                                 : std::nullopt;
            s = next;
        }
    } catch (...) {
    }
    return std::nullopt;
}

// The branch's direction at a corrected state, on the side of `before`.
std::optional<Direction> TangentAt(const Corrected& c, const Direction& before)
{
    std::array<L, 3> t{};
    if (!Solve(Jacobian(c.image, c.byInput, before), {0, 0, 1}, t))
        return std::nullopt;
    return Unit(t);
}

BranchPoint PointOf(const Corrected& c)
{
    const Tangent<2>& j = c.image.jacobian;
    BranchPoint p{c.state.value, {c.state.x, c.state.y}, MultipliersOf(j, c.image.determinant),
                  L(j[0].dx) + j[1].dy, c.image.determinant, false};
    const OrbitType type = TypeOf(p.multipliers);
    p.stable = type == OrbitType::stableNode || type == OrbitType::stableFocus;
    return p;
}

bool Complex(const BranchPoint& p)
{
    return p.trace * p.trace < 4 * p.determinant;
}

// The test function of a kind: zero where it bifurcates.
L Test(BifurcationKind kind, const BranchPoint& p)
{
    switch (kind) {
    case BifurcationKind::fold:
        return p.determinant - p.trace + 1;  // (μ1 − 1)(μ2 − 1)
    case BifurcationKind::doubling:
        return p.determinant + p.trace + 1;  // (μ1 + 1)(μ2 + 1)
    case BifurcationKind::torus:
        break;
    }
    return p.determinant - 1;  // |μ|² − 1 of a complex pair
}

std::string ValueText(Field along, double value)
{
    return std::string(VariedName(along)) + " = " + FewestDigits(value);
}

}  // namespace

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
    std::optional<Direction> t = TangentAt(*here, {0, 0, L(sign)});
    if (!t)
        throw OrbitFailure{"the branch has no direction at " + ValueText(b.along, from)};
    branch.points.push_back(PointOf(*here));
    if (span == 0)
        return branch;
    double step = span / 50;
    const double longest = span / 10;
    const double shortest = 1e-9 * (1 + std::fabs(from));
    constexpr std::size_t mostPoints = 20000;
    // Through folds the branch may turn back, but not beyond its range by
    // more than the range again.
    const double lowest = std::min(from, b.to) - span, highest = std::max(from, b.to) + span;
    for (bool last = false; !last;) {
        if (branch.points.size() >= mostPoints) {
            branch.stopped = "more than " + std::to_string(mostPoints) + " points";
            break;
        }
        if (here->state.value < lowest || here->state.value > highest) {
            branch.stopped = "the branch leaves the range from " + FewestDigits(lowest) + " to " + FewestDigits(highest) +
                             " at " + ValueText(b.along, here->state.value);
            break;
        }
        const State& s = here->state;
        State predicted{RoundToDouble(t->dx * step + s.x), RoundToDouble(t->dy * step + s.y),
                        RoundToDouble(t->dv * step + s.value)};
        Direction normal = *t;
        // Past the end: the last point at the end itself.
        if ((predicted.value - b.to) * sign >= 0 && t->dv * sign > 0) {
            const L toEnd = (L(b.to) - s.value) / t->dv;
            predicted = {RoundToDouble(t->dx * toEnd + s.x), RoundToDouble(t->dy * toEnd + s.y), b.to};
            normal = {0, 0, 1};
            last = true;
        }
        const std::optional<Corrected> next = Correct(b, predicted, normal);
        if (!next || next->steps > 6) {
            last = false;
            step /= 2;
            if (step < shortest) {
                branch.stopped = "the branch cannot be followed past " + ValueText(b.along, s.value);
                break;
            }
            continue;
        }
        const std::optional<Direction> nextDirection = TangentAt(*next, *t);
        if (!nextDirection) {
            branch.stopped = "the branch has no direction at " + ValueText(b.along, next->state.value);
            break;
        }
        const BranchPoint before = branch.points.back();
        const BranchPoint after = PointOf(*next);
        // Each test function that changed sign: its zero, by the secant
        // rule (Illinois) along the arclength from the point before.
        const L arc = SquareRoot((L(next->state.x) - s.x) * (L(next->state.x) - s.x) +
                                 (L(next->state.y) - s.y) * (L(next->state.y) - s.y) +
                                 (L(next->state.value) - s.value) * (L(next->state.value) - s.value));
        for (const BifurcationKind kind : {BifurcationKind::fold, BifurcationKind::doubling, BifurcationKind::torus}) {
            if (kind == BifurcationKind::torus && !(Complex(before) && Complex(after)))
                continue;
            L lowArc = 0, highArc = arc;
            L lowTest = Test(kind, before), highTest = Test(kind, after);
            if ((lowTest < 0) == (highTest < 0) || lowTest == 0)
                continue;
            BranchPoint found = after;
            int side = 0;
            for (int i = 0; i < 80 && highArc - lowArc > L(locatedWithin) * 0.1; ++i) {
                L at = highArc - highTest * (highArc - lowArc) / (highTest - lowTest);
                if (!(at > lowArc && at < highArc))
                    at = (lowArc + highArc) / 2;
                const State guess{RoundToDouble(t->dx * at + s.x),
                                  RoundToDouble(t->dy * at + s.y), RoundToDouble(t->dv * at + s.value)};
                const std::optional<Corrected> c = Correct(b, guess, *t);
                if (!c)
                    break;
                found = PointOf(*c);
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
        branch.points.push_back(after);
        here = next;
        t = nextDirection;
        if (next->steps <= 3)
            step = std::min(longest, step * 1.5);
    }
    return branch;
}
