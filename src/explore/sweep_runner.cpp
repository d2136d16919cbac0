#include "explore/sweep_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

SweepResult RunOfSweep(const SweepInputs& sweep, std::int64_t index)
{
    SweepResult result;
    result.point = PointOfSweep(sweep, index);
    result.run = RunStroboscopic(result.point.inputs);
    result.kind = Classify(result.run);
    return result;
}

namespace {

// The runs between the next one to hand over and the furthest started: the
// workers take indices in order, at most `ahead` past the next one to hand
// over, and put their results; the consumer takes them in order.
class ResultQueue {
public:
    ResultQueue(SweepRange range, std::int64_t ahead, const std::atomic<bool>* cancel, const FinishedRuns* finished)
        : next_(range.first), started_(range.first), end_(range.end), ahead_(ahead), cancel_(cancel),
          finished_(finished)
    {
    }

    bool Take(std::int64_t& index)
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return NoMoreStart() || started_ < next_ + ahead_; });
        while (!NoMoreStart() && Finished(started_))
            ++started_;
        if (NoMoreStart())
            return false;
        index = started_++;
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
    bool NoMoreStart() const { return stopped_ || started_ >= end_ || (cancel_ && cancel_->load()); }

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
    ResultQueue queue(range, std::int64_t{8} * threads, cancel, finished);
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
                std::int64_t index = 0;
                while (queue.Take(index))
                    queue.Put(RunOfSweep(sweep, index));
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
