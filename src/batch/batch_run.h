#pragma once

#include <string>

#include "batch/batch_options.h"
#include "batch/batch_output.h"

// Runs the Compute the options describe, writes the listing to stdout as it
// is produced and the requested files; returns what is left to say on stderr
// and the exit code.
BatchReport RunBatch(const BatchOptions& options, const std::string& separator);
