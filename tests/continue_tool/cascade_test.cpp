// A period-doubling cascade of the forced oscillator followed with
// kelvora-continue's --doublings, against kelvora-sweep's runs between the
// doublings and against Feigenbaum's constant, which every such cascade
// approaches whatever the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>

#include "support/run_tool.h"

namespace {

double Number(const std::string& cell)
{
    return std::strtod(cell.c_str(), nullptr);
}

// The last run's recorded points (x, y) of a sweep followed up from
// A3 = 2.45, where the run from x0, y0 settles on the 1:4 orbit the cascade
// starts from, each run starting where the one before ended: the attractor
// the cascade's branches are, doubling after doubling.
std::vector<std::pair<double, double>> FollowedUpTo(const QStringList& inputs, const QString& a3)
{
    constexpr int recorded = 256;
    const Outcome sweep = RunTool(KELVORA_SWEEP, inputs + QStringList{"--vary", "a3", "2.45", a3, "50", "--follow",
                                                                       "--transient-periods", "1000", "--periods",
                                                                       QString::number(recorded), "--points", "-"});
    EXPECT_EQ(sweep.exitCode, 0);
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = sweep.out.size() >= recorded ? sweep.out.size() - recorded : 0; i < sweep.out.size(); ++i) {
        const std::vector<std::string> cells = Cells(sweep.out[i]);
        points.emplace_back(Number(cells[3]), Number(cells[4]));
    }
    return points;
}

// The largest distance between a recorded point and the one `shift` periods
// before it.
double Repeats(const std::vector<std::pair<double, double>>& points, std::size_t shift)
{
    double largest = 0;
    for (std::size_t j = shift; j < points.size(); ++j)
        largest = std::fmax(largest, std::hypot(points[j].first - points[j - shift].first,
                                                points[j].second - points[j - shift].second));
    return largest;
}

// The cells of the branch file's stable row of period `period` whose input
// is nearest `input`; none where there is no such row.
std::vector<std::string> StableRowNearest(const Lines& branch, int period, double input)
{
    std::vector<std::string> nearest;
    for (std::size_t i = 1; i < branch.size(); ++i) {
        const std::vector<std::string> cells = Cells(branch[i]);
        if (cells[8] == std::to_string(period) && cells[7] == "1" &&
            (nearest.empty() || std::fabs(Number(cells[0]) - input) < std::fabs(Number(nearest[0]) - input)))
            nearest = cells;
    }
    return nearest;
}

}  // namespace

TEST(ContinueTool, APeriodDoublingCascadeIsFollowedDoublingAfterDoublingAsTheSweepSeesIt)
{
    // The 1:4 response at A1 = 5, A2 = 5 doubles its period five times
    // between A3 = 2.458 and 2.4623, on the way to the chaos beyond.
    QTemporaryDir dir;
    const QStringList inputs = {"--separator", ".", "--a1", "5", "--a2", "5"};
    const Outcome cascade = RunTool(KELVORA_CONTINUE,
                                    QStringList{"branch"} + inputs +
                                        QStringList{"--a3", "2.45", "--transient-periods", "1000", "--along", "a3",
                                                    "2.47", "--doublings", "4", "--branch", "b.csv",
                                                    "--bifurcations", "f.csv"},
                                    "C.UTF-8", {}, dir.path());
    ASSERT_EQ(cascade.exitCode, 0) << (cascade.err.empty() ? "" : cascade.err.back());
    EXPECT_EQ(cascade.err, Lines{});
    const Lines bifurcations = SplitLines(Contents(dir.filePath("f.csv")));
    ASSERT_EQ(bifurcations.size(), 6u);
    std::vector<double> at;
    for (std::size_t k = 1; k < bifurcations.size(); ++k) {
        const std::vector<std::string> cells = Cells(bifurcations[k]);
        EXPECT_EQ(cells[0], "doubling");
        EXPECT_EQ(cells[4], std::to_string(2 << k)) << bifurcations[k];
        at.push_back(Number(cells[1]));
    }
    EXPECT_NEAR(at[0], 2.45826, 1e-5);
    // From another start of the range (and so other steps, and the orbit's
    // other point first), the same doublings.
    const Outcome closer = RunTool(KELVORA_CONTINUE, QStringList{"branch"} + inputs +
                                                         QStringList{"--a3", "2.457", "--transient-periods", "1000",
                                                                     "--along", "a3", "2.4625", "--doublings", "4",
                                                                     "--bifurcations", "-"});
    ASSERT_EQ(closer.exitCode, 0) << (closer.err.empty() ? "" : closer.err.back());
    ASSERT_EQ(closer.out.size(), bifurcations.size());
    for (std::size_t k = 1; k < closer.out.size(); ++k)
        EXPECT_NEAR(Number(Cells(closer.out[k])[1]), at[k - 1], 1e-10) << closer.out[k];
    // Each interval between doublings about δ = 4.6692 times the next.
    for (std::size_t k = 2; k + 1 < at.size(); ++k)
        EXPECT_NEAR((at[k] - at[k - 1]) / (at[k + 1] - at[k]), 4.6692, 0.1) << k;

    // The sweep from x0, y0: period 4 before the first doubling. Followed
    // up from there, its points between each two doublings repeat after the
    // period of the branch born at the first of them and not after half of
    // it, and hold that branch's point.
    const QString below = QString::number(at[0] - 1e-3, 'g', 17);
    const Outcome before = RunTool(KELVORA_SWEEP, inputs + QStringList{"--vary", "a3", below, below, "1",
                                                                        "--transient-periods", "3000", "--runs", "-"});
    ASSERT_EQ(before.exitCode, 0);
    ASSERT_EQ(before.out.size(), 2u);
    EXPECT_EQ(Cells(before.out[1])[3], "periodic");
    EXPECT_EQ(Cells(before.out[1])[4], "4");
    const Lines branch = SplitLines(Contents(dir.filePath("b.csv")));
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const int period = 8 << k;
        // The doubled branch's stable point nearest the middle of its
        // interval, and the sweep there.
        const double middle = (at[k] + at[k + 1]) / 2;
        const std::vector<std::string> nearest = StableRowNearest(branch, period, middle);
        ASSERT_FALSE(nearest.empty()) << period;
        EXPECT_GT(Number(nearest[0]), at[k]);
        EXPECT_LT(Number(nearest[0]), at[k + 1]);
        const std::vector<std::pair<double, double>> points = FollowedUpTo(inputs, QString::fromStdString(nearest[0]));
        ASSERT_EQ(points.size(), 256u);
        EXPECT_LT(Repeats(points, period), 1e-9) << period;
        EXPECT_GT(Repeats(points, period / 2), 1e-3) << period;
        double closest = INFINITY;
        for (const auto& [x, y] : points)
            closest = std::fmin(closest, std::hypot(x - Number(nearest[1]), y - Number(nearest[2])));
        EXPECT_LT(closest, 1e-9) << period << " at a3 = " << nearest[0];
    }
}

