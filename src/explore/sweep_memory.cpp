#include "explore/sweep_memory.h"

#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"
#include "explore/sweep_runner.h"

std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn)
{
    const auto points = static_cast<std::uint64_t>(sweep.base.periods);
    // The runner's window: eight runs ahead a thread and the group running;
    // where a map's columns run together, the rows their runs wait in.
    const std::uint64_t perThread = 8 + largestGroup;
    const std::uint64_t stride = static_cast<std::uint64_t>(GroupStride(sweep));
    const std::uint64_t waiting = stride > 1 ? stride * largestGroup : 0;
    const std::uint64_t inFlight =
        (static_cast<std::uint64_t>(threads) * perThread + waiting) * points * sizeof(StrobePoint);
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
