#include "explore/sweep_runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

SweepResult RunOfSweep(const SweepInputs& sweep, std::int64_t index, StopToken stop)
{
    if (sweep.follow) {
        SweepResult result;
        RunRunsOfSweep(sweep, index, 1, [&](SweepResult&& r) { result = std::move(r); }, std::move(stop));
        return result;
    }
    return std::move(RunGroupOfSweep(sweep, {index}, std::move(stop)).front());
}

std::int64_t RunsAheadPerThread(const SweepInputs& sweep)
{
    return sweep.follow ? std::max(runsAheadPerThread, sweep.RowLength()) : runsAheadPerThread;
}

StrobePoint StartOfFollowed(const SweepInputs& sweep, std::int64_t index, const SweepResult* previous)
{
    if (index % sweep.RowLength() != 0 && previous && !previous->run.failure && !previous->run.points.empty())
        return previous->run.points.back();
    const StroboscopicInputs own = PointOfSweep(sweep, index).inputs;
    return {own.x0, own.y0};
}

void RunFollowedRuns(const SweepInputs& sweep, std::int64_t first, std::int64_t end, StrobePoint start,
                     const std::function<void(SweepResult&&)>& each, StopToken stop)
{
    for (std::int64_t i = first; i < end; ++i) {
        StroboscopicInputs inputs = PointOfSweep(sweep, i).inputs;
        inputs.x0 = start.x;
        inputs.y0 = start.y;
        SweepResult result = ResultOfRun(sweep, i, std::move(RunStroboscopicGroup({inputs}, stop).front()));
        result.point.inputs = inputs;
        start = StartOfFollowed(sweep, i + 1, &result);
        each(std::move(result));
    }
}

std::int64_t GroupStride(const SweepInputs& sweep)
{
    if (sweep.follow || sweep.varied.size() != 2 || sweep.varied[0].field != Field::ea3)
        return 1;
    const std::int64_t row = sweep.varied[0].count;
    return row * static_cast<std::int64_t>(largestGroup) * sweep.base.periods <= columnGroupPoints ? row : 1;
}

std::vector<std::int64_t> GroupOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t end,
                                       std::int64_t stride, const std::function<bool(std::int64_t)>& free)
{
    const StroboscopicInputs inputs = PointOfSweep(sweep, first).inputs;
    std::vector<std::int64_t> group{first};
    for (std::int64_t i = first + stride; group.size() < largestGroup && i < end; i += stride) {
        if ((free && !free(i)) || !SharesForcing(inputs, PointOfSweep(sweep, i).inputs))
            break;
        group.push_back(i);
    }
    return group;
}

std::vector<SweepResult> RunGroupOfSweep(const SweepInputs& sweep, const std::vector<std::int64_t>& group,
                                         StopToken stop)
{
    std::vector<StroboscopicInputs> inputs;
    for (const std::int64_t index : group)
        inputs.push_back(PointOfSweep(sweep, index).inputs);
    std::vector<StroboscopicRun> runs = RunStroboscopicGroup(inputs, std::move(stop));
    std::vector<SweepResult> results;
    for (std::size_t i = 0; i < group.size(); ++i)
        results.push_back(ResultOfRun(sweep, group[i], std::move(runs[i])));
    return results;
}

void RunRunsOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t count,
                    const std::function<void(SweepResult&&)>& consume, StopToken stop)
{
    const std::int64_t end = first + count;
    if (sweep.follow) {
        // Row by row, each from its start: the runs before `first` only for
        // where they end.
        for (std::int64_t row = first - first % sweep.RowLength(); row < end; row += sweep.RowLength())
            RunFollowedRuns(sweep, row, std::min(end, row + sweep.RowLength()), StartOfFollowed(sweep, row, nullptr),
                            [&](SweepResult&& result) {
                                if (result.point.index >= first)
                                    consume(std::move(result));
                            },
                            stop);
        return;
    }
    for (std::int64_t i = first; i < end;) {
        const std::vector<std::int64_t> group = GroupOfSweep(sweep, i, end, 1);
        for (SweepResult& result : RunGroupOfSweep(sweep, group, stop))
            consume(std::move(result));
        i += static_cast<std::int64_t>(group.size());
    }
}

