// kelvora-explore: the explorer's window.

#include <QApplication>

#include "explorer/explorer_window.h"
#include "platform/floating_point_environment.h"
#include "platform/vector_state.h"

// Sets the floating-point environment before Qt is constructed and clears the upper vector state
// after it, both ahead of the window and its event loop.
int main(int argc, char** argv)
{
    SetFloatingPointEnvironment();
    QApplication application(argc, argv);
    ClearUpperVectorState();
    ExplorerWindow window;
    window.show();
    return application.exec();
}
