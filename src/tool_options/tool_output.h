#pragma once
// What a tool's main says on its own streams, by the tool's name, before
// or instead of its work.

#include <string>

#include "compute/compute_session.h"

// --help and --version: `text` on stdout, checked as the tools' tables are;
// exitSuccess, or exitOutputFailed said on stderr.
int PrintToStandardOutput(const char* tool, const std::string& text);

// A usage error on stderr, with where to look ("Try 'TOOL --help'.");
// exitUsageError.
int SayUsageError(const char* tool, const UsageError& error);
