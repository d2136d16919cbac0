#pragma once

#include <QApplication>

// The application object: its notify() is the per-message guard that hands
// whatever escapes an event to ShowFailure, and it follows changes of the
// regional settings.
class KelvoraApplication : public QApplication {
public:
    KelvoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
};
