/*
 * Computes one run at a time on a worker thread and hands its view, or its failure, to the owner's
 * thread. Show leaves a numbered request in a single slot; Serve takes it, computes without the
 * lock and queues Deliver, which drops any result whose number is no longer the last given. The
 * mutex guards the slot, the counters, the stop source and the ending flag.
 */
#include "explorer/run_in_background.h"

#include <memory>

RunInBackground::RunInBackground(std::function<void(RunView&)> shown, std::function<void(const Exception&)> failed)
    : shown_(std::move(shown)), failed_(std::move(failed)), thread_([this] { Serve(); })
{
}

RunInBackground::~RunInBackground()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        computing_.RequestStop();
    }
    changed_.notify_all();
    thread_.join();
}

void RunInBackground::Show(const SweepInputs& sweep, std::int64_t index, RunPart part)
{
    {
        std::lock_guard lock(mutex_);
        waiting_ = Request{sweep, index, part, ++asked_};
        computing_.RequestStop();
    }
    changed_.notify_all();
}

void RunInBackground::Forget()
{
    std::lock_guard lock(mutex_);
    waiting_.reset();
    // A new number makes results already queued stale: with asked_ 3 and done_ 2 both become 4, so
    // Busy is false and result 3 is dropped.
    done_ = ++asked_;
    computing_.RequestStop();
}

bool RunInBackground::Busy() const
{
    std::lock_guard lock(mutex_);
    return done_ != asked_;
}

void RunInBackground::Serve()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ending_ || waiting_; });
        if (ending_)
            return;
        const Request request = std::move(*waiting_);
        waiting_.reset();
        // Replaced under the lock that takes the request: Show has stopped the old source, and a
        // later Show must stop this run.
        computing_ = StopSource();
        const StopToken stop = computing_.Token();
        lock.unlock();
        std::function<void()> show;
        try {
            auto view = std::make_shared<RunView>(ShowRun(request.sweep, request.index, request.part, stop));
            show = [this, view] { shown_(*view); };
        } catch (const RunStopped&) {
            continue;  // replaced, forgotten or the window closing: shown never
        } catch (...) {
            const Exception failure = CurrentFailure();
            show = [this, failure] { failed_(failure); };
        }
        // Queued to this object: dropped with it when the window goes first.
        QMetaObject::invokeMethod(
            this, [this, number = request.number, show] { Deliver(number, show); }, Qt::QueuedConnection);
    }
}

void RunInBackground::Deliver(std::uint64_t number, const std::function<void()>& show)
{
    {
        std::lock_guard lock(mutex_);
        if (number != asked_)
            return;
        done_ = number;
    }
    // Called after the lock is released, as the callback may call Show or Busy, which lock the
    // same mutex.
    show();
}
