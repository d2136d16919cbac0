#include "platform/page_population.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Only Linux populates pages on request and takes huge-page advice.
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The whole pages inside a block, as (start, length); length 0 when none.
std::pair<void*, std::size_t> WholePages(void* block, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end <= first)
        return {nullptr, 0};
    return {reinterpret_cast<void*>(first), end - first};
}

void Advise(void* block, std::size_t bytes, int advice)
{
    const auto [start, length] = WholePages(block, bytes);
    if (length > 0)
        madvise(start, length, advice);
}

// Populated a few megabytes at a time, front to back, the order in which the
// computing thread writes.
#ifdef MADV_POPULATE_WRITE
void Populate(void* first, void* second, std::size_t bytes)
{
    constexpr std::size_t step = std::size_t{4} << 20;
    for (std::size_t offset = 0; offset < bytes; offset += step) {
        const std::size_t length = std::min(step, bytes - offset);
        for (void* block : {first, second})
            Advise(static_cast<char*>(block) + offset, length, MADV_POPULATE_WRITE);
    }
}
#endif

}  // namespace
#endif

BackgroundPagePopulation::BackgroundPagePopulation(void* first, void* second, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    thread_ = std::thread(Populate, first, second, bytes);
#else
    (void)first;
    (void)second;
    (void)bytes;
#endif
}

BackgroundPagePopulation::~BackgroundPagePopulation()
{
    if (thread_.joinable())
        thread_.join();
}

BackgroundPagePopulation& BackgroundPagePopulation::operator=(BackgroundPagePopulation&& other) noexcept
{
    if (thread_.joinable())
        thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
}

void AdviseHugePages(void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    Advise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
