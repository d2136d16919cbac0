#pragma once
// SIGINT and SIGTERM turned into a stop request that can wake a waiting
// thread: the handler only writes the signal's number to a pipe, and a
// thread reading the pipe requests the stop.

#include <atomic>
#include <thread>

#include "explore/stop_request.h"

class SignalStop {
public:
    // Catches SIGINT and SIGTERM from now on.
    SignalStop();
    // Their default action again; the watcher ended.
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    StopToken Token() const { return stop_.Token(); }
    // The first signal caught, or 0.
    int Signal() const { return signal_; }

private:
    StopSource stop_;
    std::atomic<int> signal_ = 0;
    std::thread watcher_;
};
