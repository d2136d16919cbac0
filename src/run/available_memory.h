#pragma once

#include <cstdint>
#include <functional>

// The memory the system can still give without swapping, in bytes; the
// largest value when it cannot be told. The system hands out address space
// freely and kills a process later, when the pages are touched, so whatever
// grows with the input is held against this figure first.
std::uint64_t AvailableMemoryBytes();

// Whether what is left has fallen below the reserve the program keeps for
// itself and the desktop: a sixteenth of the machine's memory, at least
// 256 MiB. A listing that grows into it stops with EOutOfMemory.
bool MemoryRunningLow();

// Replaces the figures read from the system (available, total), for tests;
// an empty function restores them.
using MemoryProbe = std::function<void(std::uint64_t& available, std::uint64_t& total)>;
void SetMemoryProbe(MemoryProbe probe);
