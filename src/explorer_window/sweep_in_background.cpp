/*
 * Computes a sweep on background threads and hands its results to the window's thread through one
 * locked queue. Runs are pushed to arrived_ as they finish; Gather moves them into the model, the
 * transient ends and the two tables. The end of the work is noted separately, and the sweep counts
 * as finished only after a Gather that follows it.
 */
#include "explorer_window/sweep_in_background.h"

#include "explore/explorer_texts.h"
#include "png_file/png_file.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads, std::function<void()> ended)
    : gathered_(sweep), asked_(threads), threads_(threads)
{
    transientEnds_.reserve(static_cast<std::size_t>(sweep.RunCount()));
    work_.Start([this, ended = std::move(ended)](StopToken stop) {
        std::optional<Exception> failure;
        try {
            RunSweepInOrder(
                Sweep(), {0, Sweep().RunCount()}, asked_,
                [this](SweepResult&& result) {
                    // Held only for the push, as Gather holds it only for the swap, so neither
                    // side waits while the other computes or draws.
                    std::lock_guard lock(mutex_);
                    arrived_.push_back(std::move(result));
                },
                {.stop = stop, .fewerThreads = [this](int started) { threads_ = started; }});
        } catch (const NoThreadStarted& none) {
            failure = Exception(explorer_texts::NoThread(explorer_texts::forRuns, none.reason));
        } catch (...) {
            failure = CurrentFailure();
        }
        // The outcome is handed back as a function instead of being stored here: failure_ and
        // finished_ have no lock and belong to the thread that made this object.
        return std::function<void()>([this, ended, failure] {
            failure_ = failure;
            finished_ = true;
            ended();
        });
    });
}

std::optional<Exception> SweepInBackground::Failure() const
{
    return failure_;
}

void SweepInBackground::Gather()
{
    // Every run is queued before the end is delivered to this thread.
    const bool finished = finished_;
    std::vector<SweepResult> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(arrived_);
    }
    for (const SweepResult& result : taken) {
        gathered_.Take(result);
        // Runs arrive in sweep order, so a run's position here is its index, which LockedRunOf
        // relies on.
        transientEnds_.push_back(result.run.transientEnd);
    }
    // Append empties the text it is given, so each Gather adds only the rows formed since the
    // last.
    points_.Append(gathered_.Points());
    runs_.Append(gathered_.Runs());
    gatheredAll_ = finished;
}

std::optional<LockedRun> SweepInBackground::LockedRunOf(std::int64_t index) const
{
    const std::optional<std::int32_t> period = gathered_.LockedPeriod(index);
    if (!period)
        return std::nullopt;
    // A locked run has recorded its periods: it got past its transient.
    return LockedRun{transientEnds_[static_cast<std::size_t>(index)].value(), *period};
}

std::string SweepInBackground::SavePicture(const std::string& path) const
{
    return WritePng(Picture(), path);
}
