#pragma once

#include <string>

#include "batch/batch_options.h"

// Runs the Compute the options describe, writes the listing to stdout as it
// is produced and the requested files; returns the exit code (0 or 1).
int RunBatch(const BatchOptions& options, const std::string& separator);
