#pragma once
// The threads a process may still start under the system's limit on its
// user's processes and threads (RLIMIT_NPROC, ulimit -u).

#include <cstdint>

// The limit less the threads of every process of the user; the largest
// figure where there is no limit, the user is not held to it (the
// superuser) or the system cannot tell. Only system calls and the C
// library's directory reading: it may run before any other library's
// start-up code.
std::uint64_t ThreadsLeft() noexcept;

// Ends the process with `exitCode`, saying on stderr that `program` needs
// `needed` more threads, when fewer are left. Run before the
// toolkit starts its own threads, which it waits for for ever (or aborts)
// when they cannot start.
void EndUnlessTheThreadsStart(const char* program, std::uint64_t needed, int exitCode) noexcept;

// Runs EndUnlessTheThreadsStart before any library's start-up code, from
// the program's main file (ELF systems only, as the memory check).
#if defined(__ELF__)
#define KELVORA_END_UNLESS_THE_THREADS_START(program, needed, exitCode)                                      \
    [[gnu::section(".preinit_array"), gnu::used]] void (*const checkThreads)(int, char**, char**) = \
        [](int, char**, char**) { EndUnlessTheThreadsStart(program, needed, exitCode); }
#else
#define KELVORA_END_UNLESS_THE_THREADS_START(program, needed, exitCode) static_assert(true)
#endif
