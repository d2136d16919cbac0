#include "explore/sweep_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

SweepResult RunOfSweep(const SweepInputs& sweep, std::int64_t index)
{
    return std::move(RunGroupOfSweep(sweep, {index}).front());
}

std::int64_t GroupStride(const SweepInputs& sweep)
{
    if (sweep.varied.size() != 2 || sweep.varied[0].field != Field::ea3)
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

std::vector<SweepResult> RunGroupOfSweep(const SweepInputs& sweep, const std::vector<std::int64_t>& group)
{
    std::vector<SweepResult> results(group.size());
    std::vector<StroboscopicInputs> inputs;
    for (std::size_t i = 0; i < group.size(); ++i) {
        results[i].point = PointOfSweep(sweep, group[i]);
        inputs.push_back(results[i].point.inputs);
    }
    std::vector<StroboscopicRun> runs = RunStroboscopicGroup(inputs);
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].run = std::move(runs[i]);
        results[i].kind = Classify(results[i].run);
    }
    return results;
}

void RunRunsOfSweep(const SweepInputs& sweep, std::int64_t first, std::int64_t count,
                    const std::function<void(SweepResult&&)>& consume)
{
    const std::int64_t end = first + count;
    for (std::int64_t i = first; i < end;) {
        const std::vector<std::int64_t> group = GroupOfSweep(sweep, i, end, 1);
        for (SweepResult& result : RunGroupOfSweep(sweep, group))
            consume(std::move(result));
        i += static_cast<std::int64_t>(group.size());
    }
}

namespace {

// The runs between the next one to hand over and the furthest started: the
// workers take indices in order, at most `ahead` past the next one to hand
// over, and put their results; the consumer takes them in order.
class ResultQueue {
public:
    ResultQueue(const SweepInputs& sweep, SweepRange range, std::int64_t ahead, const std::atomic<bool>* cancel,
                const FinishedRuns* finished)
        : sweep_(sweep), stride_(GroupStride(sweep)), next_(range.first), started_(range.first), end_(range.end),
          ahead_(ahead), cancel_(cancel), finished_(finished)
    {
    }

    // The next runs to start: the first not started and the runs that run
    // together with it, none of them finished before.
    bool Take(std::vector<std::int64_t>& group)
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return NoMoreStart() || started_ < next_ + ahead_; });
        while (!NoMoreStart() && Finished(started_))
            SkipTaken(started_ + 1);
        if (NoMoreStart())
            return false;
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
        {
            std::lock_guard lock(mutex_);
            const std::int64_t index = result.point.index;
            waiting_.emplace(index, std::move(result));
        }
        arrived_.notify_all();
    }

    // A worker's fault (its memory ran out): nothing more starts, and the
    // consumer stops and passes it on.
    void Fail(std::exception_ptr fault)
    {
        {
            std::lock_guard lock(mutex_);
            if (!fault_)
                fault_ = fault;
            stopped_ = true;
        }
        room_.notify_all();
        arrived_.notify_all();
    }

    void Stop() { Fail(nullptr); }

    // The next result in order; false once every run started is handed over
    // and no more will start.
    bool Next(SweepResult& result)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (fault_)
                std::rethrow_exception(fault_);
            if (next_ < started_ && Finished(next_)) {
                const std::int64_t index = next_++;
                room_.notify_all();
                lock.unlock();
                result = finished_->replay(index);
                return true;
            }
            if (auto found = waiting_.find(next_); found != waiting_.end()) {
                result = std::move(found->second);
                waiting_.erase(found);
                ++next_;
                room_.notify_all();
                return true;
            }
            if (next_ == started_ && NoMoreStart())
                return false;
            arrived_.wait(lock);
        }
    }

private:
    bool Finished(std::int64_t index) const { return finished_ && finished_->holds(index); }
    // Moves the first run not started to `index` or past the runs taken
    // ahead of it there.
    void SkipTaken(std::int64_t index)
    {
        started_ = index;
        while (taken_.erase(started_) > 0)
            ++started_;
    }
    bool NoMoreStart() const { return stopped_ || started_ >= end_ || (cancel_ && cancel_->load()); }

    const SweepInputs& sweep_;
    std::int64_t stride_;
    std::set<std::int64_t> taken_;  // runs started ahead of started_
    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable arrived_;
    std::map<std::int64_t, SweepResult> waiting_;
    std::int64_t next_;
    std::int64_t started_;
    std::int64_t end_;
    std::int64_t ahead_;
    const std::atomic<bool>* cancel_;
    const FinishedRuns* finished_;
    bool stopped_ = false;
    std::exception_ptr fault_;
};

}  // namespace

std::int64_t RunSweepInOrder(const SweepInputs& sweep, SweepRange range, int threads,
                             const std::function<void(SweepResult&&)>& consume, const std::atomic<bool>* cancel,
                             const FinishedRuns* finished)
{
    threads = std::max(threads, 1);
    // Enough runs ahead that no worker waits for a slow run before it, few
    // enough that their points take little memory.
    ResultQueue queue(sweep, range, std::int64_t{8} * threads, cancel, finished);
    // Joined on every way out, after the queue is stopped on a throw.
    struct Workers : std::vector<std::thread> {
        ~Workers()
        {
            for (std::thread& worker : *this)
                worker.join();
        }
    } workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            try {
                std::vector<std::int64_t> group;
                while (queue.Take(group))
                    for (SweepResult& result : RunGroupOfSweep(sweep, group))
                        queue.Put(std::move(result));
            } catch (...) {
                queue.Fail(std::current_exception());
            }
        });
    std::int64_t consumed = 0;
    try {
        SweepResult result;
        while (queue.Next(result)) {
            consume(std::move(result));
            ++consumed;
        }
    } catch (...) {
        queue.Stop();
        throw;
    }
    return consumed;
}
