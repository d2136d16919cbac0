#include "platform/memory_headroom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

void AddSystemLimit(std::vector<MemoryLimit>& limits)
{
    std::ifstream meminfo("/proc/meminfo");
    std::optional<std::uint64_t> available, total;
    std::string key, unit;
    std::uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            available = kilobytes * 1024;
        else if (key == "MemTotal:")
            total = kilobytes * 1024;
    }
    if (available && total)
        limits.push_back(SystemMemoryLimit(*available, *total));
}

// RLIMIT_AS against the size of everything mapped (the first figure of statm,
// in pages): an allocation fails once the two meet.
void AddAddressSpaceLimit(std::vector<MemoryLimit>& limits)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (statm >> pages) {
        const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        limits.push_back(ProcessMemoryLimit(limit.rlim_cur, pages * pageSize));
    }
}

std::optional<std::uint64_t> ReadCount(const std::string& path)
{
    std::ifstream file(path);
    std::uint64_t value = 0;
    if (file >> value)
        return value;
    return std::nullopt;  // absent, or "max"
}

// A memory controller's files for the process's control group: under
// cgroup v2 (mounted alone or beside v1) and under v1's memory controller.
struct ControlGroup {
    std::string root;
    std::string folder;
    const char* maxFile;
    const char* currentFile;
};

// Read once: the group a process belongs to changes only when it is moved.
const std::vector<ControlGroup>& ControlGroups()
{
    static const std::vector<ControlGroup> groups = [] {
        std::vector<ControlGroup> found;
        std::ifstream lines("/proc/self/cgroup");
        std::string line;
        while (std::getline(lines, line)) {
            const auto first = line.find(':');
            const auto second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos)
                continue;
            const std::string controllers = line.substr(first + 1, second - first - 1);
            // The group's own folder below the hierarchy's root ("/" for the root).
            std::string path = line.substr(second + 1);
            if (path == "/")
                path.clear();
            if (line.rfind("0::", 0) == 0) {
                for (const char* root : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                    found.push_back({root, root + path, "memory.max", "memory.current"});
            } else if (controllers == "memory") {
                const std::string root = "/sys/fs/cgroup/memory";
                found.push_back({root, root + path, "memory.limit_in_bytes", "memory.usage_in_bytes"});
            }
        }
        return found;
    }();
    return groups;
}

// Every group from the process's own up to the root may set a limit; each one
// that does bounds what the process can take.
void AddControlGroupLimits(std::vector<MemoryLimit>& limits)
{
    for (const ControlGroup& group : ControlGroups()) {
        std::string folder = group.folder;
        while (folder.size() >= group.root.size()) {
            const auto max = ReadCount(folder + "/" + group.maxFile);
            const auto current = ReadCount(folder + "/" + group.currentFile);
            if (max && current)
                limits.push_back(ProcessMemoryLimit(*max, *current));
            if (folder.size() == group.root.size())
                break;
            folder.resize(folder.rfind('/'));
        }
    }
}

}  // namespace

std::vector<MemoryLimit> SystemMemoryLimits()
{
    std::vector<MemoryLimit> limits;
    AddSystemLimit(limits);
    AddAddressSpaceLimit(limits);
    AddControlGroupLimits(limits);
    return limits;
}

