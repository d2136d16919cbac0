#pragma once
// kelvora-continue branch: the orbit a run settles on, followed in one input
// to TO, its points and its bifurcations written as CSV.

#include <string>

#include "continue/continue_options.h"

// What the command did: the exit code it ends with and the message to say
// (the branch ended early, a file could not be written).
struct BranchReport {
    int exitCode = 0;
    std::string message;
};

// Throws as StartOfOrbit, and CommandFailure where there is no orbit to
// start from.
BranchReport WriteBranch(const ContinueOptions& options, const std::string& separator);
