#pragma once

#include <cmath>
#include <cstdint>

#include "model/oscillator_params.h"
#include "numeric/cosine.h"

// The forcing of one Runge–Kutta step: the cosines at its start t = i·h, at
// its mid-step time (shared by stages 2 and 3) and at t + h. They depend on i
// and the inputs only, never on the state, so the integrator forms them one
// step ahead, where they overlap with the state's long chain of dependent
// operations. A cosine is taken over only for the very same double argument,
// so every value is the one the cosine gives.
struct StepForcing {
    double t;      // i·h, which is also the time of the point before the step
    double tEnd;   // (t + h), rounded
    double aEnd;   // the forcing argument at tEnd
    long double cStart;
    long double cMid;
    long double cEnd;
    bool overflow;  // some rounding to double overflowed: the step fails
};


// Rounds without the failure; the caller checks `overflow` at the step.
inline double RoundQuietly(long double value, bool& overflow)
{
    const double rounded = static_cast<double>(value);
    overflow |= std::isinf(rounded);
    return rounded;
}

template <CosineFunction Cos>
StepForcing ForcingOfStep(std::int64_t i, const OscillatorParams& p, const StepForcing* previous)
{
    using L = long double;
    StepForcing f;
    f.overflow = false;
    f.t = RoundQuietly(static_cast<L>(i) * p.h, f.overflow);
    const double tm = RoundQuietly(p.h * 0.5L + f.t, f.overflow);
    f.tEnd = RoundQuietly(static_cast<L>(f.t) + p.h, f.overflow);
    const double aStart = RoundQuietly(static_cast<L>(p.A3) * f.t, f.overflow);
    const double aMid = RoundQuietly(static_cast<L>(p.A3) * tm, f.overflow);
    f.aEnd = RoundQuietly(static_cast<L>(p.A3) * f.tEnd, f.overflow);
    f.cStart = previous && aStart == previous->aEnd ? previous->cEnd : Cos(aStart);
    f.cMid = aMid == aStart ? f.cStart : Cos(aMid);
    f.cEnd = f.aEnd == aMid ? f.cMid : Cos(f.aEnd);
    return f;
}
