#include "platform/memory_headroom.h"

#include <windows.h>
#include <psapi.h>

// The physical memory still available, the address space left to the
// process, and the limits of the job object the process may run in (per
// process, or for the whole job) less what counts against them.
std::vector<MemoryLimit> SystemMemoryLimits()
{
    std::vector<MemoryLimit> limits;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) {
        limits.push_back(SystemMemoryLimit(status.ullAvailPhys, status.ullTotalPhys));
        limits.push_back(ProcessMemoryLimit(status.ullTotalVirtual, status.ullTotalVirtual - status.ullAvailVirtual));
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
    if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job, nullptr)) {
        const DWORD flags = job.BasicLimitInformation.LimitFlags;
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) &&
            K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                    sizeof counters))
            limits.push_back(ProcessMemoryLimit(job.ProcessMemoryLimit, counters.PrivateUsage));
        // Only the job's peak use is reported: the safe side of its current use.
        if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY)
            limits.push_back(ProcessMemoryLimit(job.JobMemoryLimit, job.PeakJobMemoryUsed));
    }
    return limits;
}
