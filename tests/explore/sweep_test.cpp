// Sweeps: their values, their order, and their tables, whatever the threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <utility>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "explore/explorer_texts.h"
#include "explore/picture_frame.h"
#include "explore/ratio_colours.h"
#include "numeric/checked.h"
#include "explore/sweep_picture.h"
#include "plot/label_font.h"
#include "explore/sweep_csv.h"
#include "explore/sweep_runner.h"
#include "support/small_sweep.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Both texts start with their header, so that they compare as whole tables. The order holds the
// run indices as the consumer received them.
struct Tables {
    std::string points = pointsHeader;
    std::string runs = runsHeader;
    std::vector<std::int64_t> order;
};

// Rows are appended as results arrive, without sorting, so a result handed over out of turn shows
// up as different text.
Tables RunTables(const SweepInputs& sweep, int threads, SweepRange range)
{
    Tables tables;
    RunSweepInOrder(sweep, range, threads, [&](SweepResult&& result) {
        tables.order.push_back(result.point.index);
        AppendPointRows(tables.points, result);
        AppendRunRow(tables.runs, result);
    });
    return tables;
}

// Runs `work` on a thread of its own. One that has not returned within
// `seconds` hangs: the test program ends there, failing, since a hung thread
// cannot be joined.
void EndsWithin(double seconds, const std::function<void()>& work, const std::string& what)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    if (done.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "still running after %g s: %s\n", seconds, what.c_str());
        std::_Exit(1);
    }
    thread.join();
    done.get();
}

}  // namespace

