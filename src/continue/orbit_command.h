#pragma once
// kelvora-continue orbit: the orbit a run from x0, y0 settles on, or every
// orbit of a period from a grid of starts, as CSV.

#include <string>

#include "continue/continue_options.h"

// What keeps the command from giving an orbit, as the tool says it.
struct CommandFailure {
    std::string message;
};

// The table's text, header first. Throws the failure of a field that cannot
// be read (as the window's Compute says it) or CommandFailure.
std::string OrbitTable(const ContinueOptions& options, const std::string& separator);
