#include "explorer/sweep_in_background.h"

#include "explore/explorer_texts.h"
#include "png_file/png_file.h"

SweepInBackground::SweepInBackground(const SweepInputs& sweep, int threads)
    : sweep_(sweep), gathered_(sweep, Gathered{true, true, true}), asked_(threads), threads_(threads)
{
    summaries_.reserve(static_cast<std::size_t>(sweep.RunCount()));
    const auto run = [this] {
        try {
            RunSweepInOrder(
                sweep_, {0, sweep_.RunCount()}, asked_,
                [this](SweepResult&& result) {
                    std::lock_guard lock(mutex_);
                    arrived_.push_back(std::move(result));
                },
                {.stop = stop_.Token(), .fewerThreads = [this](int started) { threads_ = started; }});
        } catch (const NoThreadStarted& none) {
            failure_ = Exception(explorer_texts::NoThread(explorer_texts::forRuns, none.reason));
        } catch (...) {
            failure_ = CurrentFailure();
        }
        finished_ = true;
    };
    thread_ = StartedThread(run);
}

SweepInBackground::~SweepInBackground()
{
    stop_.RequestStop();
    thread_.join();
}

std::optional<Exception> SweepInBackground::Failure() const
{
    return finished_ ? failure_ : std::nullopt;
}

void SweepInBackground::Gather()
{
    // Read before the queue: a run put after it was read is gathered next time.
    const bool finished = finished_;
    std::vector<SweepResult> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(arrived_);
    }
    for (const SweepResult& result : taken) {
        gathered_.Take(result);
        summaries_.push_back(SummaryOf(result));
    }
    points_.Append(gathered_.Points());
    runs_.Append(gathered_.Runs());
    gatheredAll_ = finished;
}

std::optional<std::int64_t> SweepInBackground::RunAt(int x, int y) const
{
    const std::optional<std::int64_t> run = gathered_.Picture()->RunAt(x, y);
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