TEST(Sweep, ValuesRunFromTheFirstToTheLast)
{
    // Eleven values leave ten gaps of 0.05. The comparison is exact, so a value one bit away from
    // its literal fails.
    const Variation a3{Field::ea3, 1.5, 2.0, 11};
    const double expected[] = {1.5, 1.55, 1.6, 1.65, 1.7, 1.75, 1.8, 1.85, 1.9, 1.95, 2.0};
    for (std::int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(VariedValue(a3, i), expected[i]) << i;
    // A single value has no gap to divide by; the first value is expected as it stands.
    EXPECT_EQ(VariedValue({Field::ea1, 0.1, 0.1, 1}, 0), 0.1);
    EXPECT_EQ(VariedValue({Field::ex0, -1, 1, 2}, 1), 1.0);
    // The step worked out in extended precision: 1/3 of the way to 1 from 0
    // is the double nearest 1/3, not 0 + a double third.
    EXPECT_EQ(VariedValue({Field::ea2, 0, 1, 4}, 1), 1.0 / 3);
    EXPECT_EQ(VariedValue({Field::ea2, 1e300, 1.5e300, 3}, 1), 1.25e300);
}

TEST(Sweep, TheFirstVariationIsInnerAndTheOthersInputsStayAsTyped)
{
    const SweepInputs sweep = SmallSweep(3, 2);
    EXPECT_EQ(sweep.RunCount(), 6);
    const SweepPoint p = PointOfSweep(sweep, 4);  // A3 value 1, A2 value 1
    EXPECT_EQ(p.v1, 1.0);
    EXPECT_EQ(p.v2, 8.0);
    EXPECT_EQ(p.inputs.A3, 1.0);
    EXPECT_EQ(p.inputs.A2, 8.0);
    EXPECT_EQ(p.inputs.A1, 3.0);
    EXPECT_EQ(p.inputs.x0, 0.01);
    EXPECT_EQ(p.inputs.periods, 5);
    EXPECT_FALSE(PointOfSweep(SmallSweep(3), 2).v2);
    EXPECT_EQ(VariedField("a3"), Field::ea3);
    EXPECT_EQ(VariedField("k"), std::nullopt);
    EXPECT_EQ(VariedName(Field::ey0), "y0");
}

TEST(Sweep, APictureIsTheOneNamedOrTheDiagramForOneInputAndTheMapForTwo)
{
    EXPECT_EQ(PictureOf(std::nullopt, 1), PictureKind::orbitDiagram);
    EXPECT_EQ(PictureOf(std::nullopt, 2), PictureKind::lockingMap);
    EXPECT_EQ(PictureOf(PictureKind::staircase, 1), PictureKind::staircase);
    EXPECT_EQ(PictureOf(PictureKind::lockingMap, 2), PictureKind::lockingMap);
}

TEST(Sweep, TheParametersAreA1ToA3AndTheStartIsNone)
{
    for (const auto& [name, parameter] : {std::pair{"a1", true}, std::pair{"a2", true}, std::pair{"a3", true},
                                          std::pair{"x0", false}, std::pair{"y0", false}})
        EXPECT_EQ(IsParameter(*VariedField(name)), parameter) << name;
}

TEST(Sweep, TheTablesAreTheSameBytesWhateverTheThreads)
{
    const SweepInputs sweep = SmallSweep(7, 5);
    const Tables one = RunTables(sweep, 1, {0, sweep.RunCount()});
    ASSERT_EQ(one.order.size(), 35u);
    for (std::size_t i = 0; i < one.order.size(); ++i)
        EXPECT_EQ(one.order[i], static_cast<std::int64_t>(i));
    // The runs of a column, which share A3, run together; each row is the
    // one its run gives alone.
    ASSERT_EQ(GroupStride(sweep), 7);
    std::string alone = runsHeader;
    for (std::int64_t i = 0; i < sweep.RunCount(); ++i)
        AppendRunRow(alone, RunOfSweep(sweep, i));
    EXPECT_EQ(one.runs, alone);
    for (int threads : {2, 3, 8, 64}) {
        const Tables many = RunTables(sweep, threads, {0, sweep.RunCount()});
        EXPECT_EQ(many.points, one.points) << threads;
        EXPECT_EQ(many.runs, one.runs) << threads;
    }
    // A part of the sweep is that part of the whole.
    const Tables part = RunTables(sweep, 2, {10, 20});
    EXPECT_EQ(part.order.front(), 10);
    EXPECT_EQ(part.order.back(), 19);
    std::string rows;
    for (std::int64_t i = 10; i < 20; ++i)
        AppendRunRow(rows, RunOfSweep(sweep, i));
    EXPECT_EQ(part.runs, runsHeader + rows);
}

TEST(Sweep, TheRowsOfLockedNotPeriodicAndFailedRuns)
{
    SweepInputs sweep = SmallSweep(2);
    sweep.base.lyapunov = true;
    sweep.varied = {{Field::ea3, 0, 1.5, 2}};
    sweep.base.A1 = 0.1;
    sweep.base.stepsPerPeriod = 256;
    sweep.base.transientPeriods = 100;
    sweep.base.periods = 100;
    const Tables tables = RunTables(sweep, 2, {0, 2});
    // A3 = 0 has no step at all; A3 = 1.5 locks with period 1.
    const std::string failed = "0,,,failed,,,Floating point division by zero.,,,,,,\n";
    ASSERT_EQ(tables.runs.substr(0, std::string(runsHeader).size() + failed.size()), runsHeader + failed);
    const std::string locked = tables.runs.substr(std::string(runsHeader).size() + failed.size());
    EXPECT_EQ(locked.substr(0, std::string("1.5,,0.016362461737446841,periodic,1,-0.3").size()),
              "1.5,,0.016362461737446841,periodic,1,-0.3")
        << locked;
    // Locked 1:1: one turn a period exactly; the second exponent, resolved
    // by the step, no winding number and no factor.
    const std::string locking = ",,1,1,-0.3";
    EXPECT_NE(locked.find(locking), std::string::npos) << locked;
    EXPECT_EQ(locked.find('\n'), locked.size() - 1);
    EXPECT_EQ(locked.substr(locked.size() - 5), ",1,,\n") << locked;
    // Without the exponent its column stays empty; a not periodic run has no period.
    sweep.base.lyapunov = false;
    sweep.base.A1 = 0.2;
    sweep.base.A2 = 0.2;
    sweep.varied = {{Field::ea3, 1.1, 1.1, 1}};
    // It turns 366 quarter turns in its 100 periods: no whole p:q; its
    // winding number about its centre comes next but one (run_grades_test.cpp).
    const std::string row = RunTables(sweep, 1, {0, 1}).runs.substr(std::string(runsHeader).size());
    const std::string start = "1.1000000000000001,,0.022312447823791142,not periodic,,,,0.91500000000000004,,,,";
    EXPECT_EQ(row.substr(0, start.size()), start) << row;
    EXPECT_EQ(row.substr(row.size() - 2), ",\n") << row;
    EXPECT_GT(row.size(), start.size() + 2) << row;
    // The points of a run: j from 1, both values.
    sweep = SmallSweep(1, 1);
    sweep.varied = {{Field::ea3, 1.5, 1.5, 1}, {Field::ea2, 5, 5, 1}};
    sweep.base.stepsPerPeriod = 256;
    std::string points;
    const SweepResult result = RunOfSweep(sweep, 0);
    ASSERT_FALSE(result.run.failure) << result.run.failure.value_or("");
    AppendPointRows(points, result);
    EXPECT_EQ(points.substr(0, 8), "1.5,5,1,");
    EXPECT_EQ(points.substr(points.rfind('\n', points.size() - 2) + 1, 8), "1.5,5,5,");
}

TEST(Sweep, CsvQuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(CsvField("Floating point overflow."), "Floating point overflow.");
    EXPECT_EQ(CsvField("'1,5' is not a number"), "\"'1,5' is not a number\"");
    // Each inner quote is doubled and the whole field is then wrapped in quotes.
    EXPECT_EQ(CsvField("say \"no\""), "\"say \"\"no\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

TEST(Sweep, CancelOrAFailingConsumerStopsTheRuns)
{
    const SweepInputs sweep = SmallSweep(200, 10);
    StopSource cancel;
    std::int64_t seen = 0;
    const std::int64_t consumed = RunSweepInOrder(
        sweep, {0, sweep.RunCount()}, 2,
        [&](SweepResult&& result) {
            EXPECT_EQ(result.point.index, seen++);
            if (seen == 5)
                cancel.RequestStop();
        },
        {.stop = cancel.Token()});
    EXPECT_EQ(consumed, seen);
    EXPECT_LT(consumed, 5 + 2 * 8 + 2);  // at most the runs already started
    EXPECT_THROW(RunSweepInOrder(sweep, {0, sweep.RunCount()}, 2,
                                 [](SweepResult&&) { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
}

TEST(Sweep, AStopAtAnyMomentEndsTheSweepPromptlyWithTheRunsBeforeIt)
{
    // Runs of a few hundred steps, and runs of one step a period, where the
    // workers run out of runs to start almost at once.
    SweepInputs tiny = SmallSweep(3000);
    tiny.base.stepsPerPeriod = 1;
    tiny.base.transientPeriods = 0;
    tiny.base.periods = 1;
    const SweepInputs sweeps[] = {SmallSweep(400), tiny};
    std::mt19937 random(30);
    for (const int threads : {1, 2, 8})
        for (int attempt = 0; attempt < 70; ++attempt) {
            const SweepInputs& sweep = sweeps[attempt % 2];
            const auto delay = std::chrono::microseconds(random() % 3000);
            const std::string what = std::to_string(threads) + " threads, attempt " + std::to_string(attempt);
            EndsWithin(2, [&] {
                StopSource stop;
                std::thread stopper([&] {
                    std::this_thread::sleep_for(delay);
                    stop.RequestStop();
                });
                std::int64_t next = 0;
                const std::int64_t consumed = RunSweepInOrder(
                    sweep, {0, sweep.RunCount()}, threads,
                    [&](SweepResult&& result) { EXPECT_EQ(result.point.index, next++) << what; },
                    {.stop = stop.Token()});
                stopper.join();
                EXPECT_EQ(consumed, next) << what;
            }, what);
        }
}

TEST(Sweep, RunsOfABillionStepsAPeriodEndWithinASecondOfAStop)
{
    SweepInputs sweep = SmallSweep(20);
    sweep.varied = {{Field::ea3, 1, 2, 20}};
    sweep.base.stepsPerPeriod = 1 << 30;
    sweep.base.transientPeriods = 0;
    sweep.base.periods = 1;
    for (const int threads : {1, 2}) {
        StopSource stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop.RequestStop();
        });
        EndsWithin(1.3, [&] {
            EXPECT_EQ(RunSweepInOrder(sweep, {0, sweep.RunCount()}, threads, [](SweepResult&&) {},
                                      {.stop = stop.Token()}),
                      0);
        }, "a stop in a run of 2^30 steps a period");
        stopper.join();
    }
}

TEST(Sweep, EveryShapeOfFinishedRunsGoesOnToTheUninterruptedRows)
{
    // A map whose columns run together, and an orbit diagram.
    for (const SweepInputs& sweep : {SmallSweep(30, 4), SmallSweep(120)}) {
        const std::vector<std::string> fresh = RowsOf(sweep);
        const std::int64_t count = sweep.RunCount();
        ASSERT_EQ(static_cast<std::int64_t>(fresh.size()), count);
        std::mt19937 random(2);
        const std::map<std::string, std::function<bool(std::int64_t)>> shapes = {
            {"none", [](std::int64_t) { return false; }},
            {"a prefix", [](std::int64_t i) { return i < 50; }},
            {"only the last", [&](std::int64_t i) { return i == count - 1; }},
            {"the last two", [&](std::int64_t i) { return i >= count - 2; }},
            {"every other", [](std::int64_t i) { return i % 2 == 1; }},
            {"all but the first", [](std::int64_t i) { return i > 0; }},
            {"all", [](std::int64_t) { return true; }},
            {"a random subset", [subset = std::vector<bool>(std::size_t(count))](std::int64_t i) mutable {
                 return static_cast<bool>(subset[std::size_t(i)]);
             }}};
        for (const auto& [name, heldRule] : shapes) {
            std::vector<bool> held(static_cast<std::size_t>(count));
            for (std::int64_t i = 0; i < count; ++i)
                held[std::size_t(i)] = name == "a random subset" ? random() % 3 == 0 : heldRule(i);
            const FinishedRuns finished{[&](std::int64_t i) { return static_cast<bool>(held[std::size_t(i)]); },
                                        [&](std::int64_t i) { return RunOfSweep(sweep, i); }};
            for (const int threads : {1, 2, 3}) {
                const std::string what = name + ", " + std::to_string(threads) + " threads";
                std::vector<std::string> rows;
                EndsWithin(30, [&] {
                    RunSweepInOrder(sweep, {0, count}, threads,
                                    [&](SweepResult&& result) { AppendRunRow(rows.emplace_back(), result); },
                                    {.finished = &finished});
                }, what);
                EXPECT_EQ(rows, fresh) << what;
            }
        }
    }
}

#if !defined(_WIN32)
// A child process under an address-space limit.
TEST(Sweep, ThreadsThatCannotBeStartedLeaveTheSweepToThoseThatCould)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes terabytes of address space: no limit on it can be set";
#endif
    const SweepInputs sweep = SmallSweep(40);
    const std::vector<std::string> fresh = RowsOf(sweep);
    // No more threads than the address space has room for stacks.
    std::vector<std::string> rows;
    int started = -1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{std::uint64_t{1} << 30, std::uint64_t{1} << 30};
        setrlimit(RLIMIT_AS, &limit);
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1000,
                        [&](SweepResult&& result) { AppendRunRow(rows.emplace_back(), result); },
                        {.fewerThreads = [&](int n) { started = n; }});
        std::_Exit(rows == fresh && started > 0 && started < 1000 ? 0 : 1);
    }
    int status = 0;
    EndsWithin(60, [&] { waitpid(child, &status, 0); }, "a sweep asking for 1000 threads under 1 GB");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

TEST(LockingMap, EachRatioHasAColourOfItsOwnAndTheExponentsSignIsSeen)
{
    // A3 and A2 over the tongues at A1 = 3 where 1:3 and 2:3 lie side by
    // side with 1:2, 3:5 and others, and not periodic runs between them.
    SweepInputs sweep;
    sweep.base.x0 = sweep.base.y0 = 0.01;
    sweep.base.A1 = 3;
    sweep.base.stepsPerPeriod = 128;
    sweep.base.lyapunov = true;
    sweep.varied = {{Field::ea3, 1, 2.4, 36}, {Field::ea2, 0.2, 3, 24}};
    std::vector<SweepResult> results;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 4, [&](SweepResult&& result) { results.push_back(std::move(result)); });
    const std::unique_ptr<SweepPicture> map = MakeSweepPicture(sweep);
    for (const SweepResult& result : results)
        map->Add(result);
    const RasterSurface drawn = map->Drawn();
    // A pixel of run i's cell off its marks (the middle's dot, the hatch).
    const int side = 600 / 36;
    const auto colourOf = [&](std::int64_t i) {
        const auto column = static_cast<int>(i % 36), row = static_cast<int>(i / 36);
        const int x = 90 + column * side + 2, y = 20 + (23 - row) * side + 2;
        return drawn.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.Width()) +
                              static_cast<std::size_t>(x)] & 0xFFFFFF;
    };
    std::map<std::pair<int, int>, std::set<std::uint32_t>> coloursOfRatio;
    std::map<std::uint32_t, std::set<std::pair<int, int>>> ratiosOfColour;
    int negative = 0, positive = 0;
    for (const SweepResult& result : results) {
        const std::uint32_t colour = colourOf(result.point.index);
        // A run converging to a locked orbit is its ratio's colour too.
        if (HasPeriod(result.runClass)) {
            ASSERT_TRUE(result.rotation.turns);
            const int common = std::gcd(*result.rotation.turns, result.runClass.period);
            const std::pair ratio{*result.rotation.turns / common, result.runClass.period / common};
            coloursOfRatio[ratio].insert(colour);
            ratiosOfColour[colour].insert(ratio);
        } else if (result.runClass.kind == RunClass::Kind::notPeriodic) {
            // Blue below zero, red above, beyond what the run's finite time
            // leaves unsettled: the colour's blue against its red.
            const int red = static_cast<int>(colour >> 16), blue = static_cast<int>(colour & 0xFF);
            const double beyond = std::max(0.01, *result.run.lyapunovSpread);
            if (*result.run.lyapunov < -beyond) {
                ++negative;
                EXPECT_LT(red, blue) << *result.run.lyapunov;
            } else if (*result.run.lyapunov > beyond) {
                ++positive;
                EXPECT_GT(red, blue) << *result.run.lyapunov;
            }
        }
    }
    ASSERT_TRUE(coloursOfRatio.count(std::pair{1, 3}) && coloursOfRatio.count(std::pair{2, 3}))
        << coloursOfRatio.size();
    EXPECT_GT(positive + negative, 0);
    // A ratio has one colour, its own where the palette gives it one (here
    // some of the 18 present are beyond it, in one "other locked" colour).
    for (const auto& [ratio, colours] : coloursOfRatio)
        EXPECT_EQ(colours.size(), 1u) << ratio.first << ":" << ratio.second;
    EXPECT_GT(coloursOfRatio.size(), 16u);
    int shared = 0;
    for (const auto& [colour, ratios] : ratiosOfColour) {
        for (const auto& [p, q] : ratios)
            EXPECT_EQ(ratios.size() == 1, OrbitColour({Ratio{p, q}, 1}).has_value()) << p << ":" << q;
        shared += ratios.size() > 1;
    }
    EXPECT_EQ(shared, 1);
    const std::uint32_t oneThird = *coloursOfRatio[std::pair{1, 3}].begin();
    const std::uint32_t twoThirds = *coloursOfRatio[std::pair{2, 3}].begin();
    EXPECT_NE(oneThird, twoThirds);
}

