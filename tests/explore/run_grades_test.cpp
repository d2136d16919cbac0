// What a run is said to be: a torus within its finite-time spread, exponents
// the step does not resolve, a run still converging to a locked orbit, the
// torus's own rotation; each against what the oscillator is known to do.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "explore/exponents.h"
#include "explore/rotation.h"
#include "explore/run_class.h"
#include "explore/run_summary.h"
#include "explore/stroboscopic_run.h"
#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "explore/winding.h"
#include "support/strobe_inputs.h"

namespace {

StroboscopicInputs Inputs(double A1, double A2, double A3, std::int32_t m, std::int32_t periods = 100)
{
    StroboscopicInputs inputs = StrobeInputs(A1, A2, A3);
    inputs.stepsPerPeriod = m;
    inputs.periods = periods;
    inputs.lyapunov = true;
    return inputs;
}

// The colour of the one cell (600 pixels a side from (90, 20)) of a map of
// one run, off its marks, or at its middle.
std::uint32_t CellColour(const StroboscopicInputs& inputs, bool middle = false)
{
    SweepInputs sweep;
    sweep.base = inputs;
    sweep.varied = {{Field::ea3, inputs.A3, inputs.A3, 1}, {Field::ea2, inputs.A2, inputs.A2, 1}};
    const std::unique_ptr<SweepPicture> map = MakeSweepPicture(sweep);
    RunSweepInOrder(sweep, {0, 1}, 1, [&](SweepResult&& result) { map->Add(result); });
    const RasterSurface drawn = map->Drawn();
    const std::size_t x = middle ? 90 + 300 : 92, y = middle ? 20 + 300 : 22;
    return drawn.Pixels()[y * static_cast<std::size_t>(drawn.Width()) + x] & 0xFFFFFF;
}

}  // namespace

TEST(ExponentGrade, TheFreeOscillatorIsNoChaosAndAChaoticRunStaysChaotic)
{
    // The unforced oscillator's limit cycle has λ1 = 0 (the phase is
    // neutral); over 100 periods its tangent's growth along the relaxation
    // cycle leaves λ1 = 0.0152, above the old grade's 0.005 but within the
    // run's spread, and ten times longer it is ten times nearer zero.
    const StroboscopicRun free = RunStroboscopic(Inputs(3, 0, 2.7, 128));
    ASSERT_TRUE(free.lyapunov && free.lyapunovSpread);
    EXPECT_GT(*free.lyapunov, 0.01);
    EXPECT_LE(*free.lyapunov, *free.lyapunovSpread);
    EXPECT_EQ(GradeOf(*free.lyapunov, *free.lyapunovSpread), ExponentGrade::quasiPeriodic);
    EXPECT_LT(std::fabs(*RunStroboscopic(Inputs(3, 0, 2.7, 128, 1000)).lyapunov), 0.002);
    // Drawn pale yellow, not in the chaotic shades.
    EXPECT_EQ(CellColour(Inputs(3, 0, 2.7, 128)), 0xFFF5B0u);
    // In the doubling cascade's chaotic band at A1 = A2 = 5: chaotic over
    // 100 periods and over 1,000, where its spread is a fifth of λ1.
    for (const std::int32_t periods : {100, 1000}) {
        const StroboscopicRun chaotic = RunStroboscopic(Inputs(5, 5, 2.47, 256, periods));
        ASSERT_TRUE(chaotic.lyapunov && chaotic.lyapunovSpread);
        EXPECT_GT(*chaotic.lyapunov, 0.04) << periods;
        EXPECT_EQ(GradeOf(*chaotic.lyapunov, *chaotic.lyapunovSpread), ExponentGrade::chaotic) << periods;
    }
    const std::uint32_t warm = CellColour(Inputs(5, 5, 2.47, 256));
    EXPECT_GT(warm >> 16, warm & 0xFF);
    EXPECT_NE(warm, 0xFFF5B0u);
}

TEST(ExponentGrade, NoTorusOfTheWeaklyForcedOscillatorIsChaotic)
{
    // A1 = 3, A2 ≤ 1 (a weakly forced map): the not periodic runs are tori,
    // their λ1 tending to zero with the run's length; over 100 periods some
    // show λ1 above 0.005, none beyond its spread, and those are within
    // 0.003 of zero over 2,000 periods.
    int above = 0;
    for (const double A2 : {0.0, 0.5, 1.0})
        for (int i = 0; i < 24; ++i) {
            const StroboscopicInputs inputs = Inputs(3, A2, 1 + 2.0 * i / 23, 128);
            const StroboscopicRun run = RunStroboscopic(inputs);
            if (Classify(run).kind != RunClass::Kind::notPeriodic)
                continue;
            EXPECT_NE(GradeOf(*run.lyapunov, *run.lyapunovSpread), ExponentGrade::chaotic)
                << A2 << " " << inputs.A3 << ": " << *run.lyapunov << " spread " << *run.lyapunovSpread;
            if (*run.lyapunov > aboutZero) {
                ++above;
                StroboscopicInputs longer = inputs;
                longer.periods = 2000;
                EXPECT_LT(std::fabs(*RunStroboscopic(longer).lyapunov), 0.003) << A2 << " " << inputs.A3;
            }
        }
    EXPECT_GT(above, 3);
}

