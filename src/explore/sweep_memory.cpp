#include "explore/sweep_memory.h"

#include "explore/saturating.h"
#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "numeric/extended.h"

std::uint64_t SweepMemory(const SweepInputs& sweep, int threads, bool drawn, std::uint64_t threadsAddressSpace)
{
    const auto points = static_cast<std::uint64_t>(sweep.base.periods);
    // The runner's window: the runs ahead a thread and the group running
    // (a row, where runs are followed); where a map's columns run together,
    // the rows their runs wait in.
    const std::uint64_t perThread = static_cast<std::uint64_t>(RunsAheadPerThread(sweep)) +
                                    (sweep.follow ? static_cast<std::uint64_t>(sweep.RowLength()) : largestGroup);
    const std::uint64_t stride = static_cast<std::uint64_t>(GroupStride(sweep));
    const std::uint64_t waiting = stride > 1 ? stride * largestGroup : 0;
    const auto workers = static_cast<std::uint64_t>(threads);
    // A run holds a point and a count of quarter turns a recorded period.
    const std::uint64_t perRun = Times(points, sizeof(StrobePoint) + sizeof(std::int32_t));
    // With the exponents, a running group's runs hold their log growth a
    // recorded period too.
    const std::uint64_t growth =
        sweep.base.lyapunov ? Times(Times(workers, largestGroup), Times(points, sizeof(Extended))) : 0;
    const std::uint64_t inFlight =
        Plus(Plus(Times(Plus(Times(workers, perThread), waiting), perRun), growth), threadsAddressSpace);
    return drawn ? Plus(inFlight, SweepPictureMemory(sweep)) : inFlight;
}
