// Sweeps: their values, their order, and their tables, whatever the threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "explore/crc32c.h"
#include "explore/explorer_texts.h"
#include "explore/sweep_csv.h"
#include "explore/sweep_journal.h"
#include "explore/sweep_runner.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// An orbit diagram of A3 or a map of A3 (inner) and A2 (outer), small
// enough to run in a moment, with locked, not periodic and failed runs.
SweepInputs Sweep(std::int32_t n1, std::int32_t n2 = 0)
{
    SweepInputs sweep;
    sweep.base.x0 = 0.01;
    sweep.base.y0 = 0.01;
    sweep.base.A1 = 3;
    sweep.base.A2 = 5;
    sweep.base.stepsPerPeriod = 32;
    sweep.base.transientPeriods = 4;
    sweep.base.periods = 5;
    sweep.varied.push_back({Field::ea3, 0, 2, n1});
    if (n2 > 0)
        sweep.varied.push_back({Field::ea2, 0, 8, n2});
    return sweep;
}

struct Tables {
    std::string points = pointsHeader;
    std::string runs = runsHeader;
    std::vector<std::int64_t> order;
};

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

// The rows of the sweep's runs from 0, as one thread gives them.
std::vector<std::string> RowsOf(const SweepInputs& sweep)
{
    std::vector<std::string> rows;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1, [&](SweepResult&& result) {
        AppendRunRow(rows.emplace_back(), result);
    });
    return rows;
}

}  // namespace

