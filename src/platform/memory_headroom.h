#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// One bound on the memory the process may still take: what is left under it
// and the reserve the program keeps below it.
struct MemoryLimit {
    std::uint64_t left;
    std::uint64_t reserve;
};

// The system's available memory: what it can still give without swapping,
// out of `total`. The reserve left to the desktop is a sixteenth of the
// machine, at least 256 MiB.
MemoryLimit SystemMemoryLimit(std::uint64_t available, std::uint64_t total);

// A limit on the process itself (its address space, or its control group's
// memory) and what already counts against it. The reserve covers what a
// Compute takes after its last check (pictures, drawing memory, a failure
// box): a sixteenth of the limit, at least 16 MiB.
MemoryLimit ProcessMemoryLimit(std::uint64_t limit, std::uint64_t used);

// The limits in force: the system's available memory, the address-space
// limit less what is mapped, and the limit of each control group the process
// is in less its use, each where present.
std::vector<MemoryLimit> SystemMemoryLimits();

// Where the limits come from: the system, or a test's figures.
using MemoryProbe = std::function<std::vector<MemoryLimit>()>;

// What may still be taken before the tightest reserve is reached; 0 when the
// process is already inside one. The system hands out address space freely and
// kills a process later, when the pages are touched, so whatever grows with
// the input is held against this figure first.
std::uint64_t MemoryHeadroom(const MemoryProbe& probe);
