#pragma once
// Runs a sweep's runs on several threads and hands their results over one by
// one in the order of the runs, so that whatever is made of them is the same
// whatever the number of threads.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "explore/stop_request.h"
#include "explore/sweep_inputs.h"
#include "explore/sweep_result.h"

// One run of the sweep, start to end: a pure function of the sweep and the
// index (a followed sweep's run after the runs before it in its row). A stop
// requested throws RunStopped.
SweepResult RunOfSweep(const SweepInputs& sweep, std::int64_t index, StopToken stop = {});

// Where run `index` of a followed sweep starts: where `previous`, the run
// before it in its row, ended (its last point); its own x0, y0 at the start
// of a row, or where the run before failed or recorded nothing.
StrobePoint StartOfFollowed(const SweepInputs& sweep, std::int64_t index, const SweepResult* previous);

// Runs runs `first` … `end` − 1 of one row of a followed sweep in order,
// each from where the one before ended, the first from `start`, and hands
// each to `each` as it ends; the result's inputs are those it ran with. A
// stop requested throws RunStopped.
void RunFollowedRuns(const SweepInputs& sweep, std::int64_t first, std::int64_t end, StrobePoint start,
                     const std::function<void(SweepResult&&)>& each, StopToken stop = {});

// The runs a worker may be ahead of the next one handed over, a thread:
// enough that no worker waits for a slow run before it, few enough to keep
// little in memory.
inline constexpr std::int64_t runsAheadPerThread = 8;

// Those of a sweep: a row a thread where it is followed, since a worker
// runs a row's runs one after another.
std::int64_t RunsAheadPerThread(const SweepInputs& sweep);

// The most recorded points that the runs of a map's columns run together
// may hold while they wait for the rows before them: 16 MB.
inline constexpr std::int64_t columnGroupPoints = std::int64_t{1} << 20;

// The distance between runs of the sweep that may run together: 1 (always
// where runs are followed, one after another), or the
// length of a row where A3 is the first (inner) variation of a map, so that
// the runs of one column, which share A3, run together, as long as the
// results of a few rows may wait at once (see SweepMemory).
std::int64_t GroupStride(const SweepInputs& sweep);

// The runs that run together with run `first`: it and the next ones
// `stride` apart, at most largestGroup, none from `end` on, each one `free`
// allows (when given), as long as they share the first one's forcing.
std::vector<std::int64_t> GroupOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t end,
                                       std::int64_t stride,
                                       const std::function<bool(std::int64_t)>& free = {});

// Runs a group of runs that share their forcing (GroupOfSweep). Each result
// is the one RunOfSweep gives. A stop requested throws RunStopped.
std::vector<SweepResult> RunGroupOfSweep(const SweepInputs& sweep, const std::vector<std::int64_t>& group,
                                         StopToken stop = {});

// Runs `count` runs from `first` on, in groups of consecutive runs that share
// their forcing (a followed sweep's one after another, from the start of
// the row of `first`), and hands each result to `consume` in order. A stop
// requested throws RunStopped.
void RunRunsOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t count,
                    const std::function<void(SweepResult&&)>& consume, StopToken stop = {});

// Runs finished before (kept in a journal), handed over again instead of
// being run.
struct FinishedRuns {
    std::function<bool(std::int64_t)> holds;          // called from any thread
    std::function<SweepResult(std::int64_t)> replay;  // on the calling thread
};

struct SweepRange {
    std::int64_t first = 0;
    std::int64_t end = 0;  // one past the last
    // A followed sweep's: where run `first` starts, when the run before it
    // in its row is neither in the range nor finished before.
    std::optional<StrobePoint> start{};
};

// What a sweep's runs are told beside their range.
struct SweepControl {
    // Once requested, no run starts, the runs in flight end within a forcing
    // period, and the results before the first missing one are handed over.
    StopToken stop{};
    // Runs finished before, handed over again.
    const FinishedRuns* finished = nullptr;
    // Told when fewer threads could be started than were asked for: the
    // sweep runs on those.
    std::function<void(int started)> fewerThreads{};
};

// Not one worker could be started: the system would make no thread (its
// limit on the user's processes and threads, or no memory for a stack), in
// its words. Nothing was run.
struct NoThreadStarted {
    std::string reason;
};

// A thread started on `work`; throws NoThreadStarted where the system
// makes none.
template <typename Work>
std::thread StartedThread(Work&& work)
{
    try {
        return std::thread(std::forward<Work>(work));
    } catch (const std::system_error& error) {
        throw NoThreadStarted{error.code().message()};
    }
}

// Runs every index of `range` on `threads` threads (at least one) and calls
// `consume` on the calling thread for each result, in the order of the
// indices. A few results wait at most for the ones before them, so the
// memory used does not grow with the range. Returns how many were consumed:
// all of them unless the stop was requested. Throws NoThreadStarted where
// no worker could be started. A worker's fault (its memory
// ran out) or the consumer's ends the other runs and is thrown on.
std::int64_t RunSweepInOrder(const SweepInputs& sweep, SweepRange range, int threads,
                             const std::function<void(SweepResult&&)>& consume, const SweepControl& control = {});
