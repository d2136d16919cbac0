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

// Why a file an option names is not read, where it is not: it does not
// exist ("cannot read 'PATH': No such file or directory") or is no regular
// file (a FIFO would block for ever, a device may never end).
std::optional<std::string> NotARegularFile(const std::string& path);

// What was typed, as a usage message quotes it: at most 200 bytes of it,
// "…" for the rest.
std::string ClippedInput(const std::string& text);

// A count as typed: decimal digits only (no sign, space, prefix or
// exponent), from `lowest` to 2147483647; none otherwise.
std::optional<std::int32_t> ReadCountText(const std::string& text, std::int32_t lowest);

// A count an option takes, as ReadCountText reads it; a UsageError naming
// the option otherwise.
std::int32_t ReadCountOption(const std::string& text, std::int32_t lowest, const std::string& option);

// The core's failure over a number `option` gave (a field's text, a
// range's FROM or TO), the option named first: "option --a1: '' is not a
// valid floating point value" (an empty text says nothing of where it was
// left empty).
Exception OptionFailure(const std::string& option, const std::string& failure);

// A number an option gives, read with `separator`; OptionFailure where it
// cannot be read.
double ReadOptionNumber(const std::string& text, const std::string& separator, const std::string& option);

// What a tool says of a run of more steps than fit (StroboscopicPointCount
// has none): `options` the options that set the counts, `recorded` what
// its recorded periods are ("periods" for the sweep's --periods).
UsageError TooManySteps(const std::string& options, const std::string& recorded);

// The text of --help, the default field texts written with `separator`.
std::string SweepUsage(const std::string& separator);
