#pragma once
// Where Newton's method starts on the orbit a run settles on, as
// kelvora-continue and the explorer's window both start it: the map at the
// run's inputs, the run's own state at the end of its transient periods and
// the orbit's period.

#include <cstdint>

#include "continuation/branch.h"
#include "continuation/period_map.h"

struct OrbitStart {
    MapInputs map;
    StrobePoint start;
    std::int32_t period;
};

// The start on the orbit of `period` periods of a run at the map's inputs
// that ended its transient at `end`. Where a transient period left the
// state as it was, the map fails there: throws StepTooSmall, as the map
// over the transient does.
OrbitStart StartOfRunsOrbit(MapInputs map, const TransientEnd& end, std::int32_t period);

// The branch from that start along `along` to `to`.
BranchInputs BranchFrom(const OrbitStart& start, Field along, double to);
