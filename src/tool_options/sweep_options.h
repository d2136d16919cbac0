#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute_session.h"
#include "failure.h"
#include "explore/sweep_inputs.h"
#include "run/run_inputs.h"
#include "tool_options/option_kit.h"

// One --vary as typed: the input's name, FROM and TO as field texts, N.
struct VaryOption {
    std::string name;
    std::string from;
    std::string to;
    std::string count;
};

// The sweep tool's command line.
struct SweepOptions {
    std::map<Field, std::string> fields;  // only the fields given
    std::vector<VaryOption> vary;
    std::int32_t stepsPerPeriod = 256;
    std::int32_t transientPeriods = 100;
    std::int32_t periods = 100;
    std::optional<std::string> separator;
    std::optional<std::string> pointsFile;
    std::optional<std::string> runsFile;
    std::optional<std::string> pngFile;
    // kelvora-continue's tables drawn over the picture.
    std::vector<std::string> branchFiles;
    // The file the options were read from, if any.
    std::optional<std::string> configFile;
    bool lyapunov = false;
    bool follow = false;
    MapColouring colouring = MapColouring::ratio;
    std::optional<PictureKind> picture;
    Coordinate plotted = Coordinate::x;
    std::optional<int> threads;
    bool resume = false;
    bool restart = false;
    bool help = false;
    bool version = false;
};

// Reads the command line (and a --config file): "--name value" and
// "--name=value", a value may begin with "-". Throws UsageError naming the
// option on anything it cannot take. `help` and `version` end the reading.
SweepOptions ParseSweepOptions(const std::vector<std::string>& arguments);

// The text of --help, the default field texts written with `separator`.
std::string SweepUsage(const std::string& separator);
