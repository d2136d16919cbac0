// The oscillator's symmetry: the half-period map against the whole map, the
// pitchfork the branch locates against a bisection on the half map's own
// multiplier, and the asymmetric orbits that split off there as partners.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "continuation/branch.h"
#include "continuation/orbit.h"
#include "continuation/symmetry.h"

namespace {

// (−x, −y) after `halves` half periods: the symmetry with its half shift,
// from the half periods' steps alone.
StrobePoint Mirrored(const MapInputs& map, StrobePoint u, std::int32_t halves)
{
    const StrobePoint v = ApplyHalfPeriods(map, u, halves).point;
    return {-v.x, -v.y};
}

double Distance(StrobePoint a, StrobePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The fixed point of (−x, −y) after q half periods near u, by Newton's
// method with the Jacobian by central differences, and the half map's
// (λ1 + 1)(λ2 + 1) there from the same differences.
std::pair<StrobePoint, double> SymmetricByDifferences(const MapInputs& map, StrobePoint u, std::int32_t q)
{
    double j[2][2] = {};
    const auto jacobian = [&](StrobePoint at) {
        const double d = 1e-7;
        for (int k = 0; k < 2; ++k) {
            StrobePoint up = at, down = at;
            (k == 0 ? up.x : up.y) += d;
            (k == 0 ? down.x : down.y) -= d;
            const StrobePoint a = Mirrored(map, up, q), b = Mirrored(map, down, q);
            j[0][k] = (a.x - b.x) / (2 * d);
            j[1][k] = (a.y - b.y) / (2 * d);
        }
    };
    for (int step = 0; step < 30; ++step) {
        jacobian(u);
        const StrobePoint g = Mirrored(map, u, q);
        const double fx = g.x - u.x, fy = g.y - u.y;
        const double a = j[0][0] - 1, b = j[0][1], c = j[1][0], d = j[1][1] - 1;
        const double det = a * d - b * c;
        u = {u.x - (d * fx - b * fy) / det, u.y - (a * fy - c * fx) / det};
    }
    jacobian(u);
    return {u, (j[0][0] + 1) * (j[1][1] + 1) - j[0][1] * j[1][0]};
}

}  // namespace

TEST(Symmetry, TwoHalfPeriodsMirroredAreTheMapAndAnOrbitOfOddPeriodIsSymmetric)
{
    // H∘H = P to the forcing's rounding, from any start.
    const MapInputs map{8, 2, 0.9, 256};
    for (const StrobePoint u : {StrobePoint{0.3, -1.2}, StrobePoint{-1.7, 0.2}, StrobePoint{2.1, 3.0}}) {
        const StrobePoint twice = Mirrored(map, Mirrored(map, u, 1), 1);
        EXPECT_LT(Distance(twice, ApplyPeriods(map, u, 1).point), 1e-12);
    }
    const Orbit orbit = FindOrbit({8, 2, 1.0, 256}, {-1.8122704227320492, 0.20538624430654012}, 3);
    ASSERT_EQ(orbit.period, 3);
    EXPECT_TRUE(IsSymmetricOrbit({8, 2, 1.0, 256}, orbit.points[0], 3));
    // Its points are (−x, −y) of one another half a period later: H(u) =
    // P^2(u).
    EXPECT_LT(Distance(Mirrored({8, 2, 1.0, 256}, orbit.points[0], 1), orbit.points[2]), 1e-10);
    // With M odd, half a period is no whole number of steps.
    EXPECT_FALSE(IsSymmetricOrbit({8, 2, 1.0, 255}, orbit.points[0], 3));
}

TEST(Symmetry, ThePitchforkIsWhereTheHalfMapsMultiplierPassesMinusOne)
{
    const Branch branch = FollowBranch(BranchOf({8, 2, 1.0, 256}, Field::ea3, 0.845, 3, {-1.81227, 0.20539}));
    ASSERT_EQ(branch.bifurcations.size(), 1u);
    const Bifurcation& pitchfork = branch.bifurcations[0];
    EXPECT_EQ(pitchfork.kind, BifurcationKind::pitchfork);
    EXPECT_EQ(pitchfork.status, PointStatus::located);
    const double located = pitchfork.at.value;
    StrobePoint start = pitchfork.at.point;
    const auto test = [&](double a3) {
        const auto [u, value] = SymmetricByDifferences({8, 2, a3, 256}, start, 3);
        start = u;
        return value;
    };
    double low = located - 1e-6, high = located + 1e-6;
    const bool lowSign = test(low) < 0;
    ASSERT_NE(lowSign, test(high) < 0);
    while (high - low > 1e-12) {
        const double middle = (low + high) / 2;
        ((test(middle) < 0) == lowSign ? low : high) = middle;
    }
    std::printf("located %.17g bisected %.17g\n", located, low);
    EXPECT_NEAR(located, low, 1e-10);
    EXPECT_LT(Distance(pitchfork.at.point, start), 1e-9);
}
