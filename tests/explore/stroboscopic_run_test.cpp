// The explorer's stroboscopic runs and their classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"
#include "failure.h"
#include "run/number_text.h"

namespace {

StroboscopicInputs Inputs(double A1, double A2, double A3)
{
    StroboscopicInputs inputs;
    inputs.x0 = 0.01;
    inputs.y0 = 0.01;
    inputs.A1 = A1;
    inputs.A2 = A2;
    inputs.A3 = A3;
    return inputs;
}

}  // namespace

TEST(StroboscopicRun, TheStepIsAPeriodOverItsStepsRoundedOnce)
{
    EXPECT_EQ(StroboscopicStep(1.0, 1), 6.283185307179586);  // 2π
    EXPECT_EQ(StroboscopicStep(2.0, 2), 1.5707963267948966);  // π/2
    EXPECT_THROW(StroboscopicStep(0.0, 256), EZeroDivide);
    EXPECT_THROW(StroboscopicStep(1e-320, 256), EOverflow);
}

TEST(StroboscopicRun, PointCountsThatDoNotFitAreRefused)
{
    StroboscopicInputs inputs = Inputs(0.1, 5, 1.5);
    EXPECT_EQ(StroboscopicPointCount(inputs), 200 * 256 + 1);
    inputs.periods = 0;
    EXPECT_FALSE(StroboscopicPointCount(inputs));
    inputs.periods = 100;
    inputs.stepsPerPeriod = 0;
    EXPECT_FALSE(StroboscopicPointCount(inputs));
    inputs.stepsPerPeriod = 1 << 24;
    EXPECT_FALSE(StroboscopicPointCount(inputs));  // 200 · 2^24 points
}

TEST(StroboscopicRun, AFailureIsAResultWithThePointsBeforeIt)
{
    // The state overflows after some periods.
    StroboscopicInputs inputs = Inputs(1.5, 5, 5);
    inputs.x0 = 1e100;
    inputs.transientPeriods = 0;
    const StroboscopicRun run = RunStroboscopic(inputs);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(*run.failure, "Floating point overflow.");
    EXPECT_LT(run.points.size(), 100u);
    EXPECT_EQ(Classify(run).kind, RunClass::Kind::failed);
}

// Runs that share their forcing are run together; each keeps, to the last
// bit, what it gives alone: points, step, exponent, and its failure where it
// fails while the others go on.
TEST(StroboscopicRun, RunsTogetherGiveWhatEachGivesAlone)
{
    // Negative damping: the second and third grow without bound and
    // overflow, after different numbers of periods.
    std::vector<StroboscopicInputs> inputs = {Inputs(3, 5, 1.788),      Inputs(-0.01, 5, 1.788),
                                              Inputs(-0.003, 5, 1.788),  Inputs(0.2, 0.2, 1.788),
                                              Inputs(1, 1, 1.788),       Inputs(-0.01, 2, 1.788),
                                              Inputs(0.1, 5, 1.788),     Inputs(3, 0, 1.788)};
    inputs[0].lyapunov = true;
    inputs[1].x0 = inputs[2].x0 = 1;
    inputs[3].lyapunov = true;
    inputs[3].y0 = -0.5;
    inputs[5].x0 = 1.5;
    inputs[6].lyapunov = true;
    for (StroboscopicInputs& in : inputs) {
        in.stepsPerPeriod = 64;
        in.transientPeriods = 0;
        in.periods = 40;
    }
    std::vector<StroboscopicRun> alone;
    for (const StroboscopicInputs& in : inputs)
        alone.push_back(RunStroboscopic(in));
    ASSERT_EQ(inputs.size(), largestGroup);
    ASSERT_TRUE(alone[1].failure && alone[2].failure && alone[5].failure);
    EXPECT_LT(alone[1].points.size(), alone[2].points.size());
    ASSERT_FALSE(alone[0].failure || alone[3].failure || alone[6].failure);
    const auto same = [](const StroboscopicRun& a, const StroboscopicRun& b) {
        return a.h == b.h && a.lyapunov == b.lyapunov && a.failure == b.failure &&
               std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                          [](StrobePoint p, StrobePoint q) { return p.x == q.x && p.y == q.y; });
    };
    // Every group of consecutive runs, of every size.
    for (std::size_t first = 0; first < inputs.size(); ++first)
        for (std::size_t count = 1; first + count <= inputs.size(); ++count) {
            const std::vector<StroboscopicInputs> group(inputs.begin() + first, inputs.begin() + first + count);
            const std::vector<StroboscopicRun> together = RunStroboscopicGroup(group);
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_TRUE(same(together[i], alone[first + i])) << "run " << first + i << " of " << count;
        }
    // A step that cannot be made fails every run of the group alike.
    std::vector<StroboscopicInputs> noStep(2, Inputs(1, 1, 0));
    noStep[1].A2 = 2;
    for (const StroboscopicRun& run : RunStroboscopicGroup(noStep)) {
        EXPECT_FALSE(run.h);
        EXPECT_EQ(run.failure, "Floating point division by zero.");
    }
}

