#include "run/series_memory.h"

#include <new>

#include "failure.h"
#include "platform/memory_headroom.h"

namespace {
constexpr std::uint64_t populatedBytes = std::uint64_t{8} << 20;
}  // namespace

void ReserveSeries(std::int32_t k, std::unique_ptr<SamplePoint[]>& XT,
                   std::unique_ptr<SamplePoint[]>& XY, BackgroundPagePopulation& pages,
                   const MemoryProbe& memory)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(k) * sizeof(SamplePoint);
    try {
        if (2 * bytes > MemoryHeadroom(memory))
            throw std::bad_alloc();
        // Default-initialised: the pages are touched only as points are written.
        XT.reset(new SamplePoint[static_cast<std::size_t>(k)]);
        XY.reset(new SamplePoint[static_cast<std::size_t>(k)]);
        AdviseHugePages(XT.get(), bytes);
        AdviseHugePages(XY.get(), bytes);
        // A thread costs tens of microseconds; below a few megabytes the
        // pages cost less.
        if (bytes >= populatedBytes)
            pages = BackgroundPagePopulation(XT.get(), XY.get(), bytes);
    } catch (const std::bad_alloc&) {
        ThrowMemoryFailure(MemoryShortage::series);
    }
}
