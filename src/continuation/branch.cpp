#include "continuation/branch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "continuation/branch_pieces.h"
#include "continuation/orbit.h"
#include "continuation/orbit_pieces.h"
#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"
#include "failure.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"

double& InputOf(MapInputs& inputs, Field along)
{
    return along == Field::ea1 ? inputs.A1 : along == Field::ea2 ? inputs.A2 : inputs.A3;
}

std::string InputText(Field input, double value)
{
    return std::string(VariedName(input)) + " = " + FewestDigits(value);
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
std::array<Extended, 2> ImageByInput(const MapInputs& map, Field input, StrobePoint u, std::int32_t period,
                                     std::int64_t firstPeriod)
{
    using L = Extended;
    const double value = InputOf(map, input);
    const double step = 1e-9 * (1 + std::fabs(value));
    MapInputs moved = map;
    InputOf(moved, input) = value + step;
    const StrobePoint up = ApplyPeriods(moved, u, period, firstPeriod).point;
    InputOf(moved, input) = value - step;
    const StrobePoint down = ApplyPeriods(moved, u, period, firstPeriod).point;
    const L width = L(value + step) - (value - step);
    return {(L(up.x) - down.x) / width, (L(up.y) - down.y) / width};
}

namespace {

using L = Extended;
// A test function this near zero at a branch's first point: the branch
// starts on that bifurcation (measured: a doubled branch 2e-6 off its
// doubling has a multiplier of P^(2q) of 1 + 4e-8, the next point 1 - 1e-6).
constexpr double startsOnIt = 1e-6;
// The first step a fiftieth of the range, the longest a fortieth.
constexpr ArclengthSettings branchSettings{50, 40, 1e-9, 20000, 6, 3, 2, 1.5, startsOnIt, locatedWithin};
// Along a saddle whose multiplier passes the first, the corrector solves
// the orbit's points at once (on P^q(u) − u a branch there takes steps of a
// few 1e-6, its corrector landing from no farther), until it falls below
// the second: handed the steps the points at once allow, the one-shot
// corrector jumps from a saddle of multiplier 5e3 to the node beside it
// (measured at A1 = 3, A2 = 5, A3 = 2).
constexpr double branchPiecesBeyond = 1e5;
constexpr double branchPiecesBelow = 10;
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
    // Where the corrector solved the orbit's points at once, those points.
    std::optional<PiecesCorrected> pieces{};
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

}  // namespace

bool StepsResolve(double from, double to)
{
    return RoundToDouble(L(from) + (L(to) - from) / branchSettings.firstStepShare) != from;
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

namespace {

// A branch as the driver's problem: the orbit's equations in its point
// and the input, the multipliers' test functions, its points with their
// least period, and its own stops (beyond its range, on an orbit of a
// lesser period, once round an isola, at its first bifurcation sought).
struct BranchProblem {
    using Corrected = ::Corrected;
    struct Point {
        BranchPoint kept;
        std::int32_t leastPeriod;
    };
    static constexpr const char* noun = "branch";
    static constexpr const char* pointsSaid = "";
    static constexpr std::array<BifurcationKind, 3> testFunctions{BifurcationKind::fold, BifurcationKind::doubling,
                                                                 BifurcationKind::torus};
    const BranchInputs& b;
    const Orbit& first;
    double from;
    double sign;
    L initial;  // the way the input went at the start
    // Through folds the branch may turn back, but not beyond its range by
    // more than the range again.
    double lowest, highest;
    std::vector<Bifurcation>& bifurcations;
    // Along a saddle whose multiplier passed branchPiecesBeyond, until it
    // falls below branchPiecesBelow, the last point's q points, the next
    // correction's start (none while P^q(u) − u serves): kept as each point
    // is.
    mutable std::optional<PiecesCorrected> shot{};

    std::optional<Corrected> Correct(const State& predicted, const Direction& normal, std::string* failure) const
    {
        if (!shot)
            return ::Correct(b, predicted, normal, failure);
        std::optional<PiecesCorrected> c = CorrectInPieces(b, predicted, normal, *shot, failure);
        if (!c)
            return std::nullopt;
        return Corrected{c->state, c->equations, c->image, c->steps, std::move(c)};
    }
    Point PointAt(const Corrected& c) const
    {
        if (!MultiplierBeyond(c.image, shot ? branchPiecesBelow : branchPiecesBeyond))
            shot.reset();
        else
            shot = c.pieces ? *c.pieces : ChainedFrom(b, c.state);
        const std::vector<StrobePoint> points = OrbitAt(b, c.state);
        return {PointOf(c, points), LeastPeriod(points)};
    }
    std::string Where(const State& s) const { return InputText(b.along, s[2]); }
    std::optional<std::pair<std::size_t, double>> End(const State& predicted, const Direction& t) const
    {
        if ((predicted[2] - b.to) * sign >= 0 && t[2] * sign > 0)
            return std::pair{std::size_t{2}, b.to};
        return std::nullopt;
    }
    std::optional<std::string> Outside(const State& s) const
    {
        if (s[2] < lowest || s[2] > highest)
            return "the branch leaves the range from " + FewestDigits(lowest) + " to " + FewestDigits(highest) +
                   " at " + Where(s);
        return std::nullopt;
    }
    // The step along the arclength that moves the input by at most its bound.
    double BoundStep(double arc, const Direction& d) const
    {
        const double across = std::fabs(RoundToDouble(d[2]));
        return b.longestInputStep > 0 && across * arc > b.longestInputStep ? b.longestInputStep / across : arc;
    }
    // A branch of P^q that meets an orbit of P^d, d dividing q (as a
    // doubled branch meets the orbit it was born of), may go on along it.
    std::optional<std::string> Refuses(const Point& p) const
    {
        if (p.leastPeriod < b.period)
            return "the branch meets the orbit of period " + std::to_string(p.leastPeriod) + " at " +
                   InputText(b.along, p.kept.value);
        return std::nullopt;
    }
    bool Applies(std::size_t i, const Point& before, const Point& after) const
    {
        return testFunctions[i] != BifurcationKind::torus || (Complex(before.kept) && Complex(after.kept));
    }
    L Test(std::size_t i, const Point& p) const { return ::Test(testFunctions[i], p.kept); }
    void Found(std::size_t i, const Point& p, PointStatus status)
    {
        bifurcations.push_back({testFunctions[i], p.kept, b.period, status});
    }
    std::optional<std::string> Stepped(const State& s, const Corrected& next, double step, const Direction&,
                                       const Direction&, bool, const std::vector<Point>& points, bool& ends) const
    {
        if (b.until && std::any_of(bifurcations.begin(), bifurcations.end(),
                                   [&](const Bifurcation& f) { return f.kind == *b.until; })) {
            ends = true;
            return std::nullopt;
        }
        // Back across the input it started at, the way it started, near a
        // point of the orbit it started from (round a closed branch the
        // first point may come back as another of the q): a closed branch,
        // an isola between folds, followed once round.
        const auto ahead = [&](const State& x) { return (L(x[2]) - from) * initial; };
        const bool near = std::any_of(first.points.begin(), first.points.end(), [&](const StrobePoint& p) {
            return Length<3>({L(next.state[0]) - p.x, L(next.state[1]) - p.y, L(next.state[2]) - from}) <
                   L(10 * step);
        });
        if (points.size() > 3 && ahead(s) < 0 && ahead(next.state) >= 0 && near)
            return "the branch closes on itself (between two folds) and is followed once round";
        return std::nullopt;
    }
};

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
    const std::optional<Corrected> here = Correct(b, {first.points[0].x, first.points[0].y, from}, {0, 0, 1});
    if (!here)
        throw OrbitFailure{"the orbit at " + InputText(b.along, from) + " cannot be corrected"};
    const std::optional<Direction> t = DirectionAt<3>(here->equations, b.setOut.value_or(Direction{0, 0, L(sign)}));
    if (!t)
        throw OrbitFailure{"the branch has no direction at " + InputText(b.along, from)};
    BranchProblem problem{b,    first, from, sign, (*t)[2], std::min(from, b.to) - span, std::max(from, b.to) + span,
                          branch.bifurcations};
    std::vector<BranchProblem::Point> points{problem.PointAt(*here)};
    if (StepsResolve(from, b.to))
        branch.stopped = FollowArclength<3>(problem, branchSettings, *here, *t, span, from, points, b.map.stop);
    for (const BranchProblem::Point& p : points)
        branch.points.push_back(p.kept);
    return branch;
}
