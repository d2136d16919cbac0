#pragma once
// What every tool's reading of its command line does alike: counts, numbers
// and files an option names, and how a usage message quotes what was typed.

#include <cstdint>
#include <optional>
#include <string>

#include "compute/compute_session.h"
#include "failure.h"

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