namespace {

// The runs between the next one to hand over and the furthest started: the
// workers take indices in order, at most `ahead` past the next one to hand
// over, and put their results; the consumer takes them in order.
//
// Every wait is on the one condition variable: every change of what a wait
// looks at (a run started or put, a worker gone, a fault, the sweep's own
// end) notifies it under the lock, and no wait lasts longer than stopLook
// before it looks at the caller's stop again, so no wake-up can be lost and
// a stop from outside, which notifies nobody, is seen within that time.
class ResultQueue {
public:
    ResultQueue(const SweepInputs& sweep, SweepRange range, std::int64_t ahead, StopToken stop,
                const FinishedRuns* finished)
        : sweep_(sweep), stride_(GroupStride(sweep)), next_(range.first), started_(range.first), end_(range.end),
          ahead_(ahead), finished_(finished), stop_(std::move(stop))
    {
        if (sweep.follow)
            FindStarts(range);
    }

    // Where a followed run taken first starts.
    StrobePoint StartOf(std::int64_t index) const
    {
        const auto found = starts_.find(index);
        return found != starts_.end() ? found->second : StartOfFollowed(sweep_, index, nullptr);
    }

    // What the runs look at: the sweep's end, on the caller's stop or a
    // fault.
    StopToken Ending() const { return ending_.Token(); }

    // The next runs to start: the first not started and the runs that run
    // together with it, none of them finished before. False once none is
    // left to start or the sweep is ending.
    bool Take(std::vector<std::int64_t>& group)
    {
        std::unique_lock lock(mutex_);
        Wait(lock, [&] { return started_ >= end_ || started_ < next_ + ahead_; });
        while (started_ < end_ && Finished(started_))
            SkipTaken(started_ + 1);
        changed_.notify_all();  // the consumer may hand over the finished runs skipped
        if (ending_.StopRequested() || started_ >= end_)
            return false;
        if (sweep_.follow) {
            // The rest of the row, up to a run finished before: one after
            // another.
            const std::int64_t rowEnd = std::min(end_, (started_ / sweep_.RowLength() + 1) * sweep_.RowLength());
            group.clear();
            for (std::int64_t i = started_; i < rowEnd && (i == started_ || !Finished(i)); ++i)
                group.push_back(i);
            SkipTaken(group.back() + 1);
            return true;
        }
        // Consecutive runs stay within the window; a column's runs wait
        // beyond it, as many rows as SweepMemory counts.
        const std::int64_t end =
            stride_ == 1 ? std::min(end_, next_ + ahead_ + static_cast<std::int64_t>(largestGroup)) : end_;
        group = GroupOfSweep(sweep_, started_, end, stride_,
                             [&](std::int64_t i) { return !Finished(i) && !taken_.contains(i); });
        taken_.insert(group.begin() + 1, group.end());
        SkipTaken(started_ + 1);
        return true;
    }

    void Put(SweepResult&& result)
    {
        std::lock_guard lock(mutex_);
        const std::int64_t index = result.point.index;
        waiting_.emplace(index, std::move(result));
        changed_.notify_all();
    }

    // A worker about to start, and one gone (or never started).
    void Join()
    {
        std::lock_guard lock(mutex_);
        ++workers_;
    }
    void Leave()
    {
        std::lock_guard lock(mutex_);
        --workers_;
        changed_.notify_all();
    }

    // A worker's fault (its memory ran out), or the consumer's (nullptr):
    // nothing more starts, the runs in flight end, and the consumer stops
    // and passes the worker's fault on.
    void Fail(std::exception_ptr fault)
    {
        std::lock_guard lock(mutex_);
        if (!fault_)
            fault_ = fault;
        ending_.RequestStop();
        changed_.notify_all();
    }

    // The next result in order; false once every run is handed over, the
    // sweep is ending, or no worker is left to make the next one.
    bool Next(SweepResult& result)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            LookAtTheStop();
            if (fault_)
                std::rethrow_exception(fault_);
            if (next_ >= end_)
                return false;
            if (Finished(next_)) {
                const std::int64_t index = next_++;
                if (started_ < next_)
                    SkipTaken(next_);
                changed_.notify_all();
                lock.unlock();
                result = finished_->replay(index);
                return true;
            }
            if (auto found = waiting_.find(next_); found != waiting_.end()) {
                result = std::move(found->second);
                waiting_.erase(found);
                ++next_;
                changed_.notify_all();
                return true;
            }
            if (ending_.StopRequested() || workers_ == 0)
                return false;
            Wait(lock, [&] { return fault_ || Finished(next_) || waiting_.contains(next_) || workers_ == 0; });
        }
    }

