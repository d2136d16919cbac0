#pragma once
// Work the window asks for (a sweep, a clicked run, a continuation) computed
// on a thread of its own, so that the window stays responsive however long
// it takes: one job at a time, a new one in place of the one before, and
// what a job gives back called on the thread that made this object.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>

#include "explore/stop_request.h"

class BackgroundWork : public QObject {
public:
    // A job computes on the worker's thread, looking at its stop, catches
    // its own failures and gives back what to do with its result on the
    // owner's thread.
    using Job = std::function<std::function<void()>(StopToken)>;

    // Stops the job computing, if any, and waits for it; nothing is
    // delivered from then on.
    ~BackgroundWork() override;

    // Starts `job` in place of any job started before and not delivered:
    // that one stops, and what it gives back is dropped. The thread is
    // started with the first job; throws NoThreadStarted where it cannot be.
    void Start(Job job);
    // The job started last stops; what it gives back is delivered, so that
    // it says it was stopped.
    void Cancel();
    // The job started last stops, and nothing started before is delivered.
    void Forget();
    // A job started is neither delivered nor forgotten.
    bool Busy() const;

private:
    struct Request {
        Job job;
        StopSource stop;
        std::uint64_t number;
    };
    void Serve();
    // On the owner's thread: what job `number` gave, unless a later one was
    // started or it was forgotten.
    void Deliver(std::uint64_t number, const std::function<void()>& done);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> waiting_;
    StopSource last_;          // the stop of the job started last
    std::uint64_t asked_ = 0;  // the number of the job started last
    std::uint64_t done_ = 0;   // the last delivered or forgotten
    bool ending_ = false;
    std::thread thread_;
};
