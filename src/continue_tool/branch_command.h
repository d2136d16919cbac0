#pragma once
// kelvora-continue branch: the orbit a run settles on, followed in one input
// to TO, its points and its bifurcations written as CSV.

#include <string>
#include <vector>

#include "continue_tool/continue_options.h"

// What the command did: the exit code it ends with and what to say, a line
// each (the cusps found, why the branch or curve ended early, a file that
// could not be written).
struct BranchReport {
    int exitCode = 0;
    std::vector<std::string> lines;
};

// Throws as StartOfOrbit, and CommandFailure where there is no orbit to
// start from.
BranchReport WriteBranch(const ContinueOptions& options, const std::string& separator);
