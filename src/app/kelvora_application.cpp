/*
 * Wraps Qt's event delivery in the failure guard, one guarded call per event.
 */
#include "app/kelvora_application.h"

KelvoraApplication::KelvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KelvoraApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when an exception leaves the event before a result is assigned.
    bool handled = false;
    guard.Run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