TEST(Staircase, ThePlateausAreFlatAtTheirRatioAndMarkedWithIt)
{
    // A3 across the 1:3 tongue at A1 = 3, A2 = 1: the rotation number falls
    // as A3 grows and stays at 1/3 across the tongue.
    SweepInputs sweep;
    sweep.base.x0 = sweep.base.y0 = 0.01;
    sweep.base.A1 = 3;
    sweep.base.A2 = 1;
    sweep.base.stepsPerPeriod = 128;
    sweep.varied = {{Field::ea3, 1.8, 2.5, 60}};
    sweep.picture = PictureKind::staircase;
    const std::unique_ptr<SweepPicture> staircase = MakeSweepPicture(sweep);
    std::vector<SweepResult> results;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 4, [&](SweepResult&& result) {
        staircase->Add(result);
        results.push_back(std::move(result));
    });
    const RasterSurface drawn = staircase->Drawn();
    const auto black = [&](int x, int y) {
        return (drawn.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.Width()) +
                               static_cast<std::size_t>(x)] & 0xFFFFFF) == 0;
    };
    // The runs locked 1:3 or converging to it: their rotation number is 1/3
    // exactly, and their dots, the lowest black in their columns' plot area
    // (the ratio is written above; a converging run's tick reaches two
    // pixels below its dot), lie on one row.
    std::set<int> rows;
    int locked = 0;
    for (const SweepResult& r : results)
        if (r.rotation.turns && *r.rotation.turns == 1 && r.runClass.period == 3) {
            ++locked;
            EXPECT_EQ(*r.rotation.number, RoundToDouble(Extended(1) / 3));
            const int x = 90 + PixelAlong(r.point.v1, 1.8, 2.5, 800 - 20 - 90);
            int y = 500 - 40 - 1;
            while (y >= 20 && !black(x, y))
                --y;
            rows.insert(r.runClass.kind == RunClass::Kind::converging ? y - 2 : y);
        }
    EXPECT_GT(locked, 20);
    EXPECT_EQ(rows.size(), 1u);
    // "1:3" written just above the plateau: black pixels in the rows over it.
    const int plateau = *rows.begin();
    int ink = 0;
    for (int y = plateau - labelCellHeight - 2; y < plateau - 1; ++y)
        for (int x = 90; x < 780; ++x)
            ink += black(x, y);
    EXPECT_GT(ink, 10);
}

