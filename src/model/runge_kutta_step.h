#pragma once

#include <cstdint>

#include "model/oscillator_params.h"
#include "model/right_side.h"
#include "model/step_forcing.h"

struct StepResult {
    double xn;
    double yn;
};

// 1/6 rounded to double: the final combination multiplies by it and never
// divides by 6, which would round differently.
inline constexpr double sixth = 0.16666666666666666;

// One classical Runge–Kutta step of size h from (x, y), given the step's
// forcing (ForcingOfStep for step i, which starts at time i·h). Every stage
// value is a double; each sum is formed in extended precision and rounded
// where the value is held. Any overflow in the step,
// the forcing's included, abandons it with the overflow failure.
//
// `atStage(stage, xs, ys)` is handed the four points the slopes are taken at
// (stage 0: the start, 1 and 2: the midpoints, 3: the end), in that order,
// each before the slope there: what is carried along the step (its tangent)
// is worked out at the step's own points, computed once.
template <typename AtStage>
inline StepResult RungeKuttaStepThrough(double x, double y, const OscillatorParams& p, const StepForcing& f,
                                        AtStage&& atStage)
{
    using L = Extended;
    if (f.overflow) [[unlikely]]
        throw EOverflow();
    const double h = p.h;

    atStage(0, x, y);
    const double kx1 = y;
    const double ky1 = RightSide(f.cStart, x, y, p.A1, p.A2);

    const double kx2 = RoundToDouble((L(ky1) * 0.5) * h + y);
    const double x2 = RoundToDouble((L(kx1) * 0.5) * h + x);
    atStage(1, x2, kx2);
    const double ky2 = RightSide(f.cMid, x2, kx2, p.A1, p.A2);

    const double kx3 = RoundToDouble((L(ky2) * 0.5) * h + y);
    const double x3 = RoundToDouble((L(kx2) * 0.5) * h + x);
    atStage(2, x3, kx3);
    const double ky3 = RightSide(f.cMid, x3, kx3, p.A1, p.A2);

    const double kx4 = RoundToDouble(static_cast<L>(ky3) * h + y);
    const double x4 = RoundToDouble(static_cast<L>(kx3) * h + x);
    atStage(3, x4, kx4);
    const double ky4 = RightSide(f.cEnd, x4, kx4, p.A1, p.A2);

    const double xn = RoundToDouble(((((2 * static_cast<L>(kx2) + kx1) + 2 * static_cast<L>(kx3)) + kx4) * h) * sixth + x);
    const double yn = RoundToDouble(((((2 * static_cast<L>(ky2) + ky1) + 2 * static_cast<L>(ky3)) + ky4) * h) * sixth + y);
    return {xn, yn};
}

inline StepResult RungeKuttaStep(double x, double y, const OscillatorParams& p, const StepForcing& f)
{
    return RungeKuttaStepThrough(x, y, p, f, [](int, double, double) {});
}
