#pragma once

#include <optional>

#include "explore/stroboscopic_run.h"

// What a run's recorded points show: locked to the forcing with a period of
// p forcing periods (1 … 16); converging to such a locked orbit, its points
// still closing in on their recurrence (a transient too slow for the periods
// let pass); not periodic (quasi-periodic or chaotic: the Lyapunov exponent
// tells which); or failed.
struct RunClass {
    enum class Kind { periodic, notPeriodic, failed, converging };
    Kind kind = Kind::notPeriodic;
    int period = 0;  // periodic and converging runs only
    // A converging run's: what the gap between its points a period of the
    // orbit apart shrinks by in a period of the orbit (the size of its
    // largest multiplier).
    std::optional<double> factor;
};

inline constexpr int longestPeriod = 16;

// The smallest p for which every recorded point lies within the tolerance of
// the point p periods before it; at least one repetition must be seen. A run
// with no such p converges with period q when the gaps between its points q
// periods apart shrink by a steady factor over the recorded periods (those
// after it first turns as it does at the end): the smallest such q. So does
// a run with such a p whose points close in on a period q dividing it (a
// multiplier near -1).
RunClass Classify(const StroboscopicRun& run);

// Whether the run settles onto an orbit the class names: a locked run or a
// converging one.
inline bool HasPeriod(const RunClass& runClass)
{
    return runClass.kind == RunClass::Kind::periodic || runClass.kind == RunClass::Kind::converging;
}
