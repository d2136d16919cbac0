/*
 * Runs a sweep as a background job and gathers its results on the owner's thread. The job's
 * callback appends each finished run to arrived_ under the mutex; Gather takes them out and feeds
 * the picture, its points and the summaries, which need no lock of their own. Queries by pixel or
 * index answer only for runs already gathered, so new ones appear after the next Gather.
 */
#include "explorer/sweep_in_background.h"

#include "explore/explorer_texts.h"
#include "plot/qt/raster_image.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads, std::function<void()> ended)
    : sweep_(sweep), gathered_(sweep, Gathered{true, true, true}), asked_(threads), threads_(threads)
{
    summaries_.reserve(static_cast<std::size_t>(sweep.RunCount()));
    work_.Start([this, ended = std::move(ended)](StopToken stop) {
        std::optional<Exception> failure;
        try {
            RunSweepInOrder(
                sweep_, {0, sweep_.RunCount()}, asked_,
                [this](SweepResult&& result) {
                    std::lock_guard lock(mutex_);
                    arrived_.push_back(std::move(result));
                },
                {.stop = stop, .fewerThreads = [this](int started) { threads_ = started; }});
        } catch (const NoThreadStarted& none) {
            // Caught ahead of the general handler, so that a thread that could not be started gets
            // its own text.
            failure = Exception(explorer_texts::NoThread(explorer_texts::forRuns, none.reason));
        } catch (...) {
            failure = CurrentFailure();
        }
        return std::function<void()>([this, ended, failure] {
            // Set before finished_, so that whoever sees the sweep finished finds its failure too.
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
        // The swap keeps the lock short: workers do not wait while the picture takes the runs.
        taken.swap(arrived_);
    }
    for (const SweepResult& result : taken) {
        gathered_.Take(result);
        // A summary's position serves as its run's index in Locked and TextAt, so results must be
        // taken in run order.
        summaries_.push_back(SummaryOf(result));
    }
    points_.Append(gathered_.Points());
    runs_.Append(gathered_.Runs());
    gatheredAll_ = finished;
}

std::optional<std::int64_t> SweepInBackground::RunAt(int x, int y) const
{
    const std::optional<std::int64_t> run = gathered_.Picture()->RunAt(x, y);
    // The picture may name a run not yet taken: with 40 taken, run 39 is given and run 40 is not.
    return run && *run < gathered_.Taken() ? run : std::nullopt;
}

bool SweepInBackground::Locked(std::int64_t index) const
{
    return index >= 0 && index < static_cast<std::int64_t>(summaries_.size()) &&
           summaries_[static_cast<std::size_t>(index)].runClass.kind == RunClass::Kind::periodic;
}

std::string SweepInBackground::SavePicture(const std::string& path) const
{
    return WritePng(Picture(), path);
}

std::optional<std::string> SweepInBackground::TextAt(int x, int y) const
{
    const std::optional<std::int64_t> run = RunAt(x, y);
    if (!run)
        return std::nullopt;
    return SummaryText(sweep_, *run, summaries_[static_cast<std::size_t>(*run)]);
}
