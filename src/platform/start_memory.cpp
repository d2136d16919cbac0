/*
 * Measures the address space left under RLIMIT_AS and ends the process when a start needs more.
 * EndUnlessTheStartFits compares its need with AddressSpaceLeft, where an unknown figure is the
 * largest value and so lets the start go on.
 */
#include "platform/start_memory.h"

#include <limits>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

std::uint64_t AddressSpaceLeft() noexcept
{
    constexpr std::uint64_t unknown = std::numeric_limits<std::uint64_t>::max();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return unknown;
    // The first figure of statm: pages mapped.
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm < 0)
        return unknown;
    char text[64];
    const ssize_t length = read(statm, text, sizeof text);
    close(statm);
    std::uint64_t pages = 0;
    ssize_t at = 0;
    // Reading stops at the first character that is no digit: "2500 1200" gives 2500 pages, which
    // is 10,240,000 bytes with pages of 4096.
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at)
        pages = pages * 10 + static_cast<std::uint64_t>(text[at] - '0');
    if (at == 0)
        return unknown;
    const std::uint64_t mapped = pages * static_cast<std::uint64_t>(getpagesize());
    // A limit lowered below what is already mapped would make the unsigned difference wrap to a
    // huge value.
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

void EndUnlessTheStartFits(std::uint64_t needed, int exitCode) noexcept
{
    if (AddressSpaceLeft() >= needed)
        return;
    static const char message[] = "Out of memory.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    // _exit runs no exit handlers or static destructors, whose libraries may not have started yet.
    _exit(exitCode);
}

#else

// Elsewhere the limit is the system's memory, which the checks before each
// allocation watch.
std::uint64_t AddressSpaceLeft() noexcept
{
    return std::numeric_limits<std::uint64_t>::max();
}

void EndUnlessTheStartFits(std::uint64_t, int) noexcept {}

#endif
