#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "model/oscillator_params.h"
#include "model/step_forcing.h"

// The forcing of a run's steps, produced ahead on a thread of its own: it
// depends on the step's index and the inputs only, so a second core can work
// it out while the integrating thread follows the state's chain. Blocks of
// steps go round a bounded ring; each side waits (in the system, not spinning)
// only when the other is behind: the integrating thread when it has caught
// up, the producer when the ring is full. Every value is the one
// ForcingOfStep gives in the same order, so results do not change.
template <CosineFunction Cos>
class ForcingRing {
public:
    static constexpr std::int32_t blockSteps = 256;

    // Steps the ring holds for a run of `steps`: a power of two of blocks,
    // about a 256th of the run, from 8 to 64 blocks. Each time one side
    // sleeps, waking it costs the other side tens of microseconds here, so a
    // longer ring, which lets them sleep less often, took 2 to 4 % off long
    // runs; its memory, though, is fresh in a new process and costs about
    // 10 µs a page the first time round, which a short run would feel.
    static constexpr std::int32_t Capacity(std::int32_t steps)
    {
        const auto blocks = static_cast<std::uint32_t>(steps / (256 * blockSteps) + 1);
        return static_cast<std::int32_t>(std::clamp(std::bit_ceil(blocks), 8u, 64u)) * blockSteps;
    }

    // `capacity`: a power of two of blocks.
    ForcingRing(const OscillatorParams& params, std::int32_t steps, std::int32_t capacity)
        : params_(params),
          steps_(steps),
          capacity_(capacity),
          slots_(static_cast<std::size_t>(capacity_))
    {
        // The producer computes in the integrating thread's environment (on
        // Windows a new thread starts at 53-bit x87 precision).
        std::fenv_t environment;
        std::fegetenv(&environment);
        producer_ = std::thread([this, environment] {
            std::fesetenv(&environment);
            Produce();
        });
    }

    ~ForcingRing()
    {
        stop_.store(true, std::memory_order_relaxed);
        consumed_.store(std::numeric_limits<std::int32_t>::max(), std::memory_order_release);
        consumed_.notify_one();
        producer_.join();
    }

    ForcingRing(const ForcingRing&) = delete;
    ForcingRing& operator=(const ForcingRing&) = delete;

    // The forcing of step i; steps are taken in order, 0, 1, 2, …
    StepForcing Take(std::int32_t i)
    {
        if (i % blockSteps == 0) {
            // Everything before this block is done with and may be refilled.
            // The producer is woken each half ring, in bursts, or at once
            // when this thread has caught up and must wait for it.
            consumed_.store(i, std::memory_order_release);
            if (i >= available_) {
                consumed_.notify_one();
                available_ = produced_.load(std::memory_order_acquire);
                while (available_ <= i) {
                    produced_.wait(available_, std::memory_order_acquire);
                    available_ = produced_.load(std::memory_order_acquire);
                }
            } else if ((i & (capacity_ / 2 - 1)) == 0) {
                consumed_.notify_one();
            }
        }
        return slots_[static_cast<std::size_t>(i & (capacity_ - 1))];
    }

private:
    void Produce()
    {
        StepForcing previous{};
        for (std::int32_t first = 0; first < steps_; first += blockSteps) {
            const std::int32_t needed = first + blockSteps - capacity_;
            std::int32_t consumed = consumed_.load(std::memory_order_acquire);
            while (consumed < needed) {
                consumed_.wait(consumed, std::memory_order_acquire);
                consumed = consumed_.load(std::memory_order_acquire);
            }
            if (stop_.load(std::memory_order_relaxed))
                return;
            const std::int32_t end = std::min(first + blockSteps, steps_);
            for (std::int32_t i = first; i < end; ++i) {
                previous = ForcingOfStep<Cos>(i, params_, i > 0 ? &previous : nullptr);
                slots_[static_cast<std::size_t>(i & (capacity_ - 1))] = previous;
            }
            produced_.store(end, std::memory_order_release);
            produced_.notify_one();
        }
    }

    const OscillatorParams params_;
    const std::int32_t steps_;
    const std::int32_t capacity_;
    // Cleared by the integrating thread before the producer starts, so that
    // the producer never meets a fresh page: it would fall behind, and each
    // time the integrating thread waits for it costs up to a millisecond here.
    std::vector<StepForcing> slots_;
    std::int32_t available_ = 0;  // the integrating thread's copy of produced_
    alignas(64) std::atomic<std::int32_t> produced_{0};
    alignas(64) std::atomic<std::int32_t> consumed_{0};
    std::atomic<bool> stop_{false};
    std::thread producer_;
};
