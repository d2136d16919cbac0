#pragma once
// The thread Qt paints and converts wide images on, kept where threads may
// run out.

#include <cstdint>

// Qt splits a wide fill or conversion over the threads of its global pool
// and waits for them; a pool thread that cannot start leaves it waiting for
// ever. Where the threads left (ThreadsLeft) would not hold the pool at its
// size besides the program's own `ownThreads`, or the address space is
// limited (AddressSpaceLeft), the pool gets one thread,
// started now and kept for good, so that it never needs to start another.
// Where even that one does not start, the process ends with `exitCode`,
// saying so on stderr. Called once the application object is made, before
// the program starts threads of its own.
void KeepTheToolkitsThread(const char* program, std::uint64_t ownThreads, int exitCode);
