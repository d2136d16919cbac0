#include "explore/sweep_memory.h"

#include <limits>

#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"
#include "explore/sweep_runner.h"

namespace {

// Arithmetic that stops at the largest figure instead of wrapping: a sweep
// of absurd counts needs more than any machine has, never nothing.
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

std::uint64_t Times(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > most / b ? most : a * b;
}

std::uint64_t Plus(std::uint64_t a, std::uint64_t b)
{
    return a > most - b ? most : a + b;
}

}  // namespace

std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn, std::uint64_t threadsAddressSpace)
{
    const auto points = static_cast<std::uint64_t>(sweep.base.periods);
    // The runner's window: the runs ahead a thread and the group running;
    // where a map's columns run together, the rows their runs wait in.
    const std::uint64_t perThread = runsAheadPerThread + largestGroup;
    const std::uint64_t stride = static_cast<std::uint64_t>(GroupStride(sweep));
    const std::uint64_t waiting = stride > 1 ? stride * largestGroup : 0;
    const auto workers = static_cast<std::uint64_t>(threads);
    const std::uint64_t inFlight =
        Plus(Times(Plus(Times(workers, perThread), waiting), Times(points, sizeof(StrobePoint))), threadsAddressSpace);
    if (!drawn)
        return inFlight;
    const auto runs = static_cast<std::uint64_t>(sweep.RunCount());
    // A picture is drawn once and encoded beside itself: twice its pixels.
    if (sweep.varied.size() == 1)
        return Plus(Plus(inFlight, Times(runs, Times(points, sizeof(double)))),
                    Times(2, std::uint64_t{orbitDiagramWidth} * orbitDiagramHeight * 4));
    const Variation& across = sweep.varied[0];
    const Variation& up = sweep.varied[1];
    const std::uint64_t pixels = Times(static_cast<std::uint64_t>(LockingMap::Width(across, up)),
                                       static_cast<std::uint64_t>(LockingMap::Height(across, up)));
    return Plus(Plus(inFlight, Times(runs, sizeof(Color))), Times(pixels, 2 * 4));
}
