#pragma once

#include <cstdint>
#include <functional>

#include "model/oscillator_params.h"
#include "model/runge_kutta_step.h"
#include "model/sample_point.h"

// Called with the index n (1 … k−1) of the point just stored in both series.
using StepObserver = std::function<void(std::int32_t n)>;

// Fills points 1 … k−1 of XT and XY from point 0, which the caller has filled.
// A failure in a step or in the observer ends the loop; stored points stay.
void Integrate(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
               const StepObserver& observer);

// The same loop with the cosine given, for comparing cosines.
template <CosineFunction Cos, typename Observer>
void IntegrateWith(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
                   Observer&& observer)
{
    const std::int32_t steps = params.k - 1;
    if (steps < 1)
        return;
    double x = XY[0].X;
    double y = XY[0].Y;
    StepForcing forcing = ForcingOfStep<Cos>(0, params, nullptr);
    for (std::int32_t i = 0; i < steps; ++i) {
        const std::int32_t n = i + 1;
        // The next step's forcing, formed while this step's state is worked
        // out; its start time is the time of the point this step stores.
        const StepForcing next = n < steps ? ForcingOfStep<Cos>(n, params, &forcing) : StepForcing{};
        const StepResult r = RungeKuttaStep(x, y, params, forcing);
        const double time = n < steps ? next.t : static_cast<double>(PointTime(n, params.h));
        XT[n].X = r.xn;
        // A time too large for a double fails here, as the point is stored.
        XT[n].T = RoundToDouble(time);
        XY[n].X = r.xn;
        XY[n].Y = r.yn;
        x = r.xn;
        y = r.yn;
        observer(n);
        forcing = next;
    }
}
