#pragma once
// What the explorer's window follows from a locked run of a sweep: the
// run's orbit along the sweep's horizontal input, both ways to the ends of
// its range (the branches drawn over the orbit diagram, their bifurcations
// listed), or on a map the boundaries of the run's tongue: the first fold
// each way along the horizontal input, each followed as a curve within the
// vertical input's range. Each starts as kelvora-continue does for the same
// inputs: Newton's method from the run's state after its transient periods,
// as the sweep's run left it (OrbitStart).

#include <cstdint>
#include <string>
#include <vector>

#include "continuation/bifurcation_curve.h"
#include "continuation/branch.h"
#include "continuation/orbit_start.h"
#include "explore/stop_request.h"
#include "explore/sweep_inputs.h"

// Whether the window can follow a run of the sweep: along A1, A2 or A3
// (and on a map up one of them too).
bool FollowableSweep(const SweepInputs& sweep);

// What a view of a sweep keeps of a locked run for its orbit: where the run
// ended its transient, and its period.
struct LockedRun {
    TransientEnd transientEnd;
    std::int32_t period;
};

// Run `index`'s orbit, the run being `run`: the map at the run's inputs,
// which looks at `stop` (a stop requested throws RunStopped). Throws as
// StartOfRunsOrbit.
OrbitStart OrbitOfRun(const SweepInputs& sweep, std::int64_t index, const LockedRun& run, StopToken stop = {});

// The branch from the run down to the horizontal range's lowest value, then
// up to its highest (one point where the run is at that end). Throws
// OrbitFailure where there is no orbit to follow; a stop requested ends the
// branches, or throws RunStopped.
std::vector<Branch> FollowRunsOrbit(const SweepInputs& sweep, std::int64_t index, const LockedRun& run,
                                    StopToken stop);

struct TongueBoundaries {
    std::int32_t period = 1;
    // The lower side's curve, then the higher side's, where each has a fold.
    std::vector<BifurcationCurve> curves;
    // How far the branch went each way it met no fold.
    std::vector<double> openSides;
};
TongueBoundaries TraceRunsTongue(const SweepInputs& sweep, std::int64_t index, const LockedRun& run,
                                 StopToken stop);
