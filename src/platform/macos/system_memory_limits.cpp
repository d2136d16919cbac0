#include "platform/memory_headroom.h"

#include <mach/mach.h>
#include <sys/resource.h>
#include <sys/sysctl.h>

// Free and reclaimable pages out of the machine's memory, and the
// address-space limit against the process's virtual size. Written for macOS;
// not built or run by this project's checks.
std::vector<MemoryLimit> SystemMemoryLimits()
{
    std::vector<MemoryLimit> limits;
    std::uint64_t total = 0;
    std::size_t size = sizeof total;
    vm_statistics64_data_t vm{};
    mach_msg_type_number_t count = HOST_VM_INFO64_COUNT;
    vm_size_t pageSize = 0;
    if (sysctlbyname("hw.memsize", &total, &size, nullptr, 0) == 0 &&
        host_page_size(mach_host_self(), &pageSize) == KERN_SUCCESS &&
        host_statistics64(mach_host_self(), HOST_VM_INFO64, reinterpret_cast<host_info64_t>(&vm), &count) ==
            KERN_SUCCESS) {
        const std::uint64_t available =
            (static_cast<std::uint64_t>(vm.free_count) + vm.inactive_count + vm.purgeable_count) * pageSize;
        limits.push_back(SystemMemoryLimit(available, total));
    }
    rlimit limit{};
    mach_task_basic_info_data_t task{};
    mach_msg_type_number_t taskCount = MACH_TASK_BASIC_INFO_COUNT;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        task_info(mach_task_self(), MACH_TASK_BASIC_INFO, reinterpret_cast<task_info_t>(&task), &taskCount) ==
            KERN_SUCCESS)
        limits.push_back(ProcessMemoryLimit(limit.rlim_cur, task.virtual_size));
    return limits;
}