TEST(ExponentsResolved, TheIdentityOfTheSumAndTheDivergenceTellsWhereTheStepFailsThem)
{
    // Two runs a coarse step misleads: at 128 steps a period λ1 + λ2 falls short of the
    // mean divergence by a third and more, and λ2 is off; at 4,096 the sum
    // is the divergence to 1e-6 and λ2 is the oscillator's. The divergence
    // itself is the flow's at either step.
    struct Case {
        double x0, y0, A1, A2, A3;
        std::int32_t transient;
    };
    const Case cases[] = {{0.01, 0.01, 8, 9, 0.8, 100}, {0.323, -1.6, 0.6917, 7.916, 0.25710154545454544, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A1);
        StroboscopicInputs inputs = Inputs(c.A1, c.A2, c.A3, 128);
        inputs.x0 = c.x0;
        inputs.y0 = c.y0;
        inputs.transientPeriods = c.transient;
        const StroboscopicRun coarse = RunStroboscopic(inputs);
        inputs.stepsPerPeriod = 4096;
        const StroboscopicRun fine = RunStroboscopic(inputs);
        ASSERT_TRUE(coarse.divergence && fine.divergence);
        EXPECT_EQ(ExponentsResolved(coarse), false);
        EXPECT_EQ(ExponentsResolved(fine), true);
        EXPECT_NEAR(*fine.lyapunov + *fine.lyapunov2, *fine.divergence, 1e-6 * std::fabs(*fine.divergence));
        EXPECT_GT(std::fabs(*coarse.lyapunov2 - *fine.lyapunov2), 0.1 * std::fabs(*fine.lyapunov2));
        EXPECT_NEAR(*coarse.divergence, *fine.divergence, 1e-2 * std::fabs(*fine.divergence));
        // Dotted in the map, where the resolved run is not.
        StroboscopicInputs drawn = inputs;
        EXPECT_EQ(CellColour(drawn, true), CellColour(drawn));
        drawn.stepsPerPeriod = 128;
        EXPECT_NE(CellColour(drawn, true), CellColour(drawn));
        // Said in the window's run text.
        const RunSummary summary{{}, {}, coarse.lyapunov, coarse.lyapunov2, ExponentsResolved(coarse)};
        const std::string text = ExponentsText(summary);
        EXPECT_EQ(text.substr(text.size() - std::string(" (шаг их не разрешает)").size()), " (шаг их не разрешает)");
    }
    // Without exponents there is nothing to resolve.
    StroboscopicInputs plain = Inputs(8, 9, 0.8, 128);
    plain.lyapunov = false;
    EXPECT_FALSE(ExponentsResolved(RunStroboscopic(plain)));
}

TEST(ExponentsResolved, ResolvedRunsHaveTheirSecondExponentToAThousandth)
{
    // Against the same runs at 4,096 steps a period: where the gap says
    // resolved, λ2 is within 2e-3 of its value there (relatively); where it
    // says not, it is off by more than 5e-4.
    int resolved = 0, unresolved = 0;
    for (const double A1 : {1.0, 4.0, 8.0})
        for (const double A3 : {0.3, 0.8, 2.0})
            for (const std::int32_t m : {64, 256}) {
                StroboscopicInputs inputs = Inputs(A1, 5, A3, m);
                const StroboscopicRun run = RunStroboscopic(inputs);
                inputs.stepsPerPeriod = 4096;
                const StroboscopicRun fine = RunStroboscopic(inputs);
                if (run.failure)
                    continue;  // the coarsest step overflows where it is far from the flow
                ASSERT_FALSE(fine.failure);
                const double off = std::fabs(*run.lyapunov2 - *fine.lyapunov2) / std::fabs(*fine.lyapunov2);
                if (*ExponentsResolved(run)) {
                    ++resolved;
                    EXPECT_LT(off, 2e-3) << A1 << " " << A3 << " " << m;
                } else {
                    ++unresolved;
                    EXPECT_GT(off, 5e-4) << A1 << " " << A3 << " " << m;
                }
            }
    EXPECT_GT(resolved, 3);
    EXPECT_GT(unresolved, 3);
}

