#pragma once

#include <cstdint>

#include "explore/sweep_inputs.h"

// What a sweep holds at once, worked out before anything is taken: the runs
// in flight (a few per thread) and, when it is drawn, the picture and what
// it is drawn from (the recorded x of every run of an orbit diagram, one
// colour a run of a map).
std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn);
