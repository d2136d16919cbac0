#pragma once
// The run a click on a sweep's picture asks for, computed on a thread of its
// own, so that the window stays responsive however long the run: a click
// while one computes replaces any still waiting and stops the one computing,
// and only the last asked for is shown.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>

#include "explore/stop_request.h"
#include "run_view/run_view.h"
#include "failure.h"

class RunInBackground : public QObject {
public:
    // `shown` and `failed` are called on the thread that made this object.
    RunInBackground(std::function<void(RunView&)> shown, std::function<void(const Exception&)> failed);
    // Stops the run computing, if any, and waits for it.
    ~RunInBackground() override;

    void Show(const SweepInputs& sweep, std::int64_t index, RunPart part);
    // No run asked for before is shown (the one computing stops): a new
    // sweep has begun.
    void Forget();
    // A run asked for is not shown yet.
    bool Busy() const;

private:
    struct Request {
        SweepInputs sweep;
        std::int64_t index;
        RunPart part;
        std::uint64_t number;
    };
    void Serve();
    // On the owner's thread: the result of request `number`, unless a later
    // one was asked for.
    void Deliver(std::uint64_t number, const std::function<void()>& show);

    std::function<void(RunView&)> shown_;
    std::function<void(const Exception&)> failed_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> waiting_;
    std::uint64_t asked_ = 0;  // the last request's number
    std::uint64_t done_ = 0;   // the last delivered or dropped
    StopSource computing_;     // the stop of the run computing
    bool ending_ = false;
    std::thread thread_;
};
