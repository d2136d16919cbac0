#pragma once
// A continuation the window asked for (a run's orbit followed, its tongue's
// boundaries traced), computed on a thread of its own so that the window
// stays responsive; Отмена stops it within a forcing period of the map's
// steps, or 2^16 of them.

#include <atomic>
#include <functional>
#include <thread>

#include <QObject>

#include "explore/stop_request.h"

class ContinuationInBackground : public QObject {
public:
    // Stops the continuation computing, if any, and waits for it.
    ~ContinuationInBackground() override;

    // Runs `work` on the thread; what it gives back is called on the thread
    // that made this object, unless the object went first. One at a time:
    // none is started while one is busy. Throws NoThreadStarted where its
    // thread cannot be started.
    void Start(std::function<std::function<void()>(StopToken)> work);
    void Cancel() { stop_.RequestStop(); }
    bool Busy() const { return busy_; }

private:
    StopSource stop_;
    std::atomic<bool> busy_ = false;
    std::thread thread_;
};
