// The explorer's stroboscopic runs and their classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "explore/exponents.h"
#include "explore/rotation.h"
#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"
#include "explore/tangent_step.h"
#include "model/integrate.h"
#include "model/sample_point.h"
#include "model/step_forcing.h"
#include "failure.h"
#include "run/number_text.h"
#include "support/strobe_inputs.h"

TEST(StroboscopicRun, TheStepIsAPeriodOverItsStepsRoundedOnce)
{
    EXPECT_EQ(StroboscopicStep(1.0, 1), 6.283185307179586);  // 2π
    EXPECT_EQ(StroboscopicStep(2.0, 2), 1.5707963267948966);  // π/2
    EXPECT_THROW(StroboscopicStep(0.0, 256), EZeroDivide);
    EXPECT_THROW(StroboscopicStep(1e-320, 256), EOverflow);
}

TEST(StroboscopicRun, PointCountsThatDoNotFitAreRefused)
{
    StroboscopicInputs inputs = StrobeInputs(0.1, 5, 1.5);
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
    StroboscopicInputs inputs = StrobeInputs(1.5, 5, 5);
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
    std::vector<StroboscopicInputs> inputs = {StrobeInputs(3, 5, 1.788),      StrobeInputs(-0.01, 5, 1.788),
                                              StrobeInputs(-0.003, 5, 1.788),  StrobeInputs(0.2, 0.2, 1.788),
                                              StrobeInputs(1, 1, 1.788),       StrobeInputs(-0.01, 2, 1.788),
                                              StrobeInputs(0.1, 5, 1.788),     StrobeInputs(3, 0, 1.788)};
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
    std::vector<StroboscopicInputs> noStep(2, StrobeInputs(1, 1, 0));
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
    const RunClass locked = Classify(RunStroboscopic(StrobeInputs(0.1, 5, 1.5)));
    EXPECT_EQ(locked.kind, RunClass::Kind::periodic);
    EXPECT_EQ(locked.period, 1);
    EXPECT_EQ(Classify(RunStroboscopic(StrobeInputs(0.2, 0.2, 1.1))).kind, RunClass::Kind::notPeriodic);
    EXPECT_EQ(Classify(RunStroboscopic(StrobeInputs(3, 5, 1.788))).kind, RunClass::Kind::notPeriodic);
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
        StroboscopicInputs inputs = StrobeInputs(c.A1, c.A2, c.A3);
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

namespace {

// The linearised step written out on its own, stage points and all: the
// Runge–Kutta scheme applied to the variational equation d' = J(x, y)·d.
Displacement LinearisedStep(double x, double y, Displacement d, const OscillatorParams& p, const StepForcing& f)
{
    using L = Extended;
    const double h = p.h;
    const auto jacobianTimes = [&](double xs, double ys, L dx, L dy, L& kx, L& ky) {
        kx = dy;
        ky = ((L(-2) * p.A1) * xs * ys - 1) * dx + ((1 - L(xs) * xs) * p.A1) * dy;
    };
    const double ky1 = RightSide(f.cStart, x, y, p.A1, p.A2);
    const double x2 = RoundToDouble((L(y) * 0.5) * h + x);
    const double y2 = RoundToDouble((L(ky1) * 0.5) * h + y);
    const double ky2 = RightSide(f.cMid, x2, y2, p.A1, p.A2);
    const double x3 = RoundToDouble((L(y2) * 0.5) * h + x);
    const double y3 = RoundToDouble((L(ky2) * 0.5) * h + y);
    const double ky3 = RightSide(f.cMid, x3, y3, p.A1, p.A2);
    const double x4 = RoundToDouble(static_cast<L>(y3) * h + x);
    const double y4 = RoundToDouble(static_cast<L>(ky3) * h + y);
    L ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4;
    jacobianTimes(x, y, d.dx, d.dy, ax1, ay1);
    jacobianTimes(x2, y2, (ax1 * 0.5) * h + d.dx, (ay1 * 0.5) * h + d.dy, ax2, ay2);
    jacobianTimes(x3, y3, (ax2 * 0.5) * h + d.dx, (ay2 * 0.5) * h + d.dy, ax3, ay3);
    jacobianTimes(x4, y4, ax3 * h + d.dx, ay3 * h + d.dy, ax4, ay4);
    return {RoundToDouble(((((2 * ax2 + ax1) + 2 * ax3) + ax4) * h) * sixth + d.dx),
            RoundToDouble(((((2 * ay2 + ay1) + 2 * ay3) + ay4) * h) * sixth + d.dy)};
}

bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(Tangent, TheStepCarriesTheLinearisedStepOfEachColumnAndKeepsTheStatesDigits)
{
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> coordinate(-4, 4), coefficient(0, 6), frequency(0.1, 10);
    for (int i = 0; i < 20000; ++i) {
        OscillatorParams p;
        p.A1 = coefficient(random);
        p.A2 = coefficient(random);
        p.A3 = frequency(random);
        p.h = StroboscopicStep(p.A3, 1 + static_cast<std::int32_t>(random() % 512));
        p.k = 1 << 20;
        const StepForcing f = ForcingOfStep<ExtendedCos>(static_cast<std::int32_t>(random() % 100000), p, nullptr);
        const double x = coordinate(random), y = coordinate(random) * 3;
        const Displacement d{coordinate(random), coordinate(random)};
        Tangent<2> matrix{{d, {1, 0}}};
        Tangent<1> column{{d}};
        const StepResult state = RungeKuttaStep(x, y, p, f);
        const StepResult withMatrix = StepWithTangent(x, y, matrix, p, f);
        const StepResult withColumn = StepWithTangent(x, y, column, p, f);
        ASSERT_TRUE(Same(withMatrix.xn, state.xn) && Same(withMatrix.yn, state.yn)) << i;
        ASSERT_TRUE(Same(withColumn.xn, state.xn) && Same(withColumn.yn, state.yn)) << i;
        const Displacement expected[] = {LinearisedStep(x, y, d, p, f), LinearisedStep(x, y, {1, 0}, p, f)};
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE(Same(matrix[c].dx, expected[c].dx) && Same(matrix[c].dy, expected[c].dy)) << i << " " << c;
        ASSERT_TRUE(Same(column[0].dx, expected[0].dx) && Same(column[0].dy, expected[0].dy)) << i;
    }
}

TEST(Tangent, ItsColumnsAreTheStepsDerivativesByDifferences)
{
    OscillatorParams p;
    p.A1 = 3;
    p.A2 = 5;
    p.A3 = 1.788;
    p.h = StroboscopicStep(p.A3, 256);
    p.k = 1 << 20;
    const StepForcing f = ForcingOfStep<ExtendedCos>(1234, p, nullptr);
    const double x = 1.3, y = -0.7, e = 1e-6;
    Tangent<2> matrix{{{1, 0}, {0, 1}}};
    StepWithTangent(x, y, matrix, p, f);
    const StepResult right = RungeKuttaStep(x + e, y, p, f), left = RungeKuttaStep(x - e, y, p, f);
    const StepResult up = RungeKuttaStep(x, y + e, p, f), down = RungeKuttaStep(x, y - e, p, f);
    EXPECT_NEAR(matrix[0].dx, (right.xn - left.xn) / (2 * e), 1e-8);
    EXPECT_NEAR(matrix[0].dy, (right.yn - left.yn) / (2 * e), 1e-8);
    EXPECT_NEAR(matrix[1].dx, (up.xn - down.xn) / (2 * e), 1e-8);
    EXPECT_NEAR(matrix[1].dy, (up.yn - down.yn) / (2 * e), 1e-8);
}

namespace {

// The window's own integration of a run's inputs with the run's step: every
// point as far as it got, and its failure.
struct Integration {
    std::vector<SamplePoint> XY;
    std::int32_t stored = 0;
    std::optional<std::string> failure;
};

// The window's inputs of a run with its step.
OscillatorParams ParamsOf(const StroboscopicInputs& inputs, double h)
{
    OscillatorParams params;
    params.h = h;
    params.k = *StroboscopicPointCount(inputs);
    params.A1 = inputs.A1;
    params.A2 = inputs.A2;
    params.A3 = inputs.A3;
    params.x0 = inputs.x0;
    params.y0 = inputs.y0;
    return params;
}

Integration WindowsIntegration(const StroboscopicInputs& inputs, double h)
{
    const OscillatorParams params = ParamsOf(inputs, h);
    Integration integration;
    std::vector<SamplePoint> XT(static_cast<std::size_t>(params.k));
    integration.XY.resize(XT.size());
    XT[0] = {0, inputs.x0};
    integration.XY[0] = {inputs.x0, inputs.y0};
    try {
        IntegrateWith<ExtendedCos>(params, XT.data(), integration.XY.data(),
                                   [&](std::int32_t n) { integration.stored = n; }, false);
    } catch (...) {
        integration.failure = FailureBoxText(CurrentFailure().Message());
    }
    return integration;
}

}  // namespace

TEST(StroboscopicRun, ItsPointsAreTheWindowsIntegrationsPointsAFailureIncluded)
{
    struct Case {
        StroboscopicInputs inputs;
        bool fails;
    };
    // Sixteen steps a period are too few here: the run overflows in its 38th
    // period, after 27 recorded ones.
    StroboscopicInputs coarse = StrobeInputs(3, 5, 1.9076923076923078);
    coarse.stepsPerPeriod = 16;
    coarse.transientPeriods = 10;
    const Case cases[] = {{StrobeInputs(0.1, 5, 1.5), false}, {StrobeInputs(3, 5, 1.788), false}, {coarse, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs.A3);
        StroboscopicInputs inputs = c.inputs;
        inputs.lyapunov = true;  // the tangent carried beside the state changes none of its digits
        const StroboscopicRun run = RunStroboscopic(inputs);
        ASSERT_TRUE(run.h);
        const Integration window = WindowsIntegration(inputs, *run.h);
        EXPECT_EQ(run.failure, window.failure);
        EXPECT_EQ(window.failure.has_value(), c.fails);
        const std::int32_t m = inputs.stepsPerPeriod;
        const std::size_t recorded = static_cast<std::size_t>(std::max(0, window.stored / m - inputs.transientPeriods));
        ASSERT_EQ(run.points.size(), recorded);
        EXPECT_EQ(recorded, c.fails ? 27u : 100u);
        for (std::size_t j = 0; j < recorded; ++j) {
            const SamplePoint& point = window.XY[static_cast<std::size_t>((inputs.transientPeriods + 1 + j) * m)];
            EXPECT_TRUE(Same(run.points[j].x, point.X) && Same(run.points[j].y, point.Y)) << j;
        }
    }
}

TEST(Rotation, TheTurnsAreTheAnglesTurnedAndLockedRunsAreLockedToTheirTongue)
{
    // Runs in the tongues of a map at A1 = 3, 128 steps a period: the ratio
    // p:q each is locked to, and where n:m locking puts the tongue, A3 near
    // (q/p) times the free oscillation's angular frequency (about 0.71).
    struct Case {
        double A3, A2;
        int p, q;
    };
    const Case cases[] = {{0.75, 0.5, 1, 1},  {1.404040404040404, 1.0126582278481013, 1, 2},
                          {2.1313131313131315, 0.30379746835443039, 1, 3}, {1.1616161616161615, 1.3164556962025316, 2, 3},
                          {1.606060606060606, 1.9240506329113924, 2, 5}, {1.2424242424242424, 1.3164556962025316, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + ":" + std::to_string(c.q));
        StroboscopicInputs inputs = StrobeInputs(3, c.A2, c.A3);
        inputs.stepsPerPeriod = 128;
        const StroboscopicRun run = RunStroboscopic(inputs);
        const RunClass runClass = Classify(run);
        const Rotation rotation = RotationOf(run, runClass);
        ASSERT_EQ(runClass.kind, RunClass::Kind::periodic);
        ASSERT_TRUE(rotation.turns && rotation.number);
        // p turns in the period of q forcing periods, reduced to p:q.
        const int gcd = std::gcd(*rotation.turns, runClass.period);
        EXPECT_EQ(*rotation.turns / gcd, c.p);
        EXPECT_EQ(runClass.period / gcd, c.q);
        EXPECT_NEAR(*rotation.number, static_cast<double>(c.p) / c.q, 1e-12);
        EXPECT_NEAR(c.A3 * c.p / c.q, 0.71, 0.07);
        // The angle (x, y) turns through over the recorded periods, summed
        // step by step on the window's own integration, clockwise positive.
        const Integration window = WindowsIntegration(inputs, *run.h);
        ASSERT_FALSE(window.failure);
        double angle = 0;
        const std::size_t first = static_cast<std::size_t>(inputs.transientPeriods) * 128;
        for (std::size_t n = first + 1; n < window.XY.size(); ++n) {
            const SamplePoint& a = window.XY[n - 1];
            const SamplePoint& b = window.XY[n];
            angle -= std::atan2(a.X * b.Y - a.Y * b.X, a.X * b.X + a.Y * b.Y);
        }
        const double turns = angle / (2 * std::numbers::pi) / inputs.periods;
        EXPECT_NEAR(*rotation.number, turns, 0.25 / inputs.periods);
    }
    // A run that is not locked has a rotation number and no p; a failed one
    // neither.
    const StroboscopicRun quasiPeriodic = RunStroboscopic(StrobeInputs(0.2, 0.2, 1.1));
    const Rotation free = RotationOf(quasiPeriodic, Classify(quasiPeriodic));
    EXPECT_TRUE(free.number && !free.turns);
    StroboscopicInputs failing = StrobeInputs(3, 5, 0);
    const StroboscopicRun failed = RunStroboscopic(failing);
    const Rotation none = RotationOf(failed, Classify(failed));
    EXPECT_TRUE(!none.number && !none.turns);
}

TEST(Lyapunov, TheTwoExponentsSumToTheMeanDivergenceAndHoldAtAnyTransient)
{
    // λ1 + λ2 is the mean of the divergence A1·(1 − x²) along the recorded
    // steps (the area the tangent spans grows by its integral), whatever the
    // run: locked, quasi-periodic, chaotic, after 2,000 transient periods.
    struct Case {
        double A1, A2, A3;
        std::int32_t transient;
    };
    const Case cases[] = {{0.1, 5, 1.5, 100}, {0.2, 0.2, 1.1, 100}, {3, 5, 1.788, 100}, {3, 5, 1.788, 2000},
                          {3, 5, 1.5, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.A1) + " " + std::to_string(c.A3) + " " + std::to_string(c.transient));
        StroboscopicInputs inputs = StrobeInputs(c.A1, c.A2, c.A3);
        inputs.transientPeriods = c.transient;
        inputs.lyapunov = true;
        const StroboscopicRun run = RunStroboscopic(inputs);
        ASSERT_FALSE(run.failure) << *run.failure;
        ASSERT_TRUE(run.lyapunov && run.lyapunov2);
        EXPECT_GE(*run.lyapunov, *run.lyapunov2);
        const Integration window = WindowsIntegration(inputs, *run.h);
        ASSERT_FALSE(window.failure);
        double divergence = 0;
        const std::size_t first = static_cast<std::size_t>(c.transient) * inputs.stepsPerPeriod;
        for (std::size_t n = first; n + 1 < window.XY.size(); ++n) {
            const double x = window.XY[n].X, next = window.XY[n + 1].X;
            divergence += c.A1 * (1 - (x * x + next * next) / 2);
        }
        divergence /= static_cast<double>(window.XY.size() - 1 - first);
        EXPECT_NEAR(*run.lyapunov + *run.lyapunov2, divergence, 1e-4 * (1 + std::fabs(divergence)));
        // The run's own mean divergence (the step's stage points) is that
        // of the window's points, and the identity says resolved.
        ASSERT_TRUE(run.divergence);
        EXPECT_NEAR(*run.divergence, divergence, 1e-6 * (1 + std::fabs(divergence)));
        EXPECT_EQ(ExponentsResolved(run), true);
    }
    // The chaotic run after 2,000 transient periods: positive, not failed.
    StroboscopicInputs chaotic = StrobeInputs(3, 5, 1.788);
    chaotic.transientPeriods = 2000;
    chaotic.lyapunov = true;
    EXPECT_GT(*RunStroboscopic(chaotic).lyapunov, 0.1);
}

TEST(Lyapunov, ALockedRunsExponentsAreTheLogarithmsOfItsMultipliers)
{
    // Period-1 orbits: the exponents are log|μ| / T for the multipliers μ of
    // one forcing period's map at its fixed point, whose Jacobian is taken
    // here by differences of the window's own step. A node at A1 = 3 (two
    // real multipliers, the smaller e^-38, far below what differences can
    // resolve: its exponent is held by the divergence above, the larger
    // here), and a focus (a complex pair: both exponents log √det / T, a
    // finite run giving each only to about log(cond)/(periods · T), their
    // sum exactly).
    struct Case {
        double A1, A2, A3;
        double each;  // how near each exponent must be
    };
    const Case cases[] = {{3, 0.5, 0.75, 1e-4}, {0.1, 5, 1.5, 5e-3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.A1);
        StroboscopicInputs inputs = StrobeInputs(k.A1, k.A2, k.A3);
        inputs.lyapunov = true;
        const StroboscopicRun run = RunStroboscopic(inputs);
        const RunClass runClass = Classify(run);
        ASSERT_EQ(runClass.kind, RunClass::Kind::periodic);
        ASSERT_EQ(runClass.period, 1);
        const double h = *run.h;
        const OscillatorParams p = ParamsOf(inputs, h);
        const std::int64_t m = inputs.stepsPerPeriod;
        const std::int64_t start = (inputs.transientPeriods + inputs.periods - 1) * m;
        // One forcing period from (x, y) at the start of the run's last one.
        const auto period = [&](double x, double y) {
            StepForcing f = ForcingOfStep<ExtendedCos>(start, p, nullptr);
            for (std::int64_t i = 0; i < m; ++i) {
                const StepForcing next = ForcingOfStep<ExtendedCos>(start + i + 1, p, &f);
                const StepResult r = RungeKuttaStep(x, y, p, f);
                x = r.xn;
                y = r.yn;
                f = next;
            }
            return std::pair{x, y};
        };
        const StrobePoint fixed = run.points[run.points.size() - 2];
        const double e = 1e-7;
        const auto [xr, yr] = period(fixed.x + e, fixed.y);
        const auto [xl, yl] = period(fixed.x - e, fixed.y);
        const auto [xu, yu] = period(fixed.x, fixed.y + e);
        const auto [xd, yd] = period(fixed.x, fixed.y - e);
        const double a = (xr - xl) / (2 * e), b = (xu - xd) / (2 * e), c = (yr - yl) / (2 * e), d = (yu - yd) / (2 * e);
        const double trace = a + d, determinant = a * d - b * c;
        const double T = h * static_cast<double>(m);
        const double discriminant = trace * trace / 4 - determinant;
        const bool node = k.A1 == 3;
        EXPECT_EQ(discriminant >= 0, node);
        if (node) {
            EXPECT_NEAR(*run.lyapunov, std::log(std::fabs(trace / 2 + std::sqrt(discriminant))) / T, k.each);
        } else {
            EXPECT_NEAR(*run.lyapunov + *run.lyapunov2, std::log(determinant) / T, 1e-5);
            EXPECT_NEAR(*run.lyapunov, std::log(determinant) / 2 / T, k.each);
            EXPECT_NEAR(*run.lyapunov2, std::log(determinant) / 2 / T, k.each);
        }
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
    StroboscopicInputs inputs = StrobeInputs(3, 5, 1.788);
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
