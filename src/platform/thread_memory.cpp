#include "platform/thread_memory.h"

#include <algorithm>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

namespace {

// Enough arenas that a few threads rarely wait for one another's allocations
// (a run allocates a few times in milliseconds of work).
constexpr std::uint64_t arenas = 4;
constexpr std::uint64_t arenaSize = std::uint64_t{64} << 20;

std::uint64_t StackSize()
{
#if defined(__GLIBC__)
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    if (size > 0)
        return size + 4096;  // and its guard page
#endif
    return std::uint64_t{8} << 20;
}

}  // namespace

std::uint64_t ThreadsAddressSpace(std::uint64_t threads)
{
    const std::uint64_t perThread = StackSize();
    if (threads > std::numeric_limits<std::uint64_t>::max() / (perThread + arenaSize))
        return std::numeric_limits<std::uint64_t>::max();
#if defined(__GLIBC__)
    return threads * perThread + std::min(threads, arenas) * arenaSize;
#else
    return threads * perThread;
#endif
}

void LimitAllocatorArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, static_cast<int>(arenas));
#endif
}
