#pragma once
// How a run turns with the forcing: its rotation number, the turns (x, y)
// makes around the origin a forcing period over the recorded periods, for a
// run that did not fail; and for a run locked (or converging) with period q
// the turns p it makes in q periods, the response locked p:q, both counted over the largest
// whole number of its periods recorded, so that the number is p/q exactly.

#include <cstdint>
#include <optional>

#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"

// A locking ratio p:q in lowest terms.
struct Ratio {
    std::int32_t p;
    std::int32_t q;
};

struct Rotation {
    std::optional<double> number;
    std::optional<std::int32_t> turns;  // p, for a locked or converging run whose turns come out whole
    std::optional<Ratio> ratio;         // turns:period reduced, with them
    std::optional<double> winding;      // a not periodic run's turns about its centre (winding.h)
};

Rotation RotationOf(const StroboscopicRun& run, const RunClass& runClass);