TEST(RunClass, TheSmallestPeriodWithinTheTolerance)
{
    const auto runOf = [](std::vector<StrobePoint> points) {
        StroboscopicRun run;
        run.points = std::move(points);
        return run;
    };
    std::vector<StrobePoint> three;
    for (int j = 0; j < 30; ++j)
        three.push_back({j % 3 + 1e-9 * (j % 2), -2.0 * (j % 3)});
    const RunClass period3 = Classify(runOf(three));
    EXPECT_EQ(period3.kind, RunClass::Kind::periodic);
    EXPECT_EQ(period3.period, 3);
    std::vector<StrobePoint> wandering;
    for (int j = 0; j < 100; ++j)
        wandering.push_back({std::cos(j * 0.7), std::sin(j * 0.7)});
    EXPECT_EQ(Classify(runOf(wandering)).kind, RunClass::Kind::notPeriodic);
    // Seventeen forcing periods is beyond the longest period.
    std::vector<StrobePoint> seventeen;
    for (int j = 0; j < 100; ++j)
        seventeen.push_back({static_cast<double>(j % 17), 0});
    EXPECT_EQ(Classify(runOf(seventeen)).kind, RunClass::Kind::notPeriodic);
}

TEST(RunClass, TheTextbookCases)
{
    // Locked, quasi-periodic and chaotic, 256 steps a period, 100 periods
    // let pass and 100 recorded.
    const RunClass locked = Classify(RunStroboscopic(Inputs(0.1, 5, 1.5)));
    EXPECT_EQ(locked.kind, RunClass::Kind::periodic);
    EXPECT_EQ(locked.period, 1);
    EXPECT_EQ(Classify(RunStroboscopic(Inputs(0.2, 0.2, 1.1))).kind, RunClass::Kind::notPeriodic);
    EXPECT_EQ(Classify(RunStroboscopic(Inputs(3, 5, 1.788))).kind, RunClass::Kind::notPeriodic);
}

namespace {

// The exponent estimated without the linearised step: a second run started
// 10^-9 away from the first at the start of each recorded period, its
// separation after the period measured and scaled back (the forcing's phase
// restarts with each period, some 10^-16 off).
double TwoRunEstimate(StroboscopicInputs inputs)
{
    inputs.lyapunov = false;
    inputs.periods = 1;
    const StroboscopicRun start = RunStroboscopic(inputs);
    StrobePoint point = start.points.at(0);
    inputs.transientPeriods = 0;
    const double apart = 1e-9;
    double dx = apart;
    double dy = 0;
    double sum = 0;
    const int periods = 100;
    for (int j = 0; j < periods; ++j) {
        inputs.x0 = point.x;
        inputs.y0 = point.y;
        const StrobePoint a = RunStroboscopic(inputs).points.at(0);
        inputs.x0 = point.x + dx;
        inputs.y0 = point.y + dy;
        const StrobePoint b = RunStroboscopic(inputs).points.at(0);
        const double separation = std::hypot(b.x - a.x, b.y - a.y);
        sum += std::log(separation / apart);
        dx = (b.x - a.x) / separation * apart;
        dy = (b.y - a.y) / separation * apart;
        point = a;
    }
    return sum / (periods * inputs.stepsPerPeriod * *start.h);
}

}  // namespace

