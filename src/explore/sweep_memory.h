#pragma once

#include <cstdint>

#include "explore/sweep_inputs.h"

// What a sweep holds at once, worked out before anything is taken: the runs
// in flight (a few per thread) and, when it is drawn, the picture and what
// it is drawn from (the recorded x of every run of an orbit diagram, one
// colour a run of a map), and what the threads reserve beyond what they
// allocate (`threadsAddressSpace`: the stacks and arenas of the `threads`
// workers and the thread that runs them, or watches for signals).
std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn, std::uint64_t threadsAddressSpace);