TEST(Sweep, TheProgressLineSaysTheRunsDoneAndTheTimeLeft)
{
    using explorer_texts::ProgressText;
    using explorer_texts::SweepState;
    EXPECT_EQ(ProgressText(SweepState::running, 0, 40, 900), "Готово 0 из 40");
    EXPECT_EQ(ProgressText(SweepState::running, 10, 40, 20000), "Готово 10 из 40, осталось 1:00");
    EXPECT_EQ(ProgressText(SweepState::running, 39, 40, 3900), "Готово 39 из 40, осталось 0:00");
    EXPECT_EQ(ProgressText(SweepState::cancelled, 7, 40, 5000), "Отменено: готово 7 из 40");
    EXPECT_EQ(ProgressText(SweepState::finished, 21, 21, 65499), "Готово: 21 прогон за 1:05");
    EXPECT_EQ(ProgressText(SweepState::finished, 3, 3, 600500), "Готово: 3 прогона за 10:01");
}

TEST(Sweep, TheRunsNounAgreesWithItsCount)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "прогон"},      {21, "прогон"},     {101, "прогон"},    {1000001, "прогон"}, {2, "прогона"},
        {4, "прогона"},     {22, "прогона"},    {104, "прогона"},   {0, "прогонов"},     {5, "прогонов"},
        {11, "прогонов"},   {12, "прогонов"},   {14, "прогонов"},   {20, "прогонов"},    {111, "прогонов"},
        {112, "прогонов"},  {40000, "прогонов"}};
    for (const auto& [count, noun] : cases)
        EXPECT_STREQ(explorer_texts::RunsNoun(count), noun) << count;
}