private:
    // How long a wait lasts at most before it looks at the caller's stop.
    static constexpr std::chrono::milliseconds stopLook{20};

    // The caller's stop becomes the sweep's end, which every wait sees.
    void LookAtTheStop()
    {
        if (stop_.StopRequested() && !ending_.StopRequested()) {
            ending_.RequestStop();
            changed_.notify_all();
        }
    }

    // Until `ready` or the sweep's end; under the lock.
    template <typename Ready>
    void Wait(std::unique_lock<std::mutex>& lock, Ready ready)
    {
        for (LookAtTheStop(); !ready() && !ending_.StopRequested(); LookAtTheStop())
            changed_.wait_for(lock, stopLook);
    }

    bool Finished(std::int64_t index) const { return finished_ && finished_->holds(index); }

    // Where each followed run that a worker takes first and that does not
    // start a row starts: after a run finished before, where that one ended
    // (read back here, on the calling thread); at the range's start, where
    // the caller says.
    void FindStarts(const SweepRange& range)
    {
        for (std::int64_t i = range.first; i < range.end; ++i) {
            if (i % sweep_.RowLength() == 0 || Finished(i))
                continue;
            if (Finished(i - 1)) {
                const SweepResult previous = finished_->replay(i - 1);
                starts_.emplace(i, StartOfFollowed(sweep_, i, &previous));
            } else if (i == range.first) {
                if (!range.start)
                    throw std::logic_error("RunSweepInOrder: a followed range that starts within a row needs its start");
                starts_.emplace(i, *range.start);
            }
        }
    }
    // Moves the first run not started to `index` or past the runs taken
    // ahead of it there.
    void SkipTaken(std::int64_t index)
    {
        started_ = index;
        while (taken_.erase(started_) > 0)
            ++started_;
    }

    const SweepInputs& sweep_;
    std::int64_t stride_;
    std::set<std::int64_t> taken_;  // runs started ahead of started_
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::int64_t, SweepResult> waiting_;
    std::int64_t next_;
    std::int64_t started_;
    std::int64_t end_;
    std::int64_t ahead_;
    const FinishedRuns* finished_;
    std::map<std::int64_t, StrobePoint> starts_;  // of followed runs, read-only once the workers run
    int workers_ = 0;
    std::exception_ptr fault_;
    StopToken stop_;  // the caller's
    StopSource ending_;
};

}  // namespace

std::int64_t RunSweepInOrder(const SweepInputs& sweep, SweepRange range, int threads,
                             const std::function<void(SweepResult&&)>& consume, const SweepControl& control)
{
    threads = std::max(threads, 1);
    ResultQueue queue(sweep, range, RunsAheadPerThread(sweep) * threads, control.stop, control.finished);
    // Joined on every way out, after the queue is stopped on a throw.
    struct Workers : std::vector<std::thread> {
        ~Workers()
        {
            for (std::thread& worker : *this)
                worker.join();
        }
    } workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        queue.Join();
        try {
            workers.push_back(StartedThread([&] {
                try {
                    std::vector<std::int64_t> group;
                    while (queue.Take(group)) {
                        if (sweep.follow)
                            RunFollowedRuns(sweep, group.front(), group.back() + 1, queue.StartOf(group.front()),
                                            [&](SweepResult&& result) { queue.Put(std::move(result)); },
                                            queue.Ending());
                        else
                            for (SweepResult& result : RunGroupOfSweep(sweep, group, queue.Ending()))
                                queue.Put(std::move(result));
                    }
                } catch (const RunStopped&) {
                } catch (...) {
                    queue.Fail(std::current_exception());
                }
                queue.Leave();
            }));
        } catch (const NoThreadStarted&) {
            // The system would not make another thread (its limit, or no
            // memory for a stack): the sweep runs on those it has.
            queue.Leave();
            if (workers.empty())
                throw;
            if (control.fewerThreads)
                control.fewerThreads(t);
            break;
        }
    }
    std::int64_t consumed = 0;
    try {
        SweepResult result;
        while (queue.Next(result)) {
            consume(std::move(result));
            ++consumed;
        }
    } catch (...) {
        queue.Fail(nullptr);
        throw;
    }
    return consumed;
}
