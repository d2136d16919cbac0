#pragma once
// A sweep run on worker threads while the window stays responsive: its runs
// go into the picture's model as they finish, and the window draws what there
// is whenever it likes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"

class SweepInBackground {
public:
    SweepInBackground(const SweepInputs& sweep, int threads);
    // Cancels and waits for the runs in flight.
    ~SweepInBackground();
    SweepInBackground(const SweepInBackground&) = delete;
    SweepInBackground& operator=(const SweepInBackground&) = delete;

    // No further run starts; those running finish.
    void Cancel() { cancel_ = true; }
    bool Cancelled() const { return cancel_; }
    bool Finished() const { return finished_; }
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
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> finished_ = false;
    std::atomic<std::int64_t> done_ = 0;
    std::thread thread_;
};