TEST(Sweep, FollowedUpAndDownTheSweepFindsTheTwoResponsesThatCoexist)
{
    // At A1 = 3, A2 = 7 the 1:1 and 1:3 tongues overlap for A3 from about
    // 2.06 to 2.13: a sweep up stays locked 1:1, one down locked 1:3.
    SweepInputs up;
    up.base = {0.01, 0.01, 3, 7, 0, 128, 100, 30, false};
    up.varied = {{Field::ea3, 2.0, 2.2, 21}};
    up.follow = true;
    SweepInputs down = up;
    down.varied = {{Field::ea3, 2.2, 2.0, 21}};
    const auto results = [](const SweepInputs& sweep, int threads) {
        std::vector<SweepResult> all;
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, threads, [&](SweepResult&& r) { all.push_back(std::move(r)); });
        return all;
    };
    const std::vector<SweepResult> ups = results(up, 2);
    const std::vector<SweepResult> downs = results(down, 1);
    const SweepResult& upAt = ups[10];
    const SweepResult& downAt = downs[10];
    ASSERT_EQ(upAt.point.v1, 2.1);
    ASSERT_EQ(downAt.point.v1, 2.1);
    ASSERT_TRUE(upAt.rotation.ratio && downAt.rotation.ratio);
    EXPECT_EQ(upAt.runClass.period, 1);
    EXPECT_EQ(upAt.rotation.ratio->p, 1);
    EXPECT_EQ(downAt.runClass.period, 3);
    EXPECT_EQ(downAt.rotation.ratio->p, 1);
    EXPECT_EQ(downAt.rotation.ratio->q, 3);

    // Each run after the first starts at the last point of the one before
    // and is that plain run from there, point for point.
    for (const std::vector<SweepResult>* sweep : {&ups, &downs})
        for (std::size_t i = 0; i < sweep->size(); ++i) {
            const SweepResult& r = (*sweep)[i];
            const StrobePoint start = i == 0 ? StrobePoint{0.01, 0.01} : (*sweep)[i - 1].run.points.back();
            EXPECT_EQ(r.point.inputs.x0, start.x) << i;
            EXPECT_EQ(r.point.inputs.y0, start.y) << i;
            StroboscopicInputs plain = up.base;
            plain.A3 = r.point.v1;
            plain.x0 = start.x;
            plain.y0 = start.y;
            const StroboscopicRun alone = RunStroboscopic(plain);
            ASSERT_EQ(alone.points.size(), r.run.points.size()) << i;
            for (std::size_t j = 0; j < alone.points.size(); ++j) {
                EXPECT_EQ(alone.points[j].x, r.run.points[j].x) << i << " " << j;
                EXPECT_EQ(alone.points[j].y, r.run.points[j].y) << i << " " << j;
            }
        }
    // A run alone is the same as in the sweep; the threads change nothing.
    const SweepResult alone = RunOfSweep(up, 10);
    EXPECT_EQ(alone.run.points.back().x, upAt.run.points.back().x);
    const auto rows = [](const std::vector<SweepResult>& all) {
        std::string text;
        for (const SweepResult& r : all)
            AppendRunRow(text, r);
        return text;
    };
    EXPECT_EQ(rows(results(up, 1)), rows(ups));
    // Without following, every run starts from x0, y0: up and down agree.
    up.follow = down.follow = false;
    const std::vector<SweepResult> plainUp = results(up, 2);
    const std::vector<SweepResult> plainDown = results(down, 2);
    for (std::size_t i = 0; i < plainUp.size(); ++i)
        EXPECT_EQ(plainUp[i].run.points.back().x, plainDown[plainUp.size() - 1 - i].run.points.back().x) << i;
}