TEST(Lyapunov, LockedQuasiPeriodicAndChaoticAgainstTwoNearbyRuns)
{
    struct Case {
        double A1, A2, A3;
        double low, high;  // where the exponent must lie
    };
    // The bounds hold the figures of a plain double RK4 outside the project
    // (−0.31, 0.001, 0.16) and a hundred periods' spread.
    const Case cases[] = {
        {0.1, 5, 1.5, -0.34, -0.28},
        {0.2, 0.2, 1.1, -0.01, 0.01},
        {3, 5, 1.788, 0.1, 0.3},
    };
    for (const Case& c : cases) {
        StroboscopicInputs inputs = Inputs(c.A1, c.A2, c.A3);
        inputs.lyapunov = true;
        const StroboscopicRun run = RunStroboscopic(inputs);
        ASSERT_TRUE(run.lyapunov) << c.A1;
        EXPECT_GT(*run.lyapunov, c.low) << c.A1;
        EXPECT_LT(*run.lyapunov, c.high) << c.A1;
        EXPECT_NEAR(*run.lyapunov, TwoRunEstimate(inputs), 0.05) << c.A1;
        // Asked for or not, the points are the same.
        inputs.lyapunov = false;
        const StroboscopicRun plain = RunStroboscopic(inputs);
        EXPECT_FALSE(plain.lyapunov);
        ASSERT_EQ(plain.points.size(), run.points.size());
        for (std::size_t j = 0; j < run.points.size(); ++j)
            EXPECT_TRUE(plain.points[j].x == run.points[j].x && plain.points[j].y == run.points[j].y);
    }
}

#ifdef KELVORA_BATCH
namespace {

// The lines of kelvora-batch's listing.
std::vector<std::string> BatchLines(const std::string& arguments)
{
    std::vector<std::string> lines;
    std::FILE* pipe = popen((std::string(KELVORA_BATCH) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return lines;
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    pclose(pipe);
    return lines;
}

}  // namespace

TEST(ExplorerAgainstTheBatchTool, StroboscopicPointsAreItsPointsToTheLastBit)
{
    StroboscopicInputs inputs = Inputs(3, 5, 1.788);
    inputs.transientPeriods = 3;
    inputs.periods = 3;
    const StroboscopicRun run = RunStroboscopic(inputs);
    ASSERT_FALSE(run.failure);
    ASSERT_EQ(run.points.size(), 3u);
    for (int j = 1; j <= 3; ++j) {
        const int n = (inputs.transientPeriods + j) * inputs.stepsPerPeriod;
        // The listing, then the series with 17 digits, both on stdout.
        const std::vector<std::string> lines =
            BatchLines("--separator . --details --x0 0.01 --y0 0.01 --a1 3 --a2 5 --a3 1.788 --h " +
                       SeventeenDigits(*run.h) + " --k " + std::to_string(n + 1) + " --series /dev/stdout");
        const std::string x = "X[ " + std::to_string(n) + " ]= " + FormatNumber(run.points[j - 1].x, ".");
        const std::string y = "Y[ " + std::to_string(n) + " ]= " + FormatNumber(run.points[j - 1].y, ".");
        EXPECT_NE(std::find(lines.begin(), lines.end(), x), lines.end()) << x;
        EXPECT_NE(std::find(lines.begin(), lines.end(), y), lines.end()) << y;
        const std::string row = "," + SeventeenDigits(run.points[j - 1].x) + "," + SeventeenDigits(run.points[j - 1].y);
        const std::string& last = lines.back();
        EXPECT_EQ(last.substr(0, last.find(',')), std::to_string(n));
        EXPECT_TRUE(last.size() > row.size() && last.compare(last.size() - row.size(), row.size(), row) == 0)
            << last << " against " << row;
    }
}
#endif
