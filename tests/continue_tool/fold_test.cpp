// A branch through a fold where its orbits are strongly contracting, as
// kelvora-continue follows it: each row against Newton's method at the
// row's fixed inputs and against a Jacobian of differences of the map, the
// saddle followed beyond the fold, each bifurcation listed once, and the
// closed branch claimed only where it comes back to the orbit it left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "continuation/orbit.h"
#include "continuation/period_map.h"
#include "support/run_tool.h"

namespace {

double Number(const std::string& cell)
{
    return std::strtod(cell.c_str(), nullptr);
}

MapInputs At(double a1)
{
    return {a1, 5, 2.455, 256, {}};
}

// The Jacobian of P^4 at u by central differences of the map,
// extrapolated from two widths (Richardson), by rows.
std::array<std::array<double, 2>, 2> DifferenceJacobian(const MapInputs& map, StrobePoint u)
{
    const auto column = [&](double dx, double dy) {
        const StrobePoint up = ApplyPeriods(map, {u.x + dx, u.y + dy}, 4).point;
        const StrobePoint down = ApplyPeriods(map, {u.x - dx, u.y - dy}, 4).point;
        const double width = 2 * (dx + dy);
        return std::pair{(up.x - down.x) / width, (up.y - down.y) / width};
    };
    const auto extrapolated = [&](double dx, double dy) {
        const auto [wideX, wideY] = column(dx, dy);
        const auto [narrowX, narrowY] = column(dx / 2, dy / 2);
        return std::pair{(4 * narrowX - wideX) / 3, (4 * narrowY - wideY) / 3};
    };
    const double h = 1e-6;
    const auto [a, c] = extrapolated(h, 0);
    const auto [b, d] = extrapolated(0, h);
    return {{{a, b}, {c, d}}};
}

// The larger multiplier (the other is some 30 orders of magnitude smaller,
// far below what differences resolve).
double LargerMultiplier(const std::array<std::array<double, 2>, 2>& j)
{
    const double trace = j[0][0] + j[1][1], determinant = j[0][0] * j[1][1] - j[0][1] * j[1][0];
    const double root = std::sqrt(std::fmax(trace * trace / 4 - determinant, 0));
    return trace >= 0 ? trace / 2 + root : trace / 2 - root;
}

// How far one step of Newton's method on P^4(u) − u, with that Jacobian,
// moves u: how far u is from an orbit.
double NewtonStep(const MapInputs& map, StrobePoint u, const std::array<std::array<double, 2>, 2>& j)
{
    const StrobePoint image = ApplyPeriods(map, u, 4).point;
    const double gx = image.x - u.x, gy = image.y - u.y;
    const double a = j[0][0] - 1, b = j[0][1], c = j[1][0], d = j[1][1] - 1;
    const double determinant = a * d - b * c;
    return std::hypot((b * gy - d * gx) / determinant, (c * gx - a * gy) / determinant);
}

bool OnOrbit(const std::vector<StrobePoint>& orbit, StrobePoint p, double within)
{
    for (const StrobePoint& u : orbit)
        if (std::hypot(u.x - p.x, u.y - p.y) <= within)
            return true;
    return false;
}

}  // namespace

TEST(ContinueTool, ABranchThroughAFoldIsOrbitsOnlyFollowsTheSaddleBeyondAndListsEachBifurcationOnce)
{
    // The 1:4 orbit at A1 = 5, A2 = 5, A3 = 2.455 (μ2 about 1e-31) followed
    // up in A1: stable, a flip saddle between two doublings, its fold at
    // A1 = 5.40228; the saddle beyond runs back down to a fold at 4.9539,
    // and the branch goes on, through the orbit's partner under the
    // oscillator's symmetry and its own two doublings and folds, round to
    // the orbit it started from.
    QTemporaryDir dir;
    const Outcome branch =
        RunTool(KELVORA_CONTINUE,
                {"branch", "--separator", ".", "--a1", "5", "--a2", "5", "--a3", "2.455", "--transient-periods", "1000",
                 "--period", "4", "--along", "a1", "6", "--branch", "b.csv", "--bifurcations", "f.csv"},
                "C.UTF-8", {}, dir.path());
    EXPECT_EQ(branch.exitCode, 1);
    EXPECT_EQ(branch.err, Lines{"kelvora-continue: the branch ends before a1 = 6: the branch closes on itself "
                                "(between two folds) and is followed once round"});
    const Lines rows = SplitLines(Contents(dir.filePath("b.csv")));
    ASSERT_GT(rows.size(), 2u);
    // Each row an orbit: Newton's method at the row's inputs, with a
    // Jacobian of differences of the map, would move the row's point by
    // less than 3e-8 (at most 3e-9 on this branch, where the map's rounding
    // errors grow to 3e-10 along the orbit: 3e-7 and more a row that is no
    // orbit), and that Jacobian's multiplier is the row's.
    int saddles = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> row = Cells(rows[i]);
        const StrobePoint u{Number(row[1]), Number(row[2])};
        const double mu = Number(row[3]);
        const MapInputs map = At(Number(row[0]));
        const auto jacobian = DifferenceJacobian(map, u);
        EXPECT_LT(NewtonStep(map, u, jacobian), 3e-8) << rows[i];
        EXPECT_NEAR(LargerMultiplier(jacobian), mu, 1e-3 * (1 + std::fabs(mu))) << rows[i];
        saddles += mu > 1;
    }
    // The saddles beyond both folds.
    EXPECT_GT(saddles, 100);
    // Each bifurcation once: two of a kind at one input are of two orbits
    // (the partners').
    const Lines found = SplitLines(Contents(dir.filePath("f.csv")));
    ASSERT_GE(found.size(), 5u);
    int folds = 0;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const std::vector<std::string> one = Cells(found[i]);
        folds += one[0] == "fold";
        const std::vector<StrobePoint> orbit = PointsOfOrbit(At(Number(one[1])), {Number(one[2]), Number(one[3])}, 4);
        for (std::size_t k = i + 1; k < found.size(); ++k) {
            const std::vector<std::string> other = Cells(found[k]);
            if (other[0] == one[0] && std::fabs(Number(other[1]) - Number(one[1])) < 1e-8) {
                EXPECT_FALSE(OnOrbit(orbit, {Number(other[2]), Number(other[3])}, 1e-6)) << found[i] << " " << found[k];
            }
        }
    }
    EXPECT_EQ(folds, 4);
    // It closes where it comes back: its last step crosses A1 = 5 upwards,
    // as it set out, through the orbit it started from (its point and its
    // multiplier, between the step's two ends, those of that orbit there).
    const std::vector<std::string> first = Cells(rows[1]);
    const std::vector<std::string> before = Cells(rows[rows.size() - 2]), last = Cells(rows.back());
    ASSERT_EQ(Number(first[0]), 5);
    ASSERT_LT(Number(before[0]), 5);
    ASSERT_GT(Number(last[0]), 5);
    const double share = (5 - Number(before[0])) / (Number(last[0]) - Number(before[0]));
    const auto between = [&](int k) { return Number(before[k]) + share * (Number(last[k]) - Number(before[k])); };
    const std::vector<StrobePoint> start = PointsOfOrbit(At(5), {Number(first[1]), Number(first[2])}, 4);
    EXPECT_TRUE(OnOrbit(start, {between(1), between(2)}, 2e-3)) << rows.back();
    EXPECT_NEAR(between(3), Number(first[3]), 0.05) << rows.back();
}
