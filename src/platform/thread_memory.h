#pragma once
// What threads take of the address space, beyond what they allocate.

#include <cstdint>

// The address space `threads` more threads reserve: a stack each, and the
// allocator's arenas, which glibc gives threads for their own (64 MiB of
// address space each, as many as LimitAllocatorArenas leaves).
std::uint64_t ThreadsAddressSpace(std::uint64_t threads);

// Caps glibc's arenas at a few, whatever the threads, so that a sweep on
// many threads does not reserve 64 MiB of address space for each; called
// before any thread starts.
void LimitAllocatorArenas();
