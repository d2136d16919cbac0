/*
 * Answers memory questions from two figures in bytes, available and total, which one replaceable
 * probe fills in anew on each call. A figure /proc/meminfo does not yield stays at the largest
 * 64-bit value, so an unreadable file counts as plenty.
 */
#include "run/available_memory.h"

#include <fstream>
#include <limits>
#include <string>

namespace {

void ReadMeminfo(std::uint64_t& available, std::uint64_t& total)
{
    available = total = std::numeric_limits<std::uint64_t>::max();
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    // Ends at the first entry that does not parse as name, number and unit; figures found before
    // it stand.
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            available = kilobytes * 1024;
        else if (key == "MemTotal:")
            total = kilobytes * 1024;
    }
}

MemoryProbe& Probe()
{
    static MemoryProbe probe = ReadMeminfo;
    return probe;
}

}  // namespace

void SetMemoryProbe(MemoryProbe probe)
{
    Probe() = probe ? std::move(probe) : MemoryProbe(ReadMeminfo);
}

std::uint64_t AvailableMemoryBytes()
{
    std::uint64_t available = 0;
    std::uint64_t total = 0;
    Probe()(available, total);
    return available;
}

bool MemoryRunningLow()
{
    std::uint64_t available = 0;
    std::uint64_t total = 0;
    Probe()(available, total);
    constexpr std::uint64_t floor = std::uint64_t{256} << 20;
    // With 16 GiB in all the reserve is 1 GiB; with 2 GiB a sixteenth is 128 MiB, so the floor
    // decides.
    const std::uint64_t reserve = total == std::numeric_limits<std::uint64_t>::max()
                                      ? floor
                                      : std::max(floor, total / 16);
    return available < reserve;
}
