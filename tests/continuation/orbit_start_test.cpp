// Where Newton's method starts on a run's orbit, taken from the run itself,
// against the period map integrated over the run's transient from the run's
// start: the same point to the last bit, and the same failure where a
// transient period leaves the state as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "continuation/orbit_start.h"
#include "continuation/run_continuation.h"
#include "explore/sweep_runner.h"

namespace {

MapInputs MapOf(const StroboscopicInputs& in)
{
    return {in.A1, in.A2, in.A3, in.stepsPerPeriod};
}

bool SameBits(StrobePoint a, StrobePoint b)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

// What the map over the transient says: where it ends, or its failure.
struct OverTransient {
    std::optional<StrobePoint> point;
    std::string failure;
};

OverTransient MapOverTransient(const StroboscopicInputs& in)
{
    try {
        return {ApplyPeriods(MapOf(in), {in.x0, in.y0}, in.transientPeriods).point, ""};
    } catch (const StepTooSmall& failure) {
        return {std::nullopt, failure.Message()};
    }
}

OverTransient StartFromRun(const StroboscopicInputs& in, const TransientEnd& end)
{
    try {
        return {StartOfRunsOrbit(MapOf(in), end, 1).start, ""};
    } catch (const StepTooSmall& failure) {
        return {std::nullopt, failure.Message()};
    }
}

}  // namespace

TEST(OrbitStart, ASweepsRunEndsItsTransientWhereTheMapTakesItsStart)
{
    // Runs run alone and in groups (a map's column shares A3), one after
    // another from where the one before ended (followed), with the
    // exponents' tangent, without a transient.
    SweepInputs diagram;
    diagram.base.A1 = 3;
    diagram.base.A2 = 5;
    diagram.base.stepsPerPeriod = 64;
    diagram.base.transientPeriods = 50;
    diagram.base.periods = 30;
    diagram.varied = {{Field::ea3, 1.5, 2, 12}};
    SweepInputs followed = diagram;
    followed.follow = true;
    SweepInputs map = diagram;
    map.base.lyapunov = true;
    map.base.transientPeriods = 7;
    map.varied = {{Field::ea3, 1.5, 3, 5}, {Field::ea2, 0.5, 4, 4}};
    SweepInputs none = diagram;
    none.base.transientPeriods = 0;
    int locked = 0;
    for (const SweepInputs& sweep : {diagram, followed, map, none}) {
        std::vector<SweepResult> results;
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 2, [&](SweepResult&& r) { results.push_back(std::move(r)); });
        ASSERT_EQ(results.size(), static_cast<std::size_t>(sweep.RunCount()));
        for (std::int64_t i = 0; i < sweep.RunCount(); ++i) {
            const SweepResult& result = results[static_cast<std::size_t>(i)];
            const StroboscopicInputs& in = result.point.inputs;
            ASSERT_TRUE(result.run.transientEnd) << i;
            const OverTransient expected = MapOverTransient(in);
            ASSERT_TRUE(expected.point) << expected.failure;
            const OverTransient started = StartFromRun(in, *result.run.transientEnd);
            ASSERT_TRUE(started.point) << started.failure;
            EXPECT_TRUE(SameBits(*started.point, *expected.point)) << i << " from " << in.x0 << ", " << in.y0;
            if (result.runClass.kind != RunClass::Kind::periodic)
                continue;
            // The window's start of the run's orbit: the sweep's map there.
            ++locked;
            const OrbitStart orbit =
                OrbitOfRun(sweep, i, {*result.run.transientEnd, result.runClass.period});
            EXPECT_EQ(orbit.period, result.runClass.period);
            EXPECT_TRUE(SameBits(orbit.start, *expected.point));
            EXPECT_EQ(orbit.map.A1, in.A1);
            EXPECT_EQ(orbit.map.A2, in.A2);
            EXPECT_EQ(orbit.map.A3, in.A3);
            EXPECT_EQ(orbit.map.stepsPerPeriod, in.stepsPerPeriod);
        }
    }
    EXPECT_GT(locked, 10);
}

TEST(OrbitStart, ATransientPeriodThatLeavesTheStateAsItWasFailsAsTheMapOverTheTransientDoes)
{
    // At A3 = 1e18 the step h = 2.5e-20 is far below half a unit of the last
    // place of x = y = 0.01: both stay. From x = 1e-30, y = 1, h·y moves x,
    // while h·y' cannot move y. At the origin without forcing the state
    // rests, which is no failure.
    struct Case {
        double x0, y0, A2;
        TransientEnd::Stayed stayed;
    };
    const Case cases[] = {
        {0.01, 0.01, 5, TransientEnd::Stayed::x},
        {1e-30, 1, 5, TransientEnd::Stayed::y},
        {0, 0, 0, TransientEnd::Stayed::neither},
    };
    for (const Case& c : cases) {
        const StroboscopicInputs in{c.x0, c.y0, 3, c.A2, 1e18, 256, 5, 3, false};
        const StroboscopicRun run = RunStroboscopic(in);
        ASSERT_TRUE(run.transientEnd);
        EXPECT_EQ(run.transientEnd->stayed, c.stayed) << c.x0;
        const OverTransient expected = MapOverTransient(in);
        const OverTransient started = StartFromRun(in, *run.transientEnd);
        EXPECT_EQ(started.failure, expected.failure);
        EXPECT_EQ(started.failure.empty(), c.stayed == TransientEnd::Stayed::neither) << started.failure;
        EXPECT_EQ(started.point.has_value(), expected.point.has_value());
        if (started.point && expected.point) {
            EXPECT_TRUE(SameBits(*started.point, *expected.point));
        }
    }
}
