#pragma once
// kelvora-continue's command line: a command (orbit or branch), the fields
// and the counts, as the other tools read theirs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "run/run_inputs.h"

struct ContinueOptions {
    std::string command;
    std::map<Field, std::string> fields;  // only the fields given
    std::int32_t stepsPerPeriod = 256;
    std::int32_t transientPeriods = 100;
    std::optional<std::string> separator;
    std::optional<std::int32_t> period;  // q
    std::optional<std::int32_t> starts;  // N, for N × N starts
    // branch: the input followed (a1, a2, a3) and TO as typed, the files.
    std::string along;
    std::string to;
    std::optional<std::string> branchFile;
    std::optional<std::string> bifurcationsFile;
    std::optional<std::string> pngFile;
    std::optional<std::int32_t> doublings;  // K, for a cascade
    bool switchAtPitchfork = false;         // --switch
    // curve: the bifurcation's kind (fold, doubling), the second input and
    // its range as typed, the file.
    std::string kind;
    std::string second;
    std::string from2;
    std::string to2;
    std::optional<std::string> curveFile;
    bool help = false;
    bool version = false;
};

// The periods the run from x0, y0 is classified over: enough to see period
// 16 repeat.
inline constexpr std::int32_t classifiedPeriods = 48;

// Reads the command line; throws UsageError naming what it cannot take.
// `help` and `version` end the reading.
ContinueOptions ParseContinueOptions(const std::vector<std::string>& arguments);

// The text of --help, the default field texts written with `separator`.
std::string ContinueUsage(const std::string& separator);
