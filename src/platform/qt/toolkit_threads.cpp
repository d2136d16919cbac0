#include "platform/qt/toolkit_threads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/start_memory.h"
#include "platform/thread_room.h"

void KeepTheToolkitsThread(const char* program, std::uint64_t ownThreads, int exitCode)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const std::uint64_t left = ThreadsLeft();
    // Under a limit on the address space a thread's stack may not fit
    // later, either.
    const bool roomy = left >= static_cast<std::uint64_t>(pool->maxThreadCount()) + ownThreads &&
                       AddressSpaceLeft() == std::numeric_limits<std::uint64_t>::max();
    if (roomy)
        return;
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // A thread that could not start is told by the system at once; the wait
    // is for one that did to be scheduled.
    QSemaphore started;
    if (left > 0)
        pool->start([&started] { started.release(); });
    if (left == 0 || !started.tryAcquire(1, 10000)) {
        std::fprintf(stderr, "%s: cannot start: the toolkit's thread could not be started\n", program);
        std::_Exit(exitCode);
    }
}
