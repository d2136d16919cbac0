#include "explorer/continuation_in_background.h"

#include "explore/sweep_runner.h"

ContinuationInBackground::~ContinuationInBackground()
{
    stop_.RequestStop();
    if (thread_.joinable())
        thread_.join();
}

void ContinuationInBackground::Start(std::function<std::function<void()>(StopToken)> work)
{
    if (busy_)
        return;
    // The one before has delivered its result: its thread has ended.
    if (thread_.joinable())
        thread_.join();
    stop_ = StopSource();
    const auto run = [this, work = std::move(work), token = stop_.Token()] {
        const std::function<void()> done = work(token);
        // Queued to this object: dropped with it when the window goes first.
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                busy_ = false;
                done();
            },
            Qt::QueuedConnection);
    };
    thread_ = StartedThread(run);
    busy_ = true;
}
