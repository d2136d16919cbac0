#pragma once
// The sweep that kelvora-sweep's options describe, wherever they come from:
// the command line, or a link to the page's explorer.

#include <string>

#include "explore/sweep_inputs.h"
#include "sweep_options/sweep_options.h"

// Throws what keeps the sweep from running (a problem CheckSweep found).
using RefuseSweep = void (*)(const SweepCheck& check, const SweepOptions& options);

// As the command line says it: a UsageError naming the options.
void RefuseAsUsageError(const SweepCheck& check, const SweepOptions& options);

// The fields are read with `separator`. A usage error throws UsageError, a
// sweep that cannot run what `refuse` throws, a field that cannot be read
// its failure.
SweepInputs ReadSweep(const SweepOptions& options, const std::string& separator,
                      RefuseSweep refuse = RefuseAsUsageError);
