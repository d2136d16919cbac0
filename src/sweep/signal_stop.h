#pragma once
// SIGINT and SIGTERM turned into a stop request that can wake a waiting
// thread: the handler only writes the signal's number to a pipe, and a
// thread reading the pipe requests the stop.

#include <atomic>
#include <stop_token>
#include <thread>

class SignalStop {
public:
    // Catches SIGINT and SIGTERM from now on.
    SignalStop();
    // Their default action again; the watcher ended.
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    std::stop_token Token() const { return stop_.get_token(); }
    // The first signal caught, or 0.
    int Signal() const { return signal_; }

private:
    std::stop_source stop_;
    std::atomic<int> signal_ = 0;
    std::thread watcher_;
};
