#pragma once

#include <string>

// Whether a tool's --version has a line for MPI: the sweep's has, saying
// whether this build runs over an MPI job.
enum class MpiLine { none, without, with };

// What --version prints: the program and its version, the arithmetic the
// build computes in, MPI where it applies, and the commit built.
std::string VersionText(const std::string& program, MpiLine mpi);