TEST(ContinueTool, EachDoubledBranchStartsStableAheadOfItsOwnDoublingOrTheCascadeSaysWhyItEnds)
{
    // Six doublings: the sixth, of the period-128 branch, where an
    // independent check (its own map in long double, Newton's method, the
    // multiplier bisected) puts it, and the last interval 4.672 times the
    // next, as Feigenbaum's δ has it.
    QTemporaryDir dir;
    const QStringList inputs = {"branch", "--separator", ".", "--a1", "5", "--a2", "5", "--a3", "2.455",
                                "--transient-periods", "1000", "--along", "a3", "2.4625"};
    const Outcome six = RunTool(KELVORA_CONTINUE, inputs + QStringList{"--doublings", "5", "--branch", "b.csv",
                                                                        "--bifurcations", "-"},
                                "C.UTF-8", {}, dir.path());
    ASSERT_EQ(six.exitCode, 0) << (six.err.empty() ? "" : six.err.back());
    EXPECT_EQ(six.err, Lines{});
    ASSERT_EQ(six.out.size(), 7u);
    std::vector<double> at;
    for (std::size_t k = 1; k < six.out.size(); ++k) {
        const std::vector<std::string> cells = Cells(six.out[k]);
        EXPECT_EQ(cells[0], "doubling");
        EXPECT_EQ(cells[4], std::to_string(2 << k)) << six.out[k];
        EXPECT_EQ(cells[5], "located");
        at.push_back(Number(cells[1]));
    }
    EXPECT_NEAR(at[5], 2.4622757034928338, 1e-10);
    EXPECT_NEAR((at[4] - at[3]) / (at[5] - at[4]), 4.672, 0.005);
    // Each doubled branch starts stable, past the doubling it was born at
    // and before its own.
    const Lines branch = SplitLines(Contents(dir.filePath("b.csv")));
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const std::string period = std::to_string(8 << k);
        const auto start = std::find_if(branch.begin() + 1, branch.end(),
                                        [&](const std::string& row) { return Cells(row)[8] == period; });
        ASSERT_NE(start, branch.end()) << period;
        const std::vector<std::string> cells = Cells(*start);
        EXPECT_EQ(cells[7], "1") << *start;
        EXPECT_GT(Number(cells[0]), at[k]) << *start;
        EXPECT_LT(Number(cells[0]), at[k + 1]) << *start;
    }

    // Asked for more than rounding lets the doubled orbits be told from the
    // orbits they are born of, or the branches be followed: each doubling
    // found is written (ten, to period 2048), and where no stable doubled
    // orbit can be started or its branch not followed to its doubling, the
    // cascade says so and fails. At M = 64, where the same cascade ends
    // alike in a quarter of the time (9 s; 40 s at M = 256, each map of the
    // period-4096 branch a million steps).
    const Outcome deep = RunTool(KELVORA_CONTINUE, inputs + QStringList{"--doublings", "12", "--steps-per-period", "64",
                                                                         "--bifurcations", "-"});
    EXPECT_EQ(deep.exitCode, 1);
    ASSERT_GE(deep.out.size(), 11u);
    ASSERT_LT(deep.out.size(), 14u);
    for (std::size_t k = 1; k < deep.out.size(); ++k)
        EXPECT_EQ(Cells(deep.out[k])[4], std::to_string(2 << k)) << deep.out[k];
    const std::string doubled = std::to_string(4 << (deep.out.size() - 1));
    ASSERT_EQ(deep.err.size(), 1u);
    const std::string notStarted = "kelvora-continue: the cascade ends after " + std::to_string(deep.out.size() - 1) +
                                   " doublings: no stable orbit of period " + doubled + " starts within ";
    const std::string notFollowed = "kelvora-continue: the branch of period " + doubled + " ends before its doubling: ";
    EXPECT_TRUE(deep.err[0].rfind(notStarted, 0) == 0 || deep.err[0].rfind(notFollowed, 0) == 0) << deep.err[0];
}

