#include "explore/stroboscopic_run.h"

#include <algorithm>
#include <cmath>

#include "explore/tangent_step.h"
#include "failure.h"
#include "model/runge_kutta_step.h"
#include "model/step_forcing.h"
#include "numeric/checked.h"
#include "numeric/natural_log.h"

namespace {

// 2π with a 64-bit significand, rounded to nearest.
const Extended twoPi = MakeExtended(0xC90FDAA22168C235, -61);

}  // namespace

double StroboscopicStep(double A3, std::int32_t stepsPerPeriod)
{
    return RoundToDouble(CheckedDivide(twoPi, Extended(A3) * stepsPerPeriod));
}

std::optional<std::int32_t> StroboscopicPointCount(const StroboscopicInputs& inputs)
{
    const std::int64_t steps = (std::int64_t{inputs.transientPeriods} + inputs.periods) * inputs.stepsPerPeriod;
    if (inputs.stepsPerPeriod < 1 || inputs.periods < 1 || inputs.transientPeriods < 0 || steps + 1 > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(steps + 1);
}

namespace {

// The displacement scaled back to a largest component of 1; its former
// largest component.
Extended Renormalise(Displacement& d)
{
    const double largest = std::max(std::fabs(d.dx), std::fabs(d.dy));
    if (!(largest > 0))
        throw EInvalidOp();
    d = {RoundToDouble(CheckedDivide(d.dx, largest)), RoundToDouble(CheckedDivide(d.dy, largest))};
    return largest;
}

}  // namespace

StroboscopicRun RunStroboscopic(const StroboscopicInputs& inputs)
{
    StroboscopicRun run;
    try {
        run.h = StroboscopicStep(inputs.A3, inputs.stepsPerPeriod);
        OscillatorParams params;
        params.h = *run.h;
        params.k = *StroboscopicPointCount(inputs);
        params.A1 = inputs.A1;
        params.A2 = inputs.A2;
        params.A3 = inputs.A3;
        params.x0 = inputs.x0;
        params.y0 = inputs.y0;
        const std::int64_t m = inputs.stepsPerPeriod;
        const std::int64_t first = inputs.transientPeriods * m;
        const std::int64_t steps = params.k - 1;
        double x = inputs.x0;
        double y = inputs.y0;
        Displacement d{1, 0};
        Extended growth = 0;  // the sum of the logarithms of the periods' factors
        // The window's integration step by step (IntegrateSteps), the next
        // step's forcing formed ahead from the one before.
        StepForcing forcing = ForcingOfStep<ExtendedCos>(0, params, nullptr);
        for (std::int64_t n = 1; n <= steps; ++n) {
            const StepForcing next = n < steps ? ForcingOfStep<ExtendedCos>(n, params, &forcing) : StepForcing{};
            if (inputs.lyapunov)
                d = TangentStep(x, y, d, params, forcing);
            const StepResult r = RungeKuttaStep(x, y, params, forcing);
            // A point time too large for a double fails there as well.
            RoundToDouble(n < steps ? Extended(next.t) : PointTime(n, params.h));
            x = r.xn;
            y = r.yn;
            forcing = next;
            if (n % m != 0 || n < first)
                continue;
            if (n > first)
                run.points.push_back({x, y});
            if (inputs.lyapunov) {
                const Extended factor = Renormalise(d);
                if (n > first)
                    growth = growth + NaturalLog(factor);
            }
        }
        if (inputs.lyapunov)
            run.lyapunov = RoundToDouble(growth / (Extended(*run.h) * m * inputs.periods));
    } catch (...) {
        run.failure = FailureBoxText(CurrentFailure().Message());
    }
    return run;
}