TEST(Sweep, ValuesRunFromTheFirstToTheLast)
{
    const Variation a3{Field::ea3, 1.5, 2.0, 11};
    const double expected[] = {1.5, 1.55, 1.6, 1.65, 1.7, 1.75, 1.8, 1.85, 1.9, 1.95, 2.0};
    for (std::int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(VariedValue(a3, i), expected[i]) << i;
    EXPECT_EQ(VariedValue({Field::ea1, 0.1, 0.1, 1}, 0), 0.1);
    EXPECT_EQ(VariedValue({Field::ex0, -1, 1, 2}, 1), 1.0);
    // The step worked out in extended precision: 1/3 of the way to 1 from 0
    // is the double nearest 1/3, not 0 + a double third.
    EXPECT_EQ(VariedValue({Field::ea2, 0, 1, 4}, 1), 1.0 / 3);
    EXPECT_EQ(VariedValue({Field::ea2, 1e300, 1.5e300, 3}, 1), 1.25e300);
}

TEST(Sweep, TheFirstVariationIsInnerAndTheOthersInputsStayAsTyped)
{
    const SweepInputs sweep = Sweep(3, 2);
    EXPECT_EQ(sweep.RunCount(), 6);
    const SweepPoint p = PointOfSweep(sweep, 4);  // A3 value 1, A2 value 1
    EXPECT_EQ(p.v1, 1.0);
    EXPECT_EQ(p.v2, 8.0);
    EXPECT_EQ(p.inputs.A3, 1.0);
    EXPECT_EQ(p.inputs.A2, 8.0);
    EXPECT_EQ(p.inputs.A1, 3.0);
    EXPECT_EQ(p.inputs.x0, 0.01);
    EXPECT_EQ(p.inputs.periods, 5);
    EXPECT_FALSE(PointOfSweep(Sweep(3), 2).v2);
    EXPECT_EQ(VariedField("a3"), Field::ea3);
    EXPECT_EQ(VariedField("k"), std::nullopt);
    EXPECT_EQ(VariedName(Field::ey0), "y0");
}

TEST(Sweep, TheTablesAreTheSameBytesWhateverTheThreads)
{
    const SweepInputs sweep = Sweep(7, 5);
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
    SweepInputs sweep = Sweep(2);
    sweep.base.lyapunov = true;
    sweep.varied = {{Field::ea3, 0, 1.5, 2}};
    sweep.base.A1 = 0.1;
    sweep.base.stepsPerPeriod = 256;
    sweep.base.transientPeriods = 100;
    sweep.base.periods = 100;
    const Tables tables = RunTables(sweep, 2, {0, 2});
    // A3 = 0 has no step at all; A3 = 1.5 locks with period 1.
    const std::string failed = "0,,,failed,,,Floating point division by zero.\n";
    ASSERT_EQ(tables.runs.substr(0, std::string(runsHeader).size() + failed.size()), runsHeader + failed);
    const std::string locked = tables.runs.substr(std::string(runsHeader).size() + failed.size());
    EXPECT_EQ(locked.substr(0, std::string("1.5,,0.016362461737446841,periodic,1,-0.3").size()),
              "1.5,,0.016362461737446841,periodic,1,-0.3")
        << locked;
    EXPECT_EQ(locked.substr(locked.size() - 2), ",\n");
    // Without the exponent its column stays empty; a not periodic run has no period.
    sweep.base.lyapunov = false;
    sweep.base.A1 = 0.2;
    sweep.base.A2 = 0.2;
    sweep.varied = {{Field::ea3, 1.1, 1.1, 1}};
    EXPECT_EQ(RunTables(sweep, 1, {0, 1}).runs, std::string(runsHeader) + "1.1000000000000001,,0.022312447823791142,not periodic,,,\n");
    // The points of a run: j from 1, both values.
    sweep = Sweep(1, 1);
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
    EXPECT_EQ(CsvField("say \"no\""), "\"say \"\"no\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

TEST(Sweep, CancelOrAFailingConsumerStopsTheRuns)
{
    const SweepInputs sweep = Sweep(200, 10);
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
    SweepInputs tiny = Sweep(3000);
    tiny.base.stepsPerPeriod = 1;
    tiny.base.transientPeriods = 0;
    tiny.base.periods = 1;
    const SweepInputs sweeps[] = {Sweep(400), tiny};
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
    SweepInputs sweep = Sweep(20);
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
    for (const SweepInputs& sweep : {Sweep(30, 4), Sweep(120)}) {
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
    const SweepInputs sweep = Sweep(40);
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

TEST(SweepJournal, KeepsWhatWasHandedOverAndLeavesOutARecordCutShort)
{
    const SweepInputs sweep = Sweep(6, 2);
    const std::string path = testing::TempDir() + "sweep_test.journal";
    std::vector<std::string> rows(12);
    {
        SweepJournal journal(path, sweep, JournalStart::restart);
        RunSweepInOrder(sweep, {0, 5}, 2, [&](SweepResult&& result) {
            AppendRunRow(rows[static_cast<std::size_t>(result.point.index)], result);
            journal.Add(result);
        });
        journal.Sync();
    }
    // A record cut short, as by a process killed while writing it.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    const std::int64_t index = 7;
    std::fwrite(&index, sizeof index, 1, file);
    std::fclose(file);

    SweepJournal resumed(path, sweep, JournalStart::resume);
    EXPECT_EQ(resumed.HeldCount(), 5);
    EXPECT_EQ(resumed.DroppedBytes(), 8);
    for (std::int64_t i = 0; i < 12; ++i)
        EXPECT_EQ(resumed.Holds(i), i < 5) << i;
    std::string all;
    const FinishedRuns finished{[&](std::int64_t i) { return resumed.Holds(i); },
                                [&](std::int64_t i) { return resumed.Replay(i); }};
    RunSweepInOrder(
        sweep, {0, 12}, 3,
        [&](SweepResult&& result) {
            if (!resumed.Holds(result.point.index))
                resumed.Add(result);
            AppendRunRow(all, result);
        },
        {.finished = &finished});
    // The whole sweep's rows, the replayed ones as they were first made.
    std::string fresh;
    RunSweepInOrder(sweep, {0, 12}, 1, [&](SweepResult&& result) { AppendRunRow(fresh, result); });
    EXPECT_EQ(all, fresh);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(fresh.find(rows[i]), std::string::npos);
    EXPECT_EQ(resumed.HeldCount(), 5);  // counted when read
    resumed.Remove();
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST(SweepJournal, AnotherSweepsJournalIsRefused)
{
    const std::string path = testing::TempDir() + "sweep_test_other.journal";
    {
        SweepJournal journal(path, Sweep(6, 2), JournalStart::restart);
    }
    SweepInputs other = Sweep(6, 2);
    other.base.periods = 6;
    try {
        SweepJournal journal(path, other, JournalStart::resume);
        ADD_FAILURE() << "resumed another sweep's journal";
    } catch (const JournalError& error) {
        EXPECT_EQ(error.message, "'" + path + "' is not the journal of this sweep");
    }
    EXPECT_THROW(SweepJournal(path + ".missing", other, JournalStart::resume), JournalError);
    std::remove(path.c_str());
}

namespace {

std::string FileBytesOf(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Where a journal's record lies, and where its fields do.
struct RecordAt {
    std::size_t start;
    std::size_t size;
    std::size_t points;  // where its points begin
    std::size_t pointCount;
    std::size_t Field(std::size_t offset) const { return start + offset; }
    std::size_t Crc() const { return start + size - 4; }
};
constexpr std::size_t flagsAt = 8, stepAt = 9, exponentAt = 17, failureAt = 29;

std::vector<RecordAt> RecordsOf(const std::string& bytes)
{
    std::uint32_t keyLength = 0;
    std::memcpy(&keyLength, bytes.data() + 8, 4);
    std::vector<RecordAt> records;
    for (std::size_t at = 12 + keyLength; at < bytes.size();) {
        std::uint32_t failureLength = 0, count = 0;
        std::memcpy(&failureLength, bytes.data() + at + 25, 4);
        std::memcpy(&count, bytes.data() + at + failureAt + failureLength, 4);
        const std::size_t points = at + failureAt + failureLength + 4;
        records.push_back({at, points + 16 * count + 4 - at, points, count});
        at += records.back().size;
    }
    return records;
}

// The checksum made to hold again over a record's edited bytes: what the
// journal's contents must then be checked for.
void Resum(std::string& bytes, const RecordAt& r)
{
    const std::uint32_t crc = Crc32c(0, bytes.data() + r.start, r.size - 4);
    std::memcpy(bytes.data() + r.Crc(), &crc, 4);
}

}  // namespace

TEST(SweepJournal, ADamagedRecordAndAllAfterItAreRunAgainNeverTakenForData)
{
    // Runs that lock, that fail in their step and that fail later, with
    // their exponents.
    SweepInputs sweep = Sweep(6, 2);
    sweep.base.lyapunov = true;
    const std::int64_t count = sweep.RunCount();
    const std::vector<std::string> fresh = RowsOf(sweep);
    const std::string path = testing::TempDir() + "sweep_damage.journal";
    {
        SweepJournal journal(path, sweep, JournalStart::restart);
        RunSweepInOrder(sweep, {0, count}, 2, [&](SweepResult&& result) { journal.Add(result); });
        journal.Sync();
    }
    const std::string whole = FileBytesOf(path);
    const std::vector<RecordAt> records = RecordsOf(whole);
    ASSERT_EQ(static_cast<std::int64_t>(records.size()), count);
    const RecordAt& locked = records[3];  // A3 = 1.2, A2 = 0: a run with every point
    ASSERT_EQ(locked.pointCount, 5u);
    ASSERT_EQ(records[0].pointCount, 0u);  // A3 = 0: no step
    const auto flip = [](std::string& b, std::size_t at, unsigned char bit) { b[at] = char(b[at] ^ bit); };

    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        std::size_t firstDamaged;  // records before it are taken back
    };
    const Damage damages[] = {
        {"5000 zero bytes at the end", [](std::string& b) { b.append(5000, '\0'); }, records.size()},
        {"a record cut short", [&](std::string& b) { b.resize(records.back().start + 30); }, records.size() - 1},
        {"a bit of a point", [&](std::string& b) { flip(b, locked.points + 5, 0x10); }, 3},
        {"the sign of a y", [&](std::string& b) { flip(b, locked.points + 16 * 2 + 15, 0x80); }, 3},
        {"the step", [&](std::string& b) { flip(b, locked.Field(stepAt), 1); }, 3},
        {"the exponent", [&](std::string& b) { flip(b, locked.Field(exponentAt) + 7, 0x40); }, 3},
        {"the flags", [&](std::string& b) { flip(b, locked.Field(flagsAt), 4); }, 3},
        {"the failure text", [&](std::string& b) { flip(b, records[0].Field(failureAt) + 2, 0x20); }, 0},
        {"the point count", [&](std::string& b) { flip(b, locked.points - 4, 1); }, 3},
        {"the index", [&](std::string& b) { flip(b, locked.Field(0), 1); }, 3},
        {"the checksum", [&](std::string& b) { flip(b, locked.Crc(), 1); }, 3},
        {"one point fewer, checksum made good",
         [&](std::string& b) {
             const std::uint32_t fewer = 4;
             std::memcpy(b.data() + locked.points - 4, &fewer, 4);
             RecordAt cut = locked;
             cut.size -= 16;
             b.erase(locked.points + 64, 16);
             Resum(b, cut);
         },
         3},
        {"a record of the last run with no points, checksum made good",
         [&](std::string& b) {
             std::string extra = b.substr(locked.start, locked.points - locked.start) + std::string(4, '\0');
             const std::int64_t last = count - 1;
             std::memcpy(extra.data(), &last, 8);
             std::memset(extra.data() + locked.points - locked.start - 4, 0, 4);
             b += extra;
             Resum(b, {b.size() - extra.size(), extra.size(), 0, 0});
         },
         records.size()},
        {"a second record of a run, one point edited",
         [&](std::string& b) {
             b += whole.substr(locked.start, locked.size);
             flip(b, b.size() - 4 - 16, 1);
         },
         records.size()},
        {"a second record of a run, with a good checksum",
         [&](std::string& b) {
             b += whole.substr(locked.start, locked.size);
             flip(b, b.size() - 4 - 16, 1);
             Resum(b, {b.size() - locked.size, locked.size, 0, 0});
         },
         records.size()},
    };
    for (const Damage& damage : damages) {
        std::string bytes = whole;
        damage.apply(bytes);
        WriteBytes(path, bytes);
        SweepJournal resumed(path, sweep, JournalStart::resume);
        EXPECT_EQ(resumed.HeldCount(), static_cast<std::int64_t>(damage.firstDamaged)) << damage.name;
        EXPECT_GT(resumed.DroppedBytes(), 0) << damage.name;
        const FinishedRuns finished{[&](std::int64_t i) { return resumed.Holds(i); },
                                    [&](std::int64_t i) { return resumed.Replay(i); }};
        std::vector<std::string> rows;
        RunSweepInOrder(
            sweep, {0, count}, 2,
            [&](SweepResult&& result) {
                if (!resumed.Holds(result.point.index))
                    resumed.Add(result);
                AppendRunRow(rows.emplace_back(), result);
            },
            {.finished = &finished});
        EXPECT_EQ(rows, fresh) << damage.name;
    }
    // A whole second record of a run, as an MPI job's rank 0 may write, is
    // the same run.
    WriteBytes(path, whole + whole.substr(locked.start, locked.size));
    SweepJournal again(path, sweep, JournalStart::resume);
    EXPECT_EQ(again.HeldCount(), count);
    EXPECT_EQ(again.DroppedBytes(), 0);
    again.Remove();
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
