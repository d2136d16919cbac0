/*
 * Reduces a set of memory limits to one figure, the smallest remainder after each limit's reserve.
 */
#include "platform/memory_headroom.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;

std::uint64_t LeftAbove(std::uint64_t limit, std::uint64_t used)
{
    // Unsigned subtraction would wrap to a huge figure once use passes the limit.
    return limit > used ? limit - used : 0;
}

}  // namespace

MemoryLimit SystemMemoryLimit(std::uint64_t available, std::uint64_t total)
{
    return {available, std::max(256 * mebibyte, total / 16)};
}

MemoryLimit ProcessMemoryLimit(std::uint64_t limit, std::uint64_t used)
{
    return {LeftAbove(limit, used), std::max(16 * mebibyte, limit / 16)};
}

std::uint64_t MemoryHeadroom(const MemoryProbe& probe)
{
    // When the probe returns no limits, this maximum is the result.
    std::uint64_t headroom = std::numeric_limits<std::uint64_t>::max();
    for (const MemoryLimit& limit : probe())
        headroom = std::min(headroom, LeftAbove(limit.left, limit.reserve));
    return headroom;
}
