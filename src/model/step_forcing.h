#pragma once

#include <cstdint>

#include "model/oscillator_params.h"
#include "numeric/checked.h"
#include "numeric/cosine.h"

// The forcing of one Runge–Kutta step: the cosines at its start t = i·h, at
// its mid-step time (shared by stages 2 and 3) and at t + h. They depend on i
// and the inputs only, never on the state, so the integrator forms them one
// step ahead, where they overlap with the state's long chain of dependent
// operations. A cosine is taken over only for the very same double argument,
// so every value is the one the cosine gives.
struct StepForcing {
    double t;     // i·h, which is also the time of the point before the step
    double tEnd;  // (t + h), rounded
    // The forcing arguments, A3 times t, the mid-step time h·0.5 + t and tEnd.
    double aStart;
    double aMid;
    double aEnd;
    Extended cStart;
    Extended cMid;
    Extended cEnd;
    bool overflow;  // some rounding to double overflowed: the step fails
};

// i·h in extended precision: the time of point i (and the start of step i)
// before it is rounded to double.
inline Extended PointTime(std::int64_t i, double h)
{
    return Extended(i) * h;
}

template <CosineFunction Cos>
StepForcing ForcingOfStep(std::int64_t i, const OscillatorParams& p, const StepForcing* previous)
{
    using L = Extended;
    StepForcing f;
    f.overflow = false;
    f.t = RoundQuietly(PointTime(i, p.h), f.overflow);
    const double tm = RoundQuietly(L(p.h) * 0.5 + f.t, f.overflow);
    f.tEnd = RoundQuietly(static_cast<L>(f.t) + p.h, f.overflow);
    f.aStart = RoundQuietly(static_cast<L>(p.A3) * f.t, f.overflow);
    f.aMid = RoundQuietly(static_cast<L>(p.A3) * tm, f.overflow);
    f.aEnd = RoundQuietly(static_cast<L>(p.A3) * f.tEnd, f.overflow);
    f.cStart = previous && f.aStart == previous->aEnd ? previous->cEnd : Cos(f.aStart);
    f.cMid = f.aMid == f.aStart ? f.cStart : Cos(f.aMid);
    f.cEnd = f.aEnd == f.aMid ? f.cMid : Cos(f.aEnd);
    return f;
}

// Steps first to end − 1, each handed its forcing and the next step's (none
// after the last), formed one step ahead from the one before;
// `step(n, forcing, next)` says whether to go on.
template <CosineFunction Cos, typename Step>
void ForcedSteps(std::int64_t first, std::int64_t end, const OscillatorParams& p, Step&& step)
{
    StepForcing forcing = ForcingOfStep<Cos>(first, p, nullptr);
    for (std::int64_t n = first; n < end; ++n) {
        const StepForcing next = n + 1 < end ? ForcingOfStep<Cos>(n + 1, p, &forcing) : StepForcing{};
        if (!step(n, forcing, next))
            return;
        forcing = next;
    }
}
