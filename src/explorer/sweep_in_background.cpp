#include "explorer/sweep_in_background.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads) : sweep_(sweep), picture_(sweep)
{
    thread_ = std::thread([this, threads] {
        try {
            RunSweepInOrder(
                sweep_, {0, sweep_.RunCount()}, threads,
                [this](SweepResult&& result) {
                    std::lock_guard lock(mutex_);
                    picture_.Add(result);
                    ++done_;
                },
                {.stop = stop_.get_token()});
        } catch (...) {
            failure_ = CurrentFailure();
        }
        finished_ = true;
    });
}

SweepInBackground::~SweepInBackground()
{
    stop_.request_stop();
    thread_.join();
}

std::optional<Exception> SweepInBackground::Failure() const
{
    return finished_ ? failure_ : std::nullopt;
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
    return run && *run < done_ ? run : std::nullopt;
}
