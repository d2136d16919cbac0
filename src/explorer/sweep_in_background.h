#pragma once
// A sweep run on worker threads while the window stays responsive: its runs
// go into the picture's model as they finish, and the window draws what there
// is whenever it likes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "failure.h"

class SweepInBackground {
public:
    SweepInBackground(const SweepInputs& sweep, int threads);
    // Cancels and waits for the runs in flight.
    ~SweepInBackground();
    SweepInBackground(const SweepInBackground&) = delete;
    SweepInBackground& operator=(const SweepInBackground&) = delete;

    // No further run starts; those running end within a forcing period.
    void Cancel() { stop_.request_stop(); }
    bool Cancelled() const { return stop_.stop_requested(); }
    bool Finished() const { return finished_; }
    // What ended the sweep before its last run (its memory ran out, say),
    // once it is finished.
    std::optional<Exception> Failure() const;
    std::int64_t Done() const { return done_; }
    const SweepInputs& Sweep() const { return sweep_; }

    // The picture of the runs done so far: an orbit diagram or a map.
    RasterSurface Picture() const;
    // The run whose dot or cell is at the pixel, among those done.
    std::optional<std::int64_t> RunAt(int x, int y) const;

private:
    SweepInputs sweep_;
    mutable std::mutex mutex_;
    SweepPicture picture_;
    std::stop_source stop_;
    std::optional<Exception> failure_;  // set before finished_
    std::atomic<bool> finished_ = false;
    std::atomic<std::int64_t> done_ = 0;
    std::thread thread_;
};
