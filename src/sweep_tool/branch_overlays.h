#pragma once
// The tables --with-branches names, read and checked against the sweep
// before it runs, as the overlay of its picture.

#include <string>

#include "explore/picture_overlay.h"
#include "explore/sweep_inputs.h"
#include "tool_options/sweep_options.h"

// Why a table cannot be drawn over this sweep, as the tool says it.
struct BranchFileFailure {
    std::string message;
};

// Every table's curves and marks, red over an orbit diagram (its black
// dots), black over a map (its colours). Throws BranchFileFailure.
Overlay ReadBranchOverlays(const SweepOptions& options, const SweepInputs& sweep);
