#include "continuation/orbit.h"

#include <cmath>
#include <optional>
#include <string>

#include "failure.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"
#include "continuation/orbit_pieces.h"
#include "continuation/rounding_level.h"

namespace {

using L = Extended;

L Length(L x, L y)
{
    return SquareRoot(x * x + y * y);
}

L Length(const Gap& g)
{
    return Length(g[0], g[1]);
}

// Whether each gap is within what the map's own rounding leaves of its
// piece (RoundingLevel): where Newton's steps no longer move the points,
// they are an orbit only so near.
bool WithinRounding(const MapInputs& inputs, const OrbitPieces& pieces, const std::vector<Gap>& gaps)
{
    for (std::size_t j = 0; j < gaps.size(); ++j) {
        const std::int64_t first = static_cast<std::int64_t>(j) * pieces.periodsEach;
        if (!(Length(gaps[j]) <=
              roundingMargin * RoundingLevel(inputs, pieces.points[j], pieces.periodsEach, pieces.images[j], first)))
            return false;
    }
    return true;
}

// The gaps' squares summed.
L Merit(const OrbitPieces& pieces)
{
    L sum = 0;
    for (const Gap& g : GapsOf(pieces))
        sum = sum + g[0] * g[0] + g[1] * g[1];
    return sum;
}

// The pieces at u + d, d halved while the map fails there or the gaps grow
// (a full step from near an unstable orbit may overshoot to where the flow
// overflows). Where no fraction lessens them: a failure, the full step's
// own where the map failed at every one.
OrbitPieces Stepped(const MapInputs& inputs, const OrbitPieces& pieces, std::vector<Gap> d)
{
    const L before = Merit(pieces);
    std::optional<OrbitFailure> full;
    bool taken = false;
    for (int halvings = 0; halvings <= mostHalvings; ++halvings) {
        std::vector<StrobePoint> next;
        for (std::size_t j = 0; j < d.size(); ++j)
            next.push_back({RoundToDouble(d[j][0] + pieces.points[j].x), RoundToDouble(d[j][1] + pieces.points[j].y)});
        try {
            OrbitPieces there = PiecesAt(inputs, std::move(next), pieces.periodsEach);
            if (Merit(there) < before)
                return there;
            taken = true;
        } catch (const OrbitFailure& failure) {
            if (!full)
                full = failure;
        }
        for (Gap& g : d)
            g = {g[0] / 2, g[1] / 2};
    }
    if (taken)
        throw OrbitFailure{"Newton's method found no step that lessens the gaps at " + PointText(pieces.points.front())};
    throw *full;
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

namespace {

// |1 + λ + … + λ^(k−1)| for a multiplier λ = re + i·im, by Horner's rule.
L PowerSum(double re, double im, std::int32_t k)
{
    L sr = 1, si = 0;
    for (std::int32_t m = 1; m < k; ++m) {
        const L tr = L(re) * sr - L(im) * si + 1;
        si = L(re) * si + L(im) * sr;
        sr = tr;
    }
    return Length(sr, si);
}

}  // namespace

std::int32_t LeastPeriod(const MapInputs& inputs, const std::vector<StrobePoint>& points, double residual)
{
    // Whether P^d(u) is u, q = k·d: u is known only as closely as its
    // residual r = |P^q(u) − u| says, and near an orbit of period d that
    // residual is S·(P^d(u) − u) to first order, S = I + J + … + J^(k−1),
    // J P^d's Jacobian (each of the k gaps of P^d carried on by the periods
    // after it). So the gap P^d(u) − u that u's own error leaves is about
    // r/|1 + μ + … + μ^(k−1)| for the multiplier μ of P^d that makes that
    // least, far more than r where μ nears a k-th root of unity (−1 at a
    // doubling, k = 2: there the orbits of the two periods meet and cannot
    // be told apart). Never less than r itself (solved in pieces, a gap of
    // r between two of the orbit's points is its own), and to that what the
    // map's rounding leaves of P^d at u (RoundingLevel), as FindOrbit
    // accepts an orbit stopped by rounding.
    const auto closesAfter = [&](std::int32_t d) {
        const StrobePoint u = points.front(), back = points[static_cast<std::size_t>(d)];
        const L gap = Length(L(back.x) - u.x, L(back.y) - u.y);
        if (gap <= L(residual))
            return true;
        const MapImage image = ApplyPeriods(inputs, u, d);
        const Multipliers mu = MultipliersOf(image.jacobian, image.determinant);
        const auto k = static_cast<std::int32_t>(points.size()) / d;
        const L sum1 = PowerSum(mu.re1, mu.im1, k), sum2 = PowerSum(mu.re2, mu.im2, k);
        const L least = sum1 < sum2 ? sum1 : sum2;
        const L rounding = roundingMargin * RoundingLevel(inputs, u, d, image);
        // gap ≤ rounding + r·max(1, 1/least), multiplied out (least may be 0).
        return (gap - rounding) * least <= L(residual) * (least > 1 ? least : L(1));
    };
    // The least of the periods so reached: down from q by a prime factor at
    // a time (each period reached is a multiple of the least).
    auto least = static_cast<std::int32_t>(points.size());
    for (std::int32_t p = 2, rest = least; p <= rest; ++p) {
        if (rest % p != 0)
            continue;
        while (rest % p == 0)
            rest /= p;
        while (least % p == 0 && closesAfter(least / p))
            least /= p;
    }
    return least;
}

Orbit FindOrbit(const MapInputs& inputs, StrobePoint start, std::int32_t period)
{
    Orbit orbit;
    orbit.period = period;
    OrbitPieces pieces = PiecesAt(inputs, {start}, period);
    // The residual before each step.
    std::vector<L> residuals;
    for (int step = 0;;) {
        const std::vector<Gap> gaps = GapsOf(pieces);
        const std::size_t n = gaps.size();
        // Each gap within the tolerance of the point it should reach; the
        // residual the largest.
        L residual = 0;
        bool solved = true;
        for (std::size_t j = 0; j < n; ++j) {
            const L gap = Length(gaps[j]);
            const L scale = OrbitScale(pieces.points[(j + 1) % n]);
            residual = gap > residual ? gap : residual;
            solved = solved && gap <= orbitTolerance * scale;
        }
        const StrobePoint u = pieces.points.front();
        const auto finish = [&](bool roundingStopped) {
            orbit.newtonSteps = step;
            orbit.residual = RoundToDouble(residual);
            orbit.roundingStopped = roundingStopped;
            // Of a lesser period d: its d points, its multipliers those of P^d.
            orbit.points = n == 1 ? PointsOfOrbit(inputs, u, period) : pieces.points;
            orbit.period = LeastPeriod(inputs, orbit.points, orbit.residual);
            orbit.points.resize(static_cast<std::size_t>(orbit.period));
            const MapImage own = n > 1                   ? ComposedImage(pieces, static_cast<std::size_t>(orbit.period))
                                 : orbit.period == period ? pieces.images.front()
                                                          : OrbitImage(inputs, u, orbit.period);
            orbit.multipliers = MultipliersOf(own.jacobian, own.determinant);
            orbit.type = TypeOf(orbit.multipliers);
            if (own.quarterTurns % 4 == 0)
                orbit.turns = own.quarterTurns / 4;
            return orbit;
        };
        if (solved)
            return finish(false);
        if (n == 1 && period > 1 && MultiplierBeyond(pieces.images.front(), multipleShootingBeyond)) {
            pieces = ChainedPieces(inputs, u, period);
            continue;
        }
        if (step == mostNewtonSteps)
            throw OrbitFailure{"Newton's method did not converge in " + std::to_string(mostNewtonSteps) +
                               " steps from " + PointText(start)};
        residuals.push_back(residual);
        if (step >= headwaySteps && residual > residuals[static_cast<std::size_t>(step - headwaySteps)] / 2)
            throw OrbitFailure{"Newton's method makes no headway from " + PointText(start)};
        const std::optional<std::vector<Gap>> d = SolveCyclic(JacobiansOf(pieces), gaps);
        if (!d)
            throw OrbitFailure{"Newton's method met a multiplier of 1 at " + PointText(u)};
        bool moves = false;
        for (std::size_t j = 0; j < n; ++j)
            moves = moves || Length((*d)[j]) > L(roundingStep) * OrbitScale(pieces.points[j]);
        if (!moves) {
            if (WithinRounding(inputs, pieces, gaps))
                return finish(true);
            throw OrbitFailure{"Newton's method stopped short of an orbit at " + PointText(u)};
        }
        pieces = Stepped(inputs, pieces, *d);
        ++step;
    }
}

bool SameOrbit(const Orbit& a, const Orbit& b)
{
    if (a.period != b.period || b.points.empty())
        return false;
    const StrobePoint first = b.points.front();
    const L scale = OrbitScale(first);
    for (const StrobePoint& p : a.points)
        if (Length(L(p.x) - first.x, L(p.y) - first.y) <= L(sameOrbitWithin) * scale)
            return true;
    return false;
}
