#pragma once

#include <cstdint>
#include <functional>

#include "model/forcing_ring.h"
#include "model/oscillator_params.h"
#include "model/runge_kutta_step.h"
#include "model/sample_point.h"

// Called with the index n (1 … k−1) of the point just stored in both series.
using StepObserver = std::function<void(std::int32_t n)>;

// Runs of at least this many steps take their forcing from a second thread
// where the process has a second processor: below it, starting the thread
// costs more than it saves.
inline constexpr std::int32_t forcingThreadSteps = 8192;

// Fills points 1 … k−1 of XT and XY from point 0, which the caller has filled.
// A failure in a step or in the observer ends the loop; stored points stay.
// `secondProcessor` allows the forcing to be produced on another thread; the
// results are the same either way.
void Integrate(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
               const StepObserver& observer, bool secondProcessor);

// The loop, with the forcing of step i from forcingOf(i, forcing of step i−1
// or nullptr).
template <typename ForcingSource, typename Observer>
void IntegrateSteps(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY, Observer&& observer,
                    ForcingSource&& forcingOf)
{
    const std::int32_t steps = params.k - 1;
    double x = XY[0].X;
    double y = XY[0].Y;
    StepForcing forcing = forcingOf(0, nullptr);
    for (std::int32_t i = 0; i < steps; ++i) {
        const std::int32_t n = i + 1;
        // The next step's forcing, formed while this step's state is worked
        // out; its start time is the time of the point this step stores.
        const StepForcing next = n < steps ? forcingOf(n, &forcing) : StepForcing{};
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

// The same with the cosine given, for comparing cosines.
template <CosineFunction Cos, typename Observer>
void IntegrateWith(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY, Observer&& observer,
                   bool secondProcessor)
{
    const std::int32_t steps = params.k - 1;
    if (steps < 1)
        return;
    if (secondProcessor && steps >= forcingThreadSteps) {
        ForcingRing<Cos> ring(params, steps, ForcingRing<Cos>::Capacity(steps));
        IntegrateSteps(params, XT, XY, observer, [&](std::int32_t i, const StepForcing*) { return ring.Take(i); });
        return;
    }
    IntegrateSteps(params, XT, XY, observer, [&](std::int32_t i, const StepForcing* previous) {
        return ForcingOfStep<Cos>(i, params, previous);
    });
}
