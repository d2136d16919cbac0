#pragma once
// A request to stop, made once from any thread and looked at from any: the
// standard library's stop_source and stop_token without their callbacks,
// which not every library the project is built with has (emscripten's has no
// <stop_token>) or has without deadlocks (MinGW's parts a callback from a
// stop with a semaphore that can hang).

#include <atomic>
#include <memory>

class StopToken {
public:
    // A token that never stops.
    StopToken() = default;
    bool StopRequested() const noexcept { return stopped_ && stopped_->load(); }

private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> stopped) : stopped_(std::move(stopped)) {}
    std::shared_ptr<const std::atomic<bool>> stopped_;
};

class StopSource {
public:
    void RequestStop() noexcept { stopped_->store(true); }
    bool StopRequested() const noexcept { return stopped_->load(); }
    StopToken Token() const { return StopToken(stopped_); }

private:
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
};
