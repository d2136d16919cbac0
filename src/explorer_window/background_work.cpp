/*
 * Runs jobs one after another on a single worker thread and calls what each returns on the owner's
 * thread. Start puts a numbered job in a one-place slot, Serve runs it unlocked, and Deliver drops
 * its result unless that number is still the last.
 */
#include "explorer_window/background_work.h"

#include "explore/sweep_runner.h"

BackgroundWork::~BackgroundWork()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        last_.RequestStop();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundWork::Start(Job job)
{
    {
        std::lock_guard lock(mutex_);
        // Comes first so that, if the thread cannot be started, the exception leaves the counters
        // and the stop source as they were.
        if (!thread_.joinable())
            thread_ = StartedThread([this] { Serve(); });
        last_.RequestStop();
        last_ = StopSource();
        waiting_ = Request{std::move(job), last_, ++asked_};
    }
    changed_.notify_all();
}

void BackgroundWork::Cancel()
{
    std::lock_guard lock(mutex_);
    // The number stays, so the stopped job's result still passes Deliver and Busy holds until
    // then.
    last_.RequestStop();
}

void BackgroundWork::Forget()
{
    std::lock_guard lock(mutex_);
    last_.RequestStop();
    waiting_.reset();
    done_ = ++asked_;
}

bool BackgroundWork::Busy() const
{
    std::lock_guard lock(mutex_);
    return done_ != asked_;
}

void BackgroundWork::Serve()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ending_ || waiting_; });
        if (ending_)
            return;
        const Request request = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        const std::function<void()> done = request.job(request.stop.Token());
        // Queued to this object: dropped with it when its owner goes first.
        QMetaObject::invokeMethod(
            this, [this, number = request.number, done] { Deliver(number, done); }, Qt::QueuedConnection);
    }
}

void BackgroundWork::Deliver(std::uint64_t number, const std::function<void()>& done)
{
    {
        std::lock_guard lock(mutex_);
        if (number != asked_)
            return;
        done_ = number;
    }
    // Outside the lock, since the callback may itself call Start.
    done();
}
