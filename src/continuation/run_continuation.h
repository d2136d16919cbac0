#pragma once
// What the explorer's window follows from a locked run of a sweep: the
// run's orbit along the sweep's horizontal input, both ways to the ends of
// its range (the branches drawn over the orbit diagram, their bifurcations
// listed), or on a map the boundaries of the run's tongue: the first fold
// each way along the horizontal input, each followed as a curve within the
// vertical input's range. Each starts as kelvora-continue does for the same
// inputs: Newton's method from the run's state after its transient periods.

#include <cstdint>
#include <string>
#include <vector>

#include "continuation/bifurcation_curve.h"
#include "continuation/branch.h"
#include "explore/stop_request.h"
#include "explore/sweep_inputs.h"

// Whether the window can follow a run of the sweep: along A1, A2 or A3
// (and on a map up one of them too).
bool FollowableSweep(const SweepInputs& sweep);

// The run's orbit: the map at the run's inputs, where the run starts (x0,
// y0, or in a followed sweep where the run before it ended), the state
// after its transient periods and the run's period.
struct RunsOrbit {
    MapInputs map;
    StrobePoint from;
    StrobePoint start;
    std::int32_t period;
};
// The map looks at `stop` (a stop requested throws RunStopped, as does one
// while the run itself is worked out again). Throws OrbitFailure where the
// run is not locked.
RunsOrbit OrbitOfRun(const SweepInputs& sweep, std::int64_t index, StopToken stop = {});

// The branch from the run down to the horizontal range's lowest value, then
// up to its highest (one point where the run is at that end). Throws
// OrbitFailure where there is no orbit to follow; a stop requested ends the
// branches, or throws RunStopped.
std::vector<Branch> FollowRunsOrbit(const SweepInputs& sweep, std::int64_t index, StopToken stop);

struct TongueBoundaries {
    std::int32_t period = 1;
    // The lower side's curve, then the higher side's, where each has a fold.
    std::vector<BifurcationCurve> curves;
    // How far the branch went each way it met no fold.
    std::vector<double> openSides;
};
TongueBoundaries TraceRunsTongue(const SweepInputs& sweep, std::int64_t index, StopToken stop);
