#pragma once
// One pass over a run of samples for what the time plot's column batches need.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/sample_point.h"

struct SampleScan {
    double lowestX;
    double highestX;
    // Whether T never decreases, or never increases; neither with a NaN.
    bool forward;
    bool backward;
    bool nanX;
};

// Samples 1 … count−1 handed to step(chain, sample) in turn, alternately to
// chain 0 and chain 1.
template <typename Step>
inline void ForEachInTwoChains(const SamplePoint* samples, int count, Step&& step)
{
    int i = 1;
    for (; i + 1 < count; i += 2) {
        step(0, samples[i]);
        step(1, samples[i + 1]);
    }
    if (i < count)
        step(0, samples[i]);
}

// Both members of a sample at once, in two independent chains, since the
// scan reads every sample of a long run. `count` is at least 1.
#if defined(__SSE2__)
inline SampleScan ScanSamples(const SamplePoint* samples, int count)
{
    static_assert(offsetof(SamplePoint, X) == 0 && offsetof(SamplePoint, T) == 8);
    const __m128d first = _mm_loadu_pd(&samples[0].X);
    __m128d lowest[2] = {first, first};
    __m128d highest[2] = {first, first};
    const __m128d all = _mm_castsi128_pd(_mm_set1_epi32(-1));
    __m128d forward[2] = {all, all};
    __m128d backward[2] = {all, all};
    __m128d nan = _mm_cmpunord_pd(first, first);
    __m128d previous = first;
    auto step = [&](int chain, const SamplePoint& sample) {
        const __m128d current = _mm_loadu_pd(&sample.X);
        lowest[chain] = _mm_min_pd(lowest[chain], current);
        highest[chain] = _mm_max_pd(highest[chain], current);
        nan = _mm_or_pd(nan, _mm_cmpunord_pd(current, current));
        forward[chain] = _mm_and_pd(forward[chain], _mm_cmple_pd(previous, current));
        backward[chain] = _mm_and_pd(backward[chain], _mm_cmpge_pd(previous, current));
        previous = current;
    };
    ForEachInTwoChains(samples, count, step);
    const __m128d low = _mm_min_pd(lowest[0], lowest[1]);
    const __m128d high = _mm_max_pd(highest[0], highest[1]);
    // Bit 0 of a mask is the X lane, bit 1 the T lane.
    return {_mm_cvtsd_f64(low), _mm_cvtsd_f64(high),
            (_mm_movemask_pd(_mm_and_pd(forward[0], forward[1])) & 2) != 0,
            (_mm_movemask_pd(_mm_and_pd(backward[0], backward[1])) & 2) != 0,
            (_mm_movemask_pd(nan) & 1) != 0};
}
#else
// The same scan one value at a time, the two chains and the SSE rules kept
// (a minimum or maximum with a NaN, or of two zeros, is the second operand).
inline SampleScan ScanSamples(const SamplePoint* samples, int count)
{
    const auto min = [](double a, double b) { return a < b ? a : b; };
    const auto max = [](double a, double b) { return a > b ? a : b; };
    const SamplePoint first = samples[0];
    double lowest[2] = {first.X, first.X};
    double highest[2] = {first.X, first.X};
    bool forward[2] = {true, true};
    bool backward[2] = {true, true};
    bool nan = first.X != first.X;
    double previous = first.T;
    auto step = [&](int chain, const SamplePoint& sample) {
        lowest[chain] = min(lowest[chain], sample.X);
        highest[chain] = max(highest[chain], sample.X);
        nan = nan || sample.X != sample.X;
        forward[chain] = forward[chain] && previous <= sample.T;
        backward[chain] = backward[chain] && previous >= sample.T;
        previous = sample.T;
    };
    ForEachInTwoChains(samples, count, step);
    return {min(lowest[0], lowest[1]), max(highest[0], highest[1]), forward[0] && forward[1],
            backward[0] && backward[1], nan};
}
#endif
