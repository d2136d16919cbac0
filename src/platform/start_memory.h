#pragma once

#include <cstdint>

// The address space the process may still map (its RLIMIT_AS less what is
// mapped); the largest figure where there is no limit or the system cannot
// tell. Only system calls: it may run before any library's start-up code,
// the C++ library's included.
std::uint64_t AddressSpaceLeft() noexcept;

// Ends the process with "Out of memory." on stderr and `exitCode` when less
// than `needed` bytes of address space are left. Run before the libraries'
// own start-up code, which aborts the process when it cannot allocate (Qt's
// static objects, its platform plugin, the threads it starts), so that a
// program under a tight limit says why it cannot start instead.
void EndUnlessTheStartFits(std::uint64_t needed, int exitCode) noexcept;

// Runs EndUnlessTheStartFits(needed, exitCode) before any library's
// start-up code, from the program's main file (ELF systems only: elsewhere
// the libraries start as they do).
#if defined(__ELF__)
#define KELVORA_END_UNLESS_THE_START_FITS(needed, exitCode)                                          \
    [[gnu::section(".preinit_array"), gnu::used]] void (*const checkStart)(int, char**, char**) = \
        [](int, char**, char**) { EndUnlessTheStartFits(needed, exitCode); }
#else
#define KELVORA_END_UNLESS_THE_START_FITS(needed, exitCode) static_assert(true)
#endif
