#pragma once

#include "explore/stroboscopic_run.h"

// What a run's recorded points show: locked to the forcing with a period of
// p forcing periods (1 … 16), not periodic (quasi-periodic or chaotic: the
// Lyapunov exponent tells which), or failed.
struct RunClass {
    enum class Kind { periodic, notPeriodic, failed };
    Kind kind = Kind::notPeriodic;
    int period = 0;  // periodic runs only
};

inline constexpr int longestPeriod = 16;

// The smallest p for which every recorded point lies within the tolerance of
// the point p periods before it; at least one repetition must be seen.
RunClass Classify(const StroboscopicRun& run);
