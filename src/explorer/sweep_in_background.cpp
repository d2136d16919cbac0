#include "explorer/sweep_in_background.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads) : sweep_(sweep)
{
    if (sweep.varied.size() == 1)
        diagram_.emplace(sweep.varied[0]);
    else
        map_.emplace(sweep.varied[0], sweep.varied[1], sweep.base.lyapunov);
    thread_ = std::thread([this, threads] {
        RunSweepInOrder(
            sweep_, {0, sweep_.RunCount()}, threads,
            [this](SweepResult&& result) {
                std::lock_guard lock(mutex_);
                if (diagram_)
                    diagram_->Add(result);
                else
                    map_->Add(result);
                ++done_;
            },
            &cancel_);
        finished_ = true;
    });
}

SweepInBackground::~SweepInBackground()
{
    cancel_ = true;
    thread_.join();
}

RasterSurface SweepInBackground::Picture() const
{
    std::lock_guard lock(mutex_);
    RasterSurface surface(diagram_ ? orbitDiagramWidth : map_->Width(), diagram_ ? orbitDiagramHeight : map_->Height());
    if (diagram_)
        diagram_->Draw(surface);
    else
        map_->Draw(surface);
    return surface;
}

std::optional<std::int64_t> SweepInBackground::RunAt(int x, int y) const
{
    std::lock_guard lock(mutex_);
    const std::optional<std::int64_t> run = diagram_ ? diagram_->RunAt(x, y) : map_->RunAt(x, y);
    return run && *run < done_ ? run : std::nullopt;
}
