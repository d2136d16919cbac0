#pragma once

#include <QApplication>

#include "window/show_failure.h"

// The application object: its notify() is the per-message guard that hands
// whatever escapes an event to ShowFailure.
class KelvoraApplication : public QApplication {
public:
    KelvoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    FailureGuard guard;
};
