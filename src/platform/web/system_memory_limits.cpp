#include "platform/memory_headroom.h"

#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>

// A page's memory grows on demand up to the module's maximum; what is below
// the program break and not free inside the allocator counts against it.
std::vector<MemoryLimit> SystemMemoryLimits()
{
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto unused = static_cast<std::uint64_t>(mallinfo().fordblks);
    const std::uint64_t used = top > unused ? top - unused : top;
    return {ProcessMemoryLimit(emscripten_get_heap_max(), used)};
}
