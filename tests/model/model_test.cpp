/*
 * Integrates small runs with known inputs and checks the stored points, times, observer calls and
 * failures. A Trajectory sizes both series and fills point 0, which the integration starts from;
 * Go then computes the remaining points and records each index reported, and some tests pass the
 * finished series to FindExtremes. Failures can surface at either stage: an overflow breaks off
 * the integration, while NaNs run through it silently and are caught by the scan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/extreme_values.h"
#include "model/integrate.h"
#include "model/right_side.h"
#include "run/number_text.h"

namespace {

// Gives 15 significant digits, so comparisons through it ignore differences in a double's last
// bits.
std::string Text(double value)
{
    return FormatNumber(value, ".");
}

// k counts points, not steps: 1000 points are point 0 and 999 steps, so the last index is 999.
OscillatorParams Defaults(double h = 0.1, std::int32_t k = 1000)
{
    OscillatorParams p;
    p.h = h;
    p.k = k;
    p.A1 = 1.5;
    p.A2 = 5;
    p.A3 = 5;
    p.x0 = 0.01;
    p.y0 = 0.01;
    return p;
}

// Both series, point 0 filled as the run fills it, and the indices the
// observer was called with.
struct Trajectory {
    // k must be at least 1, because point 0 is written unconditionally.
    explicit Trajectory(const OscillatorParams& params) : p(params), XT(params.k), XY(params.k)
    {
        XT[0].X = p.x0;
        XT[0].T = 0.0;
        XY[0].X = p.x0;
        XY[0].Y = p.y0;
    }
    void Go()
    {
        Integrate(p, XT.data(), XY.data(), [this](std::int32_t n) { observed.push_back(n); }, false);
    }
    OscillatorParams p;
    std::vector<SamplePoint> XT, XY;
    std::vector<std::int32_t> observed;
};

}  // namespace

TEST(RightSide, AtTheDefaults)
{
    // At t = 0, with the cosine the first step's forcing takes.
    const StepForcing forcing = ForcingOfStep<ExtendedCos>(0, Defaults(0.1, 2), nullptr);
    // The forcing gives 5·cos 0 = 5, and 1.5·(1 - 0.01²)·0.01 - 0.01 adds 0.0049985.
    EXPECT_EQ(Text(RightSide(forcing.cStart, 0.01, 0.01, 1.5, 5)), "5.0049985");
}

TEST(Integrate, FirstStepAndFreshTimes)
{
    Trajectory run(Defaults(0.1, 11));
    run.Go();
    EXPECT_EQ(Text(run.XY[1].X), "0.0367625936159436");
    EXPECT_EQ(Text(run.XY[1].Y), "0.52765046452882");
    EXPECT_EQ(run.XT[1].X, run.XY[1].X);
    EXPECT_EQ(run.XT[1].T, 0.1);
    // Ten additions of 0.1 give 0.9999999999999999; the time is n·h afresh.
    EXPECT_EQ(run.XT[10].T, 1.0);
    // Each computed point is reported once, in order; point 0 is given, not computed, and is not
    // reported.
    EXPECT_EQ(run.observed, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Integrate, TheLastOfTheDefaultRun)
{
    Trajectory run(Defaults());
    run.Go();
    EXPECT_EQ(Text(run.XY[999].X), "1.66915244409969");
    EXPECT_EQ(Text(run.XY[999].Y), "-0.99219437977036");
    EXPECT_EQ(Text(run.XT[999].T), "99.9");
}

TEST(Integrate, OnePointMakesNoStepAndTwoMakeOne)
{
    Trajectory one(Defaults(0.1, 1));
    one.Go();
    EXPECT_TRUE(one.observed.empty());
    const ExtremeValues e = FindExtremes(one.XT.data(), one.XY.data(), 1);
    EXPECT_EQ(e.maxX, 0.01);
    EXPECT_EQ(e.minX, 0.01);
    EXPECT_EQ(e.maxY, 0.01);
    EXPECT_EQ(e.minY, 0.01);

    Trajectory two(Defaults(0.1, 2));
    two.Go();
    EXPECT_EQ(two.observed, std::vector<std::int32_t>{1});
}

TEST(Integrate, ZeroAndNegativeSteps)
{
    Trajectory still(Defaults(0.0, 5));
    still.Go();
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(still.XY[n].X, 0.01);
        EXPECT_EQ(still.XY[n].Y, 0.01);
        EXPECT_EQ(still.XT[n].T, 0.0);
    }

    Trajectory back(Defaults(-0.1, 5));
    back.Go();
    for (int n = 1; n < 5; ++n)
        EXPECT_LT(back.XT[n].T, back.XT[n - 1].T);
    // Multiplying by 4 is exact in binary, so the time can be compared with the literal directly.
    EXPECT_EQ(back.XT[4].T, -0.4);
}

TEST(Integrate, RestStaysAtRest)
{
    OscillatorParams p = Defaults(0.1, 50);
    p.x0 = p.y0 = 0;
    // With the forcing off as well, the origin is an equilibrium; a nonzero A2 would push the run
    // away from it.
    p.A2 = 0;
    Trajectory run(p);
    run.Go();
    for (int n = 0; n < 50; ++n) {
        EXPECT_EQ(run.XY[n].X, 0.0);
        EXPECT_EQ(run.XY[n].Y, 0.0);
    }
    const ExtremeValues e = FindExtremes(run.XT.data(), run.XY.data(), 50);
    EXPECT_EQ(e.maxX, 0);
    EXPECT_EQ(e.minX, 0);
    EXPECT_EQ(e.maxY, 0);
    EXPECT_EQ(e.minY, 0);
}

TEST(Integrate, OverflowInTheThirdStepKeepsTheEarlierPoints)
{
    Trajectory run(Defaults(10, 10));
    EXPECT_THROW(run.Go(), EOverflow);
    // The failed step is not reported, and the list keeps what was recorded before the throw. From
    // the values below, X²·Y is about 2.6·10^515, far past a double's 1.8·10^308.
    EXPECT_EQ(run.observed, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Text(run.XY[2].X), "-8.56315584292814E128");
    EXPECT_EQ(Text(run.XY[2].Y), "3.56420675886234E257");
}

TEST(Integrate, HugeForcingArgumentGivesSilentNaNsThenTheScanFails)
{
    Trajectory run(Defaults(1e100, 5));
    run.Go();
    // The forcing argument is about 5·10^100 by the end of the first step, beyond what the cosine
    // accepts, yet all four steps are made and reported.
    EXPECT_EQ(run.observed, (std::vector<std::int32_t>{1, 2, 3, 4}));
    for (int n = 1; n < 5; ++n) {
        EXPECT_TRUE(std::isnan(run.XY[n].X));
        EXPECT_TRUE(std::isnan(run.XY[n].Y));
    }
    // The time is n·h and takes nothing from the state, so it stays finite.
    EXPECT_EQ(run.XT[4].T, 4e100);
    EXPECT_THROW(FindExtremes(run.XT.data(), run.XY.data(), 5), EInvalidOp);
}

TEST(FindExtremes, EqualValuesChangeNothingAndEachMemberIsItsOwn)
{
    std::vector<SamplePoint> XT(4), XY(4);
    // The largest X is at point 2, where Y is smallest, and the smallest X at point 3, where Y is
    // largest. Taking both members from one point would therefore give wrong extremes.
    const double xs[] = {0.0, -0.0, 3.0, -2.0};
    const double ys[] = {1.0, 7.0, -5.0, 7.0};
    for (int n = 0; n < 4; ++n) {
        XT[n].X = XY[n].X = xs[n];
        XT[n].T = n;
        XY[n].Y = ys[n];
    }
    const ExtremeValues e = FindExtremes(XT.data(), XY.data(), 4);
    EXPECT_EQ(e.maxX, 3.0);
    EXPECT_EQ(e.minX, -2.0);
    EXPECT_EQ(e.maxY, 7.0);
    EXPECT_EQ(e.minY, -5.0);
}
