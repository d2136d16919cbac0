#pragma once
// The sweep that kelvora-sweep's options describe, wherever they come from:
// the command line, a link to the page's explorer, or the explorer window's
// form; each says in its own words what it cannot take.

#include <cstddef>
#include <string>

#include "explore/sweep_inputs.h"
#include "tool_options/sweep_options.h"

// What a reading cannot take, each said by throwing; `failure` is the
// core's own text (before the failure box's period rule).
struct SweepWording {
    // A field's text that is no number.
    void (*field)(Field field, const std::string& failure);
    // FROM (`from`) or TO of variation `variation` (0 across, 1 up) that is
    // no number.
    void (*bound)(const SweepOptions& options, std::size_t variation, bool from, const std::string& failure);
    // What keeps the sweep from running (a problem CheckSweep found).
    void (*refuse)(const SweepCheck& check, const SweepOptions& options);
};

// As the command line says it: a field's failure after its option (exit
// 1: the inputs cannot be read), the rest as UsageErrors naming the options.
extern const SweepWording commandLineWording;

// The fields are read with `separator`. A usage error (a name that is no
// input, a count that is no count, an input both given and varied) throws
// UsageError; what `wording` says throws what it throws.
SweepInputs ReadSweep(const SweepOptions& options, const std::string& separator,
                      const SweepWording& wording = commandLineWording);
