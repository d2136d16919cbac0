#include "run/series_memory.h"

#include <new>

#include "run/available_memory.h"

std::unique_ptr<SamplePoint[]> ReserveSeries(std::int32_t k, std::uint64_t pending_bytes)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(k) * sizeof(SamplePoint);
    const std::uint64_t available = AvailableMemoryBytes();
    if (pending_bytes > available || bytes > available - pending_bytes)
        throw std::bad_alloc();
    // Default-initialised: the pages are touched only as points are written.
    return std::unique_ptr<SamplePoint[]>(new SamplePoint[static_cast<std::size_t>(k)]);
}
