// kelvora-explore: the explorer's window.

#include <QApplication>

#include <cstdint>

#include "explorer/explorer_window.h"
#include "compute/compute_session.h"
#include "platform/floating_point_environment.h"
#include "platform/start_memory.h"
#include "platform/thread_memory.h"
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

}  // namespace

int main(int argc, char** argv)
{
    SetFloatingPointEnvironment();
    LimitAllocatorArenas();
    QApplication application(argc, argv);
    ClearUpperVectorState();
    ExplorerWindow window;
    window.show();
    return application.exec();
}
