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
#include "continuation/asymmetric_branches.h"
#include "continuation/bifurcation_curve.h"
#include "support/half_period_map.h"

namespace {

// The pitchfork of the 1:3 orbit at A1 = 8, A2 = 2 below A3 = 1.
Branch SymmetricBranch(double to)
{
    return FollowBranch(BranchOf({8, 2, 1.0, 256}, Field::ea3, to, 3, {-1.81227, 0.20539}));
}

// Where (λ1 + 1)(λ2 + 1) of the half map changes sign at A2 near `a3`,
// within 1e-12, by bisection on the symmetric orbit by differences.
double BisectedPitchfork(double a2, double a3, StrobePoint start, double width)
{
    const auto test = [&](double at) {
        const auto [u, value] = SymmetricByDifferences({8, a2, at, 256}, start, 3);
        start = u;
        return value;
    };
    double low = a3 - width, high = a3 + width;
    const bool lowSign = test(low) < 0;
    EXPECT_NE(lowSign, test(high) < 0) << a2 << ", " << a3;
    while (high - low > 1e-12) {
        const double middle = (low + high) / 2;
        ((test(middle) < 0) == lowSign ? low : high) = middle;
    }
    return low;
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
    // Not a fold: the whole map's multiplier passes +1 there, but the
    // branch goes on.
    const Branch branch = SymmetricBranch(0.845);
    ASSERT_EQ(branch.bifurcations.size(), 1u);
    const Bifurcation& pitchfork = branch.bifurcations[0];
    EXPECT_EQ(pitchfork.kind, BifurcationKind::pitchfork);
    EXPECT_EQ(pitchfork.status, PointStatus::located);
    EXPECT_NEAR(pitchfork.at.multipliers.re1, 1, 1e-9);
    EXPECT_NEAR(pitchfork.at.value, BisectedPitchfork(2, pitchfork.at.value, pitchfork.at.point, 1e-6), 1e-10);
    // Its point is the symmetric orbit's.
    EXPECT_LT(Distance(pitchfork.at.point, SymmetricByDifferences({8, 2, pitchfork.at.value, 256}, pitchfork.at.point, 3).first),
              1e-10);
    // The branch passes it: its input goes on down.
    for (std::size_t i = 1; i < branch.points.size(); ++i)
        EXPECT_LT(branch.points[i].value, branch.points[i - 1].value);
}

TEST(Symmetry, TheAsymmetricOrbitsOffThePitchforkArePartners)
{
    const Branch symmetric = SymmetricBranch(0.845);
    ASSERT_EQ(symmetric.bifurcations.size(), 1u);
    // Followed to A3 = 0.8492, above the pitchfork, where they split off.
    BranchInputs inputs = BranchOf({8, 2, 0.8492, 256}, Field::ea3, 0.845, 3, {});
    const std::vector<Branch> split = FollowAsymmetricBranches(inputs, symmetric.bifurcations[0]);
    ASSERT_EQ(split.size(), 2u);
    std::vector<StrobePoint> ends;
    for (const Branch& b : split) {
        EXPECT_FALSE(b.stopped) << *b.stopped;
        ASSERT_GE(b.points.size(), 2u);
        const BranchPoint& end = b.points.back();
        EXPECT_EQ(end.value, 0.8492);
        EXPECT_NEAR(end.multipliers.re1, 1.2325, 1e-3);
        EXPECT_FALSE(end.stable);
        ends.push_back(end.point);
    }
    EXPECT_NEAR(split[0].points.back().multipliers.re1, split[1].points.back().multipliers.re1, 1e-9);
    // The symmetry maps each orbit onto the other: after half a period
    // mirrored, a point of the one is a point of the other, not its own.
    const MapInputs map{8, 2, 0.8492, 256};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<StrobePoint> own = PointsOfOrbit(map, ends[k], 3), other = PointsOfOrbit(map, ends[1 - k], 3);
        const StrobePoint image = Mirrored(map, ends[k], 1);
        EXPECT_LT(DistanceToOrbit(image, other), 1e-10);
        EXPECT_GT(DistanceToOrbit(image, own), 1e-3);
    }
}

TEST(Symmetry, ThePitchforksCurveIsWhereTheHalfMapsMultiplierPassesMinusOne)
{
    const Branch symmetric = SymmetricBranch(0.845);
    ASSERT_EQ(symmetric.bifurcations.size(), 1u);
    const Bifurcation& pitchfork = symmetric.bifurcations[0];
    CurveInputs inputs;
    inputs.map = {8, 2, pitchfork.at.value, 256};
    inputs.first = Field::ea3;
    inputs.second = Field::ea2;
    inputs.kind = BifurcationKind::pitchfork;
    inputs.period = 3;
    inputs.point = pitchfork.at.point;
    inputs.from2 = 1.5;
    inputs.to2 = 2.5;
    const BifurcationCurve curve = FollowCurve(inputs);
    EXPECT_TRUE(curve.stopped.empty());
    EXPECT_TRUE(curve.cusps.empty());
    ASSERT_GT(curve.points.size(), 20u);
    EXPECT_EQ(curve.points.front().second, 1.5);
    EXPECT_EQ(curve.points.back().second, 2.5);
    for (std::size_t i = 0; i < curve.points.size(); i += curve.points.size() / 5) {
        const CurvePoint& p = curve.points[i];
        EXPECT_NEAR(p.first, BisectedPitchfork(p.second, p.first, p.point, 1e-6), 1e-9) << p.second;
    }
}
