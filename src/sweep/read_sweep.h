#pragma once
// The sweep that kelvora-sweep's options describe, wherever they come from:
// the command line, or a link to the page's explorer.

#include <string>

#include "explore/sweep_inputs.h"
#include "sweep/sweep_options.h"

// The fields are read with `separator`. A usage error throws UsageError; a
// field that cannot be read throws its failure.
SweepInputs ReadSweep(const SweepOptions& options, const std::string& separator);
