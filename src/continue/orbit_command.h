#pragma once
// kelvora-continue orbit: the orbit a run from x0, y0 settles on, or every
// orbit of a period from a grid of starts, as CSV.

#include <string>

#include "continuation/branch.h"
#include "continuation/period_map.h"
#include "continue/continue_options.h"

// What keeps the command from giving an orbit, as the tool says it.
struct CommandFailure {
    std::string message;
};

// Where the commands start: the map of the inputs, the run from x0, y0 and
// the period (given, or the one that run settles on). Throws the failure of
// a field that cannot be read (as the window's Compute says it) or
// CommandFailure.
struct OrbitStart {
    MapInputs map;
    StroboscopicRun run;
    // Where the run is after its transient periods (x0, y0 without any).
    StrobePoint start;
    std::int32_t period;
};
OrbitStart StartOfOrbit(const ContinueOptions& options, const std::string& separator);

// The branch from that start along --along to its TO.
BranchInputs BranchOfOrbit(const OrbitStart& start, const ContinueOptions& options, const std::string& separator);

// The table's text, header first. Throws as StartOfOrbit.
std::string OrbitTable(const ContinueOptions& options, const std::string& separator);
