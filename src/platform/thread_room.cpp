/*
 * Estimates how many more threads the user may start and ends the program early, with a message,
 * when they are too few. On Linux the estimate is the soft RLIMIT_NPROC less the threads counted
 * by walking /proc, summed over the processes of the same real user. Nothing is cached: each call
 * walks /proc again, and the result is a snapshot that other processes can change at once.
 * Elsewhere the largest figure stands for "no known limit" and the check does nothing.
 */
#include "platform/thread_room.h"

#include <limits>

#if defined(__linux__)
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// The figure after `key` in a /proc status text (its first, for "Uid:").
bool FigureAfter(const char* text, const char* key, std::uint64_t& figure)
{
    const char* at = std::strstr(text, key);
    if (!at)
        return false;
    at += std::strlen(key);
    while (*at == ' ' || *at == '\t')
        ++at;
    // Without a digit here the loop below would report a figure of 0 as found.
    if (*at < '0' || *at > '9')
        return false;
    figure = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        figure = figure * 10 + static_cast<std::uint64_t>(*at - '0');
    return true;
}

// The threads of the processes whose real user is `user`, as the system
// counts them against the limit.
std::uint64_t ThreadsOfUser(uid_t user)
{
    DIR* processes = opendir("/proc");
    if (!processes)
        return 0;
    std::uint64_t threads = 0;
    while (const dirent* entry = readdir(processes)) {
        // Process folders are named by their number; this passes over "self", "meminfo" and the
        // like.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char path[sizeof "/proc//status" + sizeof entry->d_name];
        std::snprintf(path, sizeof path, "/proc/%s/status", entry->d_name);
        const int status = open(path, O_RDONLY | O_CLOEXEC);
        if (status < 0)
            continue;  // ended meanwhile
        // One byte is kept back for the terminator that strstr needs.
        char text[4096];
        const ssize_t length = read(status, text, sizeof text - 1);
        close(status);
        if (length <= 0)
            continue;
        text[length] = '\0';
        std::uint64_t uid = 0, count = 0;
        // The leading newline ties each key to the start of a line. "Uid:" lists the real user
        // first, so that is the one compared.
        if (FigureAfter(text, "\nUid:", uid) && uid == user && FigureAfter(text, "\nThreads:", count))
            threads += count;
    }
    closedir(processes);
    return threads;
}

}  // namespace

std::uint64_t ThreadsLeft() noexcept
{
    constexpr std::uint64_t unknown = std::numeric_limits<std::uint64_t>::max();
    rlimit limit{};
    // Linux does not hold root to this limit.
    if (getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || getuid() == 0)
        return unknown;
    const std::uint64_t threads = ThreadsOfUser(getuid());
    // The count can exceed the limit, and an unsigned difference would wrap: limit 100 with 120
    // threads gives 0.
    return limit.rlim_cur > threads ? limit.rlim_cur - threads : 0;
}

void EndUnlessTheThreadsStart(const char* program, std::uint64_t needed, int exitCode) noexcept
{
    const std::uint64_t left = ThreadsLeft();
    // An unknown limit, being the largest figure, passes here for whatever is needed.
    if (left >= needed)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_NPROC, &limit);
    char message[256];
    const int length = std::snprintf(message, sizeof message,
                                     "%s: cannot start: it needs %llu more thread%s, and the limit on the user's "
                                     "processes and threads (ulimit -u %llu) leaves %llu\n",
                                     program, static_cast<unsigned long long>(needed), needed == 1 ? "" : "s",
                                     static_cast<unsigned long long>(limit.rlim_cur), static_cast<unsigned long long>(left));
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    // Ends at once, without running exit handlers or flushing stdio streams.
    _exit(exitCode);
}

#else

// Elsewhere the system has no such limit the program could read; a thread
// that cannot start is told where it is started.
std::uint64_t ThreadsLeft() noexcept
{
    return std::numeric_limits<std::uint64_t>::max();
}

void EndUnlessTheThreadsStart(const char*, std::uint64_t, int) noexcept {}

#endif