TEST(Sweep, AFollowedMapFollowsEachRowAndAFailedRunStartsTheNextFromTheTypedStart)
{
    // The small map's rows hold failed runs (A3 = 0): the run after one
    // starts from x0, y0 again; each row's first run too.
    SweepInputs sweep = SmallSweep(9, 4);
    sweep.follow = true;
    std::vector<SweepResult> all;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 3, [&](SweepResult&& r) { all.push_back(std::move(r)); });
    ASSERT_EQ(all.size(), 36u);
    int afterFailure = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool fresh = i % 9 == 0 || all[i - 1].run.failure || all[i - 1].run.points.empty();
        afterFailure += i % 9 != 0 && fresh;
        const StrobePoint start = fresh ? StrobePoint{0.01, 0.01} : all[i - 1].run.points.back();
        EXPECT_EQ(all[i].point.inputs.x0, start.x) << i;
        EXPECT_EQ(all[i].point.inputs.y0, start.y) << i;
    }
    EXPECT_GT(afterFailure, 0);
    // Run from the middle of a row on, the runs are the same.
    std::vector<std::string> rest;
    RunRunsOfSweep(sweep, 13, 10, [&](SweepResult&& r) { AppendRunRow(rest.emplace_back(), r); });
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string row;
        AppendRunRow(row, all[13 + i]);
        EXPECT_EQ(rest[i], row) << i;
    }
    // Following along x0 or y0 is refused: no run but a row's first
    // starts from them.
    sweep.varied[0].field = Field::ex0;
    EXPECT_EQ(CheckSweep(sweep).problem, SweepProblem::followsStart);
}
