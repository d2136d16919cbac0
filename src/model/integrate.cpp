#include "model/integrate.h"

#include "model/runge_kutta_step.h"

void Integrate(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
               const StepObserver& observer)
{
    double x = XY[0].X;
    double y = XY[0].Y;
    for (std::int32_t i = 0; i < params.k - 1; ++i) {
        const StepResult next = RungeKuttaStep(i, x, y, params);
        const std::int32_t n = i + 1;
        XT[n].X = next.xn;
        // The time is formed afresh from n; summing h would drift.
        XT[n].T = RoundToDouble(static_cast<long double>(n) * params.h);
        XY[n].X = next.xn;
        XY[n].Y = next.yn;
        x = next.xn;
        y = next.yn;
        observer(n);
    }
}