TEST(Converging, ARunClosingInOnALockedOrbitIsConvergingAndLocksWithMoreTransient)
{
    // In the 1:2 tongue of the README's staircase (A1 = 3, A2 = 1) and in a
    // 2:3 one at A1 = 1: not settled after 100 periods, locked with the same
    // ratio after 1,000. Its factor is the size of the locked orbit's
    // largest multiplier, here worked out by finite differences of the map.
    // Also a run whose transient turns otherwise before it comes near the
    // 1:3 orbit just past its fold (A1 = 3, A2 = 5), and one closing in on
    // the 1:4 orbit by a multiplier near -1 at its doubling (A1 = 5, A2 =
    // 4.9), whose points 8 periods apart agree within the tolerance first:
    // converging with the orbit's period, not locked with twice it.
    struct Case {
        double A1, A2, A3;
        std::int32_t m;
        int period, turns;
        std::int32_t transient = 100, periods = 100, settled = 1000;
        // Spiralling in from afar, a run closes by its multiplier only near
        // the orbit: the factor of the last windows is within this of it.
        double factorWithin = 0.01;
    };
    const Case cases[] = {{3, 1, 1.4000000000000001, 128, 2, 1},
                          {3, 1, 1.4299999999999999, 128, 2, 1},
                          {1, 1.3, 1.4750000000000001, 256, 3, 2},
                          {3, 5, 1.7919999999999998, 256, 3, 1, 100, 100, 1000, 0.05},
                          {5, 4.9, 2.4487288135593217, 256, 4, 1, 1000, 128, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A3);
        StroboscopicInputs inputs = Inputs(c.A1, c.A2, c.A3, c.m, c.periods);
        inputs.transientPeriods = c.transient;
        inputs.lyapunov = false;
        const StroboscopicRun run = RunStroboscopic(inputs);
        const RunClass runClass = Classify(run);
        ASSERT_EQ(runClass.kind, RunClass::Kind::converging);
        EXPECT_EQ(runClass.period, c.period);
        const Rotation rotation = RotationOf(run, runClass);
        ASSERT_TRUE(rotation.turns);
        EXPECT_EQ(*rotation.turns, c.turns);
        inputs.transientPeriods = c.settled;
        const StroboscopicRun settled = RunStroboscopic(inputs);
        const RunClass locked = Classify(settled);
        EXPECT_EQ(locked.kind, RunClass::Kind::periodic);
        EXPECT_EQ(locked.period, c.period);
        EXPECT_EQ(RotationOf(settled, locked).turns, rotation.turns);
        // The map P^q about the locked point, by central differences.
        const StrobePoint z = settled.points.back();
        const double delta = 1e-6;
        const auto image = [&](double dx, double dy) {
            StroboscopicInputs from = inputs;
            from.x0 = z.x + dx;
            from.y0 = z.y + dy;
            from.transientPeriods = 0;
            from.periods = c.period;
            return RunStroboscopic(from).points.back();
        };
        const StrobePoint xp = image(delta, 0), xm = image(-delta, 0), yp = image(0, delta), ym = image(0, -delta);
        const double a = (xp.x - xm.x) / (2 * delta), b = (yp.x - ym.x) / (2 * delta);
        const double cc = (xp.y - xm.y) / (2 * delta), d = (yp.y - ym.y) / (2 * delta);
        const double trace = a + d, det = a * d - b * cc, disc = trace * trace - 4 * det;
        const double largest = disc >= 0 ? std::max(std::fabs(trace + std::sqrt(disc)), std::fabs(trace - std::sqrt(disc))) / 2
                                         : std::sqrt(det);
        ASSERT_TRUE(runClass.factor);
        EXPECT_NEAR(*runClass.factor, largest, c.factorWithin);
    }
    // A torus and a chaotic run are not converging, nor a torus near 1:4
    // whose transient dies away, nor a run near the 1:2 tongue's edge that
    // bursts away and back every 84 periods: none of them locks after
    // 1,000 periods.
    struct Other {
        double A1, A2, A3;
        std::int32_t m;
    };
    const Other others[] = {{3, 5, 1.773, 256},
                            {3, 5, 1.785, 256},
                            {3, 0.41025641025641024, 2.8644067796610169, 128},
                            {3, 1, 1.395, 128}};
    for (const Other& o : others) {
        StroboscopicInputs inputs = Inputs(o.A1, o.A2, o.A3, o.m);
        inputs.lyapunov = false;
        EXPECT_EQ(Classify(RunStroboscopic(inputs)).kind, RunClass::Kind::notPeriodic) << o.A3;
        inputs.transientPeriods = 1000;
        EXPECT_EQ(Classify(RunStroboscopic(inputs)).kind, RunClass::Kind::notPeriodic) << o.A3;
    }
}

