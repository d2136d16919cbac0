// kelvora-explore: the explorer's window.

#include <QApplication>

#include <cstdint>

#include "explorer_window/explorer_window.h"
#include "compute/compute_session.h"
#include "platform/floating_point_environment.h"
#include "platform/processors.h"
#include "platform/qt/toolkit_threads.h"
#include "platform/start_memory.h"
#include "platform/thread_memory.h"
#include "platform/thread_room.h"
#include "platform/vector_state.h"

namespace {

// Before any library's start-up code runs (Qt's static objects, its
// platform plugin and the threads it starts), which aborts, crashes or goes
// on without a thread it could not start when address space runs short: on
// X11 the window with its threads and their arenas takes some 360 MB of
// address space, some 280 MiB beyond what is mapped when it is loaded
// (measured under prlimit --as: it aborted at 320 MB), and it asks for a
// little more.
KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{320} << 20, exitComputeFailed);

// The threads beside the first that the window cannot do without, which the
// toolkit waits for for ever where they cannot start: the toolkit's own (its
// X connection's, D-Bus's, the one it paints on) and the one a clicked run
// computes on.
KELVORA_END_UNLESS_THE_THREADS_START("kelvora-explore", 4, exitComputeFailed);

}  // namespace

int main(int argc, char** argv)
{
    SetFloatingPointEnvironment();
    LimitAllocatorArenas();
    QApplication application(argc, argv);
    // What the window may start: a clicked run's thread, a continuation's,
    // a sweep's and a worker a processor.
    KeepTheToolkitsThread("kelvora-explore", 3 + static_cast<std::uint64_t>(AvailableProcessors()), exitComputeFailed);
    ClearUpperVectorState();
    ExplorerWindow window;
    window.show();
    return application.exec();
}
