#include "explore/sweep_memory.h"

#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"

std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn)
{
    const auto points = static_cast<std::uint64_t>(sweep.base.periods);
    // The runner's window: eight runs ahead a thread, and the one running.
    const std::uint64_t inFlight = static_cast<std::uint64_t>(threads) * 9 * points * sizeof(StrobePoint);
    if (!drawn)
        return inFlight;
    const auto runs = static_cast<std::uint64_t>(sweep.RunCount());
    if (sweep.varied.size() == 1)
        return inFlight + runs * points * sizeof(double) + std::uint64_t{orbitDiagramWidth} * orbitDiagramHeight * 4;
    const Variation& across = sweep.varied[0];
    const Variation& up = sweep.varied[1];
    return inFlight + runs * sizeof(Color) +
           static_cast<std::uint64_t>(LockingMap::Width(across, up)) *
               static_cast<std::uint64_t>(LockingMap::Height(across, up)) * 4;
}
