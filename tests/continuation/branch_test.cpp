// A branch followed in one input, against what is known without the
// driver: its torus where Newton's method at fixed inputs finds the
// multipliers crossing the unit circle, and ranges too narrow for a step.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "continuation/branch.h"
#include "continuation/orbit.h"

TEST(Branch, TheBranchsTorusIsWhereNewtonAtFixedInputsFindsTheMultipliersCrossTheUnitCircle)
{
    // The torus the branch locates, against another method: the orbit found
    // at fixed A3 by Newton's method alone, bisected on whether its complex
    // pair lies inside the unit circle.
    const Branch branch = FollowBranch(BranchOf({3, 5, 1.5, 256}, Field::ea3, 2.0, 1, {-1.8, 0.9}));
    ASSERT_EQ(branch.bifurcations.size(), 1u);
    ASSERT_EQ(branch.bifurcations[0].kind, BifurcationKind::torus);
    EXPECT_EQ(branch.bifurcations[0].status, PointStatus::located);
    const double located = branch.bifurcations[0].at.value;
    StrobePoint start = branch.bifurcations[0].at.point;
    const auto inside = [&](double a3) {
        const Orbit orbit = FindOrbit({3, 5, a3, 256}, start, 1);
        start = orbit.points[0];
        return std::hypot(orbit.multipliers.re1, orbit.multipliers.im1) < 1;
    };
    double low = located - 1e-6, high = located + 1e-6;
    ASSERT_TRUE(inside(low));
    ASSERT_FALSE(inside(high));
    while (high - low > 1e-12) {
        const double middle = (low + high) / 2;
        (inside(middle) ? low : high) = middle;
    }
    EXPECT_NEAR(located, low, 1e-10);
}

TEST(Branch, ABranchAcrossARangeItsStepsCannotResolveIsItsFirstPoint)
{
    // A fiftieth of one unit of the last place rounds away: the branch
    // would stand still, point after point; fifty units it can follow.
    const double from = 1.5;
    const double ulp = std::nextafter(from, 2.0) - from;
    for (const auto& [to, resolved] : {std::pair{from + ulp, false}, std::pair{from + 10 * ulp, false},
                                       std::pair{from - ulp, false}, std::pair{from + 50 * ulp, true}}) {
        EXPECT_EQ(StepsResolve(from, to), resolved) << to - from;
        const Branch branch = FollowBranch(BranchOf({3, 5, from, 256}, Field::ea3, to, 1, {-1.8, 0.9}));
        EXPECT_FALSE(branch.stopped) << *branch.stopped;
        if (!resolved) {
            ASSERT_EQ(branch.points.size(), 1u) << to - from;
            EXPECT_EQ(branch.points[0].value, from);
        } else {
            EXPECT_EQ(branch.points.back().value, to);
            for (std::size_t i = 1; i < branch.points.size(); ++i)
                EXPECT_NE(branch.points[i].value, branch.points[i - 1].value);
        }
    }
}
