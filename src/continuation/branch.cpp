#include "continuation/branch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "continuation/branch_pieces.h"
#include "continuation/orbit.h"
#include "continuation/orbit_pieces.h"
#include "continuation/rounding_level.h"
#include "continuation/symmetry.h"
#include "explore/sweep_inputs.h"
#include "failure.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"
#include "run/fewest_digits.h"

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
    case BifurcationKind::pitchfork:
        return "pitchfork";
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
    case BifurcationKind::pitchfork:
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
                                     bool halfShift, std::int64_t firstPeriod)
{
    using L = Extended;
    const double value = InputOf(map, input);
    const double step = 1e-9 * (1 + std::fabs(value));
    MapInputs moved = map;
    const auto image = [&] {
        return halfShift ? HalfShiftImage(moved, u, period) : ApplyPeriods(moved, u, period, firstPeriod);
    };
    InputOf(moved, input) = value + step;
    const StrobePoint up = image().point;
    InputOf(moved, input) = value - step;
    const StrobePoint down = image().point;
    const L width = L(value + step) - (value - step);
    return {(L(up.x) - down.x) / width, (L(up.y) - down.y) / width};
}

namespace {

using L = Extended;
// A test function this near zero at a branch's first point: the branch
// starts on that bifurcation (measured: a doubled branch 2e-6 off its
// doubling has a multiplier of P^(2q) of 1 + 4e-8, the next point 1 - 1e-6).
constexpr double startsOnIt = 1e-6;
// Two unit directions this near (the cosine of their angle) are one: a
// branch through a point has one tangent there, known to a few digits only
// where the input's derivative is ill determined.
constexpr double sameDirection = 0.99;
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

// Of G's equations G(u) − u = 0 (symmetry.h) where `halfShift`.
Evaluated Evaluate(const BranchInputs& b, const State& s, bool halfShift)
{
    const MapImage image = halfShift ? HalfShiftImage(With(b, s[2]), {s[0], s[1]}, b.period)
                                     : ApplyPeriods(With(b, s[2]), {s[0], s[1]}, b.period);
    const L fx = L(image.point.x) - s[0], fy = L(image.point.y) - s[1];
    const std::array<L, 2> byInput = ImageByInput(With(b, s[2]), b.along, {s[0], s[1]}, b.period, halfShift);
    const Tangent<2>& j = image.jacobian;
    const L residual = SquareRoot(fx * fx + fy * fy);
    const bool solved = residual <= orbitTolerance * OrbitScale({s[0], s[1]});
    // Rounding's where within the map's own rounding there, the input's
    // last place included (looked at only where the residual is above the
    // tolerance: it costs two more images).
    const auto rounding = [&] {
        const L input = SquareRoot(byInput[0] * byInput[0] + byInput[1] * byInput[1]) * UnitInTheLastPlace(s[2]);
        const MapInputs map = With(b, s[2]);
        const StrobePoint u{s[0], s[1]};
        const L level = halfShift ? HalfShiftRounding(map, u, b.period, image) : RoundingLevel(map, u, b.period, image);
        return residual <= roundingMargin * (level + input);
    };
    Equations<3> e{{fx, fy},
                   {{{L(j[0].dx) - 1, L(j[1].dx), byInput[0]}, {L(j[0].dy), L(j[1].dy) - 1, byInput[1]}}},
                   solved,
                   solved || rounding()};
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
// why the map failed on the way, where it did. Of G's equations where
// `halfShift` (the image P^q's all the same).
std::optional<Corrected> CorrectBy(const BranchInputs& b, const State& predicted, const Direction& normal,
                                   bool halfShift, std::string* failure)
{
    MapImage last{};
    const auto reached = CorrectOnPlane<3>(
        predicted, normal,
        [&](const State& s) {
            Evaluated e = Evaluate(b, s, halfShift);
            last = e.image;
            return e.equations;
        },
        roundingStep, failure);
    if (!reached)
        return std::nullopt;
    if (halfShift)
        last = ApplyPeriods(With(b, reached->state[2]), {reached->state[0], reached->state[1]}, b.period);
    return Corrected{reached->state, reached->equations, last, reached->steps};
}

// P^q's point differs from G's by more than this, relative to 1 + |u|,
// where P^q's equations leave it off its orbit (within it the two agree to
// the map's rounding, and the point stands as P^q's equations give it).
constexpr double offOrbit = 1e-10;
// But not by more than this: P^q's equations at a pitchfork leave a point
// off by about the cube root of their residual, 1e-4; G's corrector gone
// further has found another of G's points on the plane.
constexpr double offOrbitAtMost = 1e-4;

// The trace and the determinant of G's Jacobian at a state; none where
// the map fails there.
std::optional<std::array<L, 2>> HalfShiftTrace(const BranchInputs& b, const State& s)
{
    const std::optional<MapImage> half = HalfShiftImageWhereItHolds(With(b, s[2]), {s[0], s[1]}, b.period);
    if (!half)
        return std::nullopt;
    return std::array<L, 2>{L(half->jacobian[0].dx) + half->jacobian[1].dy, half->determinant};
}

// Whether P^q's multiplier nearest +1 at a state comes from G's nearest
// −1 (symmetry.h), (λ1 + 1)(λ2 + 1) the smaller of G's two factors of
// P^q's (μ1 − 1)(μ2 − 1): P^q's equations are then the worse conditioned.
bool NearerMinusOne(const std::optional<std::array<L, 2>>& half)
{
    return half && Magnitude((*half)[1] + (*half)[0] + 1) < Magnitude((*half)[1] - (*half)[0] + 1);
}

// On a branch of symmetric orbits, near a pitchfork, where P^q's equations
// are singular (two branches cross there) and leave the point off its orbit
// or fail: G's point and G's equations (for the direction, which P^q's do
// not determine there).
std::optional<Corrected> Correct(const BranchInputs& b, const State& predicted, const Direction& normal,
                                 bool symmetric = false, std::string* failure = nullptr)
{
    const std::optional<Corrected> c = CorrectBy(b, predicted, normal, false, failure);
    if (!symmetric || !NearerMinusOne(HalfShiftTrace(b, c ? c->state : predicted)))
        return c;
    const std::optional<Corrected> g = CorrectBy(b, predicted, normal, true, c ? nullptr : failure);
    if (!g || !c)
        return g;
    const L off = Length<3>({L(g->state[0]) - c->state[0], L(g->state[1]) - c->state[1], L(g->state[2]) - c->state[2]});
    const L scale = OrbitScale({c->state[0], c->state[1]});
    return off > L(offOrbit) * scale && off <= L(offOrbitAtMost) * scale ? g : c;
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
                  L(j[0].dx) + j[1].dy, c.image.determinant, false, {}, std::nullopt};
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
    static constexpr std::array<BifurcationKind, 4> testFunctions{BifurcationKind::fold, BifurcationKind::doubling,
                                                                 BifurcationKind::torus, BifurcationKind::pitchfork};
    const BranchInputs& b;
    const Orbit& first;
    double from;
    double sign;
    Direction start;  // the way the branch set out
    // Through folds the branch may turn back, but not beyond its range by
    // more than the range again.
    double lowest, highest;
    std::vector<Bifurcation>& bifurcations;
    // Whether the branch is of symmetric orbits (BranchInputs::symmetric).
    bool symmetric;
    // The bifurcations found before the last step.
    std::size_t found = 0;
    // Along a saddle whose multiplier passed branchPiecesBeyond, until it
    // falls below branchPiecesBelow, the last point's q points, the next
    // correction's start (none while P^q(u) − u serves): kept as each point
    // is.
    mutable std::optional<PiecesCorrected> shot{};

    std::optional<Corrected> Correct(const State& predicted, const Direction& normal, std::string* failure) const
    {
        if (!shot)
            return ::Correct(b, predicted, normal, symmetric, failure);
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
        const double residual = RoundToDouble(Length<2>({c.equations.values[0], c.equations.values[1]}));
        Point p{PointOf(c, points), LeastPeriod(With(b, c.state[2]), points, residual)};
        if (symmetric)
            p.kept.halfShift = HalfShiftTrace(b, c.state);
        return p;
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
        switch (testFunctions[i]) {
        case BifurcationKind::torus:
            return Complex(before.kept) && Complex(after.kept);
        case BifurcationKind::pitchfork:
            return before.kept.halfShift && after.kept.halfShift;
        default:
            return true;
        }
    }
    L Test(std::size_t i, const Point& p) const
    {
        if (testFunctions[i] == BifurcationKind::pitchfork)
            return TestFunction(BifurcationKind::pitchfork, (*p.kept.halfShift)[0], (*p.kept.halfShift)[1]);
        return ::Test(testFunctions[i], p.kept);
    }
    void Found(std::size_t i, const Point& p, PointStatus status)
    {
        // P^q's (μ1 − 1)(μ2 − 1) is G's (λ1 − 1)(λ2 − 1)(λ1 + 1)(λ2 + 1):
        // where the second factor is the one that vanishes, the zero is the
        // pitchfork, which its own test function locates.
        if (testFunctions[i] == BifurcationKind::fold && NearerMinusOne(p.kept.halfShift))
            return;
        bifurcations.push_back({testFunctions[i], p.kept, b.period, status});
    }
    // Whether the branch, corrected onto the input it started at between
    // `s` and `next`, is there its first orbit (round a closed branch the
    // first point may come back as another of the q: the one nearest),
    // going the way it set out from that point: a point of the orbit that
    // the Jacobian there tells from the corrected one by no more than their
    // residuals and the map's rounding, the branch's direction there the
    // start's, carried to that point by P^j where it is the j-th.
    bool ComesBack(const State& s, const State& next, const Direction& direction) const
    {
        const L share = (L(from) - s[2]) / (L(next[2]) - s[2]);
        const State across{RoundToDouble((L(next[0]) - s[0]) * share + s[0]),
                           RoundToDouble((L(next[1]) - s[1]) * share + s[1]), from};
        const std::optional<Corrected> r = ::Correct(b, across, {0, 0, 1});
        if (!r)
            return false;
        const auto distance = [&](const StrobePoint& p) {
            return Length<2>({L(p.x) - r->state[0], L(p.y) - r->state[1]});
        };
        const auto nearest = std::min_element(first.points.begin(), first.points.end(),
                                              [&](const StrobePoint& p, const StrobePoint& q) {
                                                  return distance(p) < distance(q);
                                              });
        const StrobePoint p = *nearest;
        const MapInputs map = With(b, from);
        const MapImage image = ApplyPeriods(map, p, b.period);
        const Tangent<2>& j = r->image.jacobian;
        const L dx = L(p.x) - r->state[0], dy = L(p.y) - r->state[1];
        const L apart = Length<2>({(L(j[0].dx) - 1) * dx + L(j[1].dx) * dy, L(j[0].dy) * dx + (L(j[1].dy) - 1) * dy});
        const L residuals = Length<2>({L(image.point.x) - p.x, L(image.point.y) - p.y}) +
                            Length<2>({r->equations.values[0], r->equations.values[1]});
        if (!(apart <= residuals + roundingMargin * RoundingLevel(map, {r->state[0], r->state[1]}, b.period, r->image)))
            return false;
        Direction back = start;
        if (const auto k = static_cast<std::int32_t>(nearest - first.points.begin()); k > 0) {
            const Tangent<2>& m = ApplyPeriods(map, first.points.front(), k).jacobian;
            const std::array<L, 2> byInput = ImageByInput(map, b.along, first.points.front(), k);
            back = Unit<3>({L(m[0].dx) * start[0] + L(m[1].dx) * start[1] + byInput[0] * start[2],
                            L(m[0].dy) * start[0] + L(m[1].dy) * start[1] + byInput[1] * start[2], start[2]});
        }
        const std::optional<Direction> there = DirectionAt<3>(r->equations, direction);
        return there && (*there)[0] * back[0] + (*there)[1] * back[1] + (*there)[2] * back[2] > L(sameDirection);
    }
    std::optional<std::string> Stepped(const State& s, const Corrected& next, double, const Direction&,
                                       const Direction& direction, bool, const std::vector<Point>& points, bool& ends)
    {
        if (b.until && std::any_of(bifurcations.begin(), bifurcations.end(),
                                   [&](const Bifurcation& f) {
                                       return f.kind == *b.until || (*b.until == BifurcationKind::fold &&
                                                                     f.kind == BifurcationKind::pitchfork);
                                   })) {
            ends = true;
            return std::nullopt;
        }
        // Back across the input it started at, the way it started, through
        // its first orbit: a closed branch, an isola between folds, followed
        // once round; what the step found beyond that orbit was found on
        // the way out.
        const auto ahead = [&](double value) { return (L(value) - from) * start[2]; };
        const std::size_t foundBefore = found;
        found = bifurcations.size();
        if (points.size() > 3 && ahead(s[2]) < 0 && ahead(next.state[2]) >= 0 && ComesBack(s, next.state, direction)) {
            bifurcations.erase(std::remove_if(bifurcations.begin() + static_cast<std::ptrdiff_t>(foundBefore),
                                              bifurcations.end(),
                                              [&](const Bifurcation& f) { return ahead(f.at.value) > 0; }),
                               bifurcations.end());
            return "the branch closes on itself (between two folds) and is followed once round";
        }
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
    BranchProblem problem{b,
                          first,
                          from,
                          sign,
                          *t,
                          std::min(from, b.to) - span,
                          std::max(from, b.to) + span,
                          branch.bifurcations,
                          b.symmetric ? *b.symmetric : IsSymmetricOrbit(b.map, first.points[0], first.period)};
    std::vector<BranchProblem::Point> points{problem.PointAt(*here)};
    if (StepsResolve(from, b.to))
        branch.stopped = FollowArclength<3>(problem, branchSettings, *here, *t, span, from, points, b.map.stop);
    for (const BranchProblem::Point& p : points)
        branch.points.push_back(p.kept);
    return branch;
}
