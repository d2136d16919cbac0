#pragma once
// Runs a sweep's runs on several threads and hands their results over one by
// one in the order of the runs, so that whatever is made of them is the same
// whatever the number of threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "explore/run_class.h"
#include "explore/sweep_inputs.h"

struct SweepResult {
    SweepPoint point;
    StroboscopicRun run;
    RunClass kind;
};

// One run of the sweep, start to end: a pure function of the sweep and the index.
SweepResult RunOfSweep(const SweepInputs& sweep, std::int64_t index);

// How many runs from `first` on, at most largestGroup and none from `end`
// on, share the first one's forcing, so that they can run together.
std::int64_t GroupOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t end);

// Runs `count` runs from `first` on; they share their forcing (GroupOfSweep).
// Each result is the one RunOfSweep gives.
std::vector<SweepResult> RunGroupOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t count);

// Runs `count` runs from `first` on, in groups that share their forcing, and
// hands each result to `consume` in order.
void RunRunsOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t count,
                    const std::function<void(SweepResult&&)>& consume);

// Runs finished before (kept in a journal), handed over again instead of
// being run.
struct FinishedRuns {
    std::function<bool(std::int64_t)> holds;          // called from any thread
    std::function<SweepResult(std::int64_t)> replay;  // on the calling thread
};

struct SweepRange {
    std::int64_t first = 0;
    std::int64_t end = 0;  // one past the last
};

// Runs every index of `range` on `threads` threads (at least one) and calls
// `consume` on the calling thread for each result, in the order of the
// indices. A few results wait at most for the ones before them, so the
// memory used does not grow with the range. When `cancel` becomes true the
// runs not yet started are left out and the call returns after the results
// before the first of them; it returns how many were consumed.
std::int64_t RunSweepInOrder(const SweepInputs& sweep, SweepRange range, int threads,
                             const std::function<void(SweepResult&&)>& consume,
                             const std::atomic<bool>* cancel = nullptr, const FinishedRuns* finished = nullptr);
