#include "run/series_memory.h"

#include <fstream>
#include <limits>
#include <new>
#include <string>

std::uint64_t AvailableMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return std::numeric_limits<std::uint64_t>::max();
}

std::unique_ptr<SamplePoint[]> ReserveSeries(std::int32_t k, std::uint64_t pending_bytes)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(k) * sizeof(SamplePoint);
    const std::uint64_t available = AvailableMemoryBytes();
    if (pending_bytes > available || bytes > available - pending_bytes)
        throw std::bad_alloc();
    // Default-initialised: the pages are touched only as points are written.
    return std::unique_ptr<SamplePoint[]>(new SamplePoint[static_cast<std::size_t>(k)]);
}
