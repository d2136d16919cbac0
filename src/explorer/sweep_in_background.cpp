/*
 * One thread runs the sweep and adds each result to the picture's model; drawing and looking up a
 * pixel take the same mutex, so neither meets a half-added run.
 */
#include "explorer/sweep_in_background.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads) : sweep_(sweep), picture_(sweep)
{
    thread_ = std::thread([this, threads] {
        RunSweepInOrder(
            sweep_, {0, sweep_.RunCount()}, threads,
            [this](SweepResult&& result) {
                std::lock_guard lock(mutex_);
                picture_.Add(result);
                ++done_;
            },
            &cancel_);
        // Reached after a cancelled sweep too, so Finished alone does not mean that every run was
        // done.
        finished_ = true;
    });
}

SweepInBackground::~SweepInBackground()
{
    cancel_ = true;
    // The thread uses the members, so it must end before they are destroyed.
    thread_.join();
}

RasterSurface SweepInBackground::Picture() const
{
    std::lock_guard lock(mutex_);
    return picture_.Draw();
}

std::optional<std::int64_t> SweepInBackground::RunAt(int x, int y) const
{
    std::lock_guard lock(mutex_);
    const std::optional<std::int64_t> run = picture_.RunAt(x, y);
    // Relies on results arriving in index order: with done_ at 5, run 4 is given and run 5 is not.
    return run && *run < done_ ? run : std::nullopt;
}