TEST(ContinueTool, TheCascadeGoesOnWhereItsDoubledOrbitsLieCloserThanAFixedToleranceToTheOrbitsTheyDouble)
{
    // The period-512 orbit starts 4.4e-9 from the period-256 orbit it is
    // born of: far more than the map's rounding there, and so another
    // orbit. Seven doublings past the first, the intervals still shrink by
    // Feigenbaum's δ = 4.669.
    QTemporaryDir dir;
    const Outcome seven = RunTool(KELVORA_CONTINUE,
                                  QStringList{"branch", "--separator", ".", "--a1", "5", "--a2", "5", "--a3", "2.455",
                                              "--transient-periods", "1000", "--along", "a3", "2.4625", "--doublings",
                                              "7", "--branch", "b.csv", "--bifurcations", "-"},
                                  "C.UTF-8", {}, dir.path());
    ASSERT_EQ(seven.exitCode, 0) << (seven.err.empty() ? "" : seven.err.back());
    EXPECT_EQ(seven.err, Lines{});
    ASSERT_EQ(seven.out.size(), 9u);
    std::vector<double> at;
    for (std::size_t k = 1; k < seven.out.size(); ++k) {
        EXPECT_EQ(Cells(seven.out[k])[4], std::to_string(2 << k)) << seven.out[k];
        at.push_back(Number(Cells(seven.out[k])[1]));
    }
    EXPECT_NEAR((at[6] - at[5]) / (at[7] - at[6]), 4.669, 0.01);
    EXPECT_NEAR((at[5] - at[4]) / (at[6] - at[5]), 4.669, 0.01);
    // The period-256 and period-512 branches' stable points nearest the
    // middle of their intervals, run on by the sweep from that point: after
    // q periods, and after q more, the run is back on it, after q/2 far off
    // (the run's points in between, through the orbit's fast stretches,
    // carry the point's last digits grown a hundred thousand times).
    const Lines branch = SplitLines(Contents(dir.filePath("b.csv")));
    for (std::size_t k = 5; k + 1 < at.size(); ++k) {
        const int period = 8 << k;
        const double middle = (at[k] + at[k + 1]) / 2;
        const std::vector<std::string> nearest = StableRowNearest(branch, period, middle);
        ASSERT_FALSE(nearest.empty()) << period;
        const QString a3 = QString::fromStdString(nearest[0]);
        const Outcome run = RunTool(
            KELVORA_SWEEP, {"--separator", ".", "--a1", "5", "--a2", "5", "--x0", QString::fromStdString(nearest[1]),
                            "--y0", QString::fromStdString(nearest[2]), "--vary", "a3", a3, a3, "1",
                            "--transient-periods", "0", "--periods", QString::number(2 * period), "--points", "-"});
        ASSERT_EQ(run.exitCode, 0);
        std::vector<std::pair<double, double>> points{{Number(nearest[1]), Number(nearest[2])}};
        for (std::size_t i = 1; i < run.out.size(); ++i)
            points.emplace_back(Number(Cells(run.out[i])[3]), Number(Cells(run.out[i])[4]));
        ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * period + 1));
        const auto apart = [&](std::size_t i, std::size_t j) {
            return std::hypot(points[i].first - points[j].first, points[i].second - points[j].second);
        };
        const auto q = static_cast<std::size_t>(period);
        EXPECT_LT(apart(q, 0), 1e-11) << period;
        EXPECT_LT(apart(2 * q, q), 1e-11) << period;
        EXPECT_GT(apart(q / 2, 0), 1e-9) << period;
        EXPECT_GT(apart(q + q / 2, q), 1e-9) << period;
    }
}
