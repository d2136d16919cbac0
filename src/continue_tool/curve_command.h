#pragma once
// kelvora-continue curve: the first fold or period doubling on a branch,
// followed in two inputs within the second's range, written as CSV.

#include "continue_tool/branch_command.h"

// Throws as StartOfOrbit, and CommandFailure where there is no orbit or no
// such bifurcation on the branch.
BranchReport WriteCurve(const ContinueOptions& options, const std::string& separator);
