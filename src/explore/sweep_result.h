#pragma once
// A run of a sweep with what is derived from it: the one place a run becomes
// a result, whether it was just computed or read back from a journal or a
// worker's records, which keep only what cannot be derived.

#include <cstdint>

#include "explore/rotation.h"
#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"
#include "explore/sweep_inputs.h"

struct SweepResult {
    SweepPoint point;
    StroboscopicRun run;
    RunClass runClass;
    Rotation rotation;
};

// Run `index` of the sweep as `run` came out: its point, its class and its
// rotation.
SweepResult ResultOfRun(const SweepInputs& sweep, std::int64_t index, StroboscopicRun run);
