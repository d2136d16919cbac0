#pragma once

#include <algorithm>
#include <array>
#include <atomic>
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
// steps go round a bounded ring and are taken in turn by whichever side comes
// first: the producer takes the next block whenever the ring has room for it;
// the integrating thread, when the block it needs is still being worked out,
// works out the next free one itself rather than wait, so the two share the
// work when the forcing is the slower side (the software type's cosines).
// Each side waits (in the system, not spinning) only when nothing is left to
// do. Every value is the one ForcingOfStep gives, so results do not change.
template <CosineFunction Cos>
class ForcingRing {
public:
    static constexpr std::int32_t blockSteps = 256;
    static constexpr std::int32_t blocks = 8;
    static constexpr std::int32_t capacity = blocks * blockSteps;

    ForcingRing(const OscillatorParams& params, std::int32_t steps)
        : params_(params), steps_(steps), slots_(static_cast<std::size_t>(capacity))
    {
        for (std::atomic<std::int32_t>& block : ready_)
            block.store(-1, std::memory_order_relaxed);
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
            // when this thread has to wait for it.
            const std::int32_t block = i / blockSteps;
            std::atomic<std::int32_t>& ready = ready_[static_cast<std::size_t>(block % blocks)];
            consumed_.store(i, std::memory_order_release);
            if (ready.load(std::memory_order_acquire) != block) {
                consumed_.notify_one();
                while (ready.load(std::memory_order_acquire) != block) {
                    if (FillNextFreeBlock(block))
                        continue;
                    const std::int32_t seen = ready.load(std::memory_order_acquire);
                    if (seen != block)
                        ready.wait(seen, std::memory_order_acquire);
                }
            } else if (i % (capacity / 2) == 0) {
                consumed_.notify_one();
            }
        }
        return slots_[static_cast<std::size_t>(i % capacity)];
    }

private:
    void Produce()
    {
        for (;;) {
            const std::int32_t block = next_.fetch_add(1, std::memory_order_acq_rel);
            if (std::int64_t{block} * blockSteps >= steps_)
                return;
            // Room for the block once the one it replaces has been taken.
            const std::int32_t needed = (block + 1 - blocks) * blockSteps;
            std::int32_t consumed = consumed_.load(std::memory_order_acquire);
            while (consumed < needed) {
                consumed_.wait(consumed, std::memory_order_acquire);
                consumed = consumed_.load(std::memory_order_acquire);
            }
            if (stop_.load(std::memory_order_relaxed))
                return;
            Fill(block);
        }
    }

    // The integrating thread, waiting for `block`, takes the next block no
    // one has taken if the ring has room for it (every block before `block`
    // has been used). False when there is none.
    bool FillNextFreeBlock(std::int32_t block)
    {
        std::int32_t next = next_.load(std::memory_order_relaxed);
        while (next < block + blocks && std::int64_t{next} * blockSteps < steps_) {
            if (next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel)) {
                Fill(next);
                return true;
            }
        }
        return false;
    }

    void Fill(std::int32_t block)
    {
        const std::int32_t first = block * blockSteps;
        const std::int32_t end = std::min(first + blockSteps, steps_);
        StepForcing previous{};
        for (std::int32_t i = first; i < end; ++i) {
            previous = ForcingOfStep<Cos>(i, params_, i > first ? &previous : nullptr);
            slots_[static_cast<std::size_t>(i % capacity)] = previous;
        }
        std::atomic<std::int32_t>& ready = ready_[static_cast<std::size_t>(block % blocks)];
        ready.store(block, std::memory_order_release);
        ready.notify_one();
    }

    const OscillatorParams params_;
    const std::int32_t steps_;
    std::vector<StepForcing> slots_;
    // The block each part of the ring holds when it is ready, -1 at first.
    std::array<std::atomic<std::int32_t>, blocks> ready_;
    alignas(64) std::atomic<std::int32_t> next_{0};
    alignas(64) std::atomic<std::int32_t> consumed_{0};
    std::atomic<bool> stop_{false};
    std::thread producer_;
};