TEST(Winding, TheForcedLinearOscillatorTurnsByItsPeriodAboutItsCentre)
{
    // With A1 = 0 the free motion turns clockwise at frequency 1 about the
    // forced response: a forcing period T = 2π/A3 turns the points by T, so
    // their winding number is −1/A3 counter-clockwise, taken within half a
    // turn.
    for (const double A3 : {2.7, 3.3, 1.7, 1.45}) {
        StroboscopicInputs inputs = Inputs(0, 1, A3, 256);
        inputs.x0 = 1.5;
        inputs.lyapunov = false;
        const StroboscopicRun run = RunStroboscopic(inputs);
        const RunClass runClass = Classify(run);
        ASSERT_EQ(runClass.kind, RunClass::Kind::notPeriodic) << A3;
        double expected = -1 / A3;
        expected -= std::round(expected);
        const std::optional<double> winding = WindingOf(run, runClass);
        ASSERT_TRUE(winding);
        EXPECT_NEAR(*winding, expected, 1e-3) << A3;
    }
}

TEST(Winding, ATorusTurnsAboutItsCentroidAsItsAnglesSay)
{
    // A1 = 3, A2 = 5, A3 from 1.770 to 1.776: turning exactly once about the
    // origin a period, and about the torus's centroid some 0.15 to 0.25 of
    // a turn, as the angle's own unwrapped sum (atan2) has it.
    for (int i = 0; i <= 6; ++i) {
        const double A3 = 1.770 + 0.001 * i;
        StroboscopicInputs inputs = Inputs(3, 5, A3, 256);
        inputs.lyapunov = false;
        const StroboscopicRun run = RunStroboscopic(inputs);
        const RunClass runClass = Classify(run);
        ASSERT_EQ(runClass.kind, RunClass::Kind::notPeriodic) << A3;
        const Rotation rotation = RotationOf(run, runClass);
        EXPECT_NEAR(*rotation.number, 1, 1e-3) << A3;
        double cx = 0, cy = 0;
        for (const StrobePoint& p : run.points) {
            cx += p.x / static_cast<double>(run.points.size());
            cy += p.y / static_cast<double>(run.points.size());
        }
        double turned = 0;
        for (std::size_t j = 1; j < run.points.size(); ++j) {
            double step = std::atan2(run.points[j].y - cy, run.points[j].x - cx) -
                          std::atan2(run.points[j - 1].y - cy, run.points[j - 1].x - cx);
            step -= 2 * std::numbers::pi * std::round(step / (2 * std::numbers::pi));
            turned += step;
        }
        const double angles = turned / (2 * std::numbers::pi * static_cast<double>(run.points.size() - 1));
        ASSERT_TRUE(rotation.winding);
        EXPECT_NEAR(*rotation.winding, angles, 2e-3) << A3;
        EXPECT_GT(*rotation.winding, 0.14) << A3;
        EXPECT_LT(*rotation.winding, 0.25) << A3;
    }
    // A locked run has none.
    StroboscopicInputs locked = Inputs(3, 5, 1.6, 256);
    locked.lyapunov = false;
    const StroboscopicRun run = RunStroboscopic(locked);
    EXPECT_FALSE(WindingOf(run, Classify(run)));
}

TEST(Winding, TheStaircaseOfWindingNumbersShowsTheTorusWhereRotationIsFlat)
{
    // Over the torus, where the rotation numbers are 1, the winding numbers'
    // dots lie on several rows, and the locked runs beside it draw none.
    const auto rowsOfDots = [](Coordinate plotted, int& dots) {
        SweepInputs sweep;
        sweep.base = Inputs(3, 5, 1.77, 256);
        sweep.base.lyapunov = false;
        sweep.varied = {{Field::ea3, 1.760, 1.776, 17}};
        sweep.picture = PictureKind::staircase;
        sweep.plotted = plotted;
        const std::unique_ptr<SweepPicture> staircase = MakeSweepPicture(sweep);
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 2, [&](SweepResult&& result) { staircase->Add(result); });
        const RasterSurface drawn = staircase->Drawn();
        std::set<int> rows;
        dots = 0;
        // Inside the frame, off its edges.
        for (int y = 22; y < 500 - 42; ++y)
            for (int x = 92; x < 800 - 22; ++x)
                if ((drawn.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.Width()) +
                                    static_cast<std::size_t>(x)] &
                     0xFFFFFF) == 0) {
                    rows.insert(y);
                    ++dots;
                }
        return rows.size();
    };
    int rotationDots = 0, windingDots = 0;
    rowsOfDots(Coordinate::x, rotationDots);
    EXPECT_GT(rowsOfDots(Coordinate::winding, windingDots), 3u);
    EXPECT_LT(windingDots, rotationDots);  // the locked runs' are left out
    EXPECT_GE(rotationDots, 17);
}
