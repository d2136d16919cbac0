#pragma once
// A request to stop, made once from any thread and looked at from any: the
// standard library's stop_source and stop_token without their callbacks,
// which not every library the project is built with has (emscripten's has no
// <stop_token>) or has without deadlocks (MinGW's parts a callback from a
// stop with a semaphore that can hang).

#include <atomic>
#include <cstdint>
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

// Thrown out of a computation whose stop was requested: it is left
// unfinished.
struct RunStopped {};

// Where a loop of steps looks at its stop: after the last step of each
// forcing period of `m` steps (step `n` counted from 1), and every 2^16 steps
// within a long one, so that even a period of a billion steps ends promptly.
inline bool LooksAtTheStop(std::int64_t n, std::int64_t m)
{
    return n % m == 0 || (n & 0xFFFF) == 0;
}

class StopSource {
public:
    void RequestStop() noexcept { stopped_->store(true); }
    bool StopRequested() const noexcept { return stopped_->load(); }
    StopToken Token() const { return StopToken(stopped_); }

private:
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
};
