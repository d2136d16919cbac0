#pragma once
// kelvora-continue orbit: the orbit a run from x0, y0 settles on, or every
// orbit of a period from a grid of starts, as CSV.

#include <string>

#include "continuation/orbit_start.h"
#include "continue_tool/continue_options.h"

// What keeps the command from giving an orbit, as the tool says it.
struct CommandFailure {
    std::string message;
};

// Where the commands start: on the orbit of the run from x0, y0 of the
// period given, or of the one that run settles on. Throws the failure of a
// field that cannot be read (as the window's Compute says it),
// CommandFailure, or as StartOfRunsOrbit.
OrbitStart StartOfOrbit(const ContinueOptions& options, const std::string& separator);

// A range an option gives (--along's from its field, --second's) whose
// width is no double is a UsageError naming the option: its steps are
// fractions of the width.
void CheckRangeWidth(double from, double to, const std::string& option);

// --along's TO, read before anything is computed: OptionFailure where it
// cannot be read, a UsageError where the range from the input's field
// cannot be followed (too wide for a double, or too narrow for a step).
double AlongTo(const ContinueOptions& options, const std::string& separator);

// The table's text, header first. Throws as StartOfOrbit.
std::string OrbitTable(const ContinueOptions& options, const std::string& separator);
