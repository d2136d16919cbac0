#pragma once

// The processors this process may run on: its affinity on Linux, the
// machine's count elsewhere, and 1 where a program has no threads
// (WebAssembly).
int AvailableProcessors();
