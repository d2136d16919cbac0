#pragma once
// A sweep spread over the processes of an MPI job (mpirun, srun). Rank 0
// hands out chunks of consecutive runs to whichever rank asks, runs chunks
// of its own on its threads, keeps every run that comes back in the journal
// as it arrives (without one, in memory until the runs before it are there)
// and writes the outputs in the order of the runs, exactly as one process
// would. The other ranks run the chunks they are given, each on
// its threads, and send back the chunk's runs in the journal's records.


#include "sweep_tool/sweep_command.h"

// Rank 0 of `ranks` (at least 2). `fits` is false when the sweep does not
// fit in rank 0's memory: the other ranks are sent away and the report says so.
SweepReport RunSweepOnRanks(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay,
                            int threads, int ranks, bool fits, StopToken stop);

// Any other rank: runs chunks until rank 0 has no more.
void ServeSweep(const SweepInputs& sweep, int threads);
