#include "explore/stroboscopic_run.h"

#include <memory>

#include "failure.h"
#include "model/integrate.h"
#include "numeric/checked.h"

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

StroboscopicRun RunStroboscopic(const StroboscopicInputs& inputs)
{
    StroboscopicRun run;
    std::int32_t stored = 0;
    try {
        run.h = StroboscopicStep(inputs.A3, inputs.stepsPerPeriod);
        OscillatorParams params;
        params.h = run.h;
        params.k = *StroboscopicPointCount(inputs);
        params.A1 = inputs.A1;
        params.A2 = inputs.A2;
        params.A3 = inputs.A3;
        params.x0 = inputs.x0;
        params.y0 = inputs.y0;
        const auto XT = std::make_unique<SamplePoint[]>(static_cast<std::size_t>(params.k));
        const auto XY = std::make_unique<SamplePoint[]>(static_cast<std::size_t>(params.k));
        XT[0].X = inputs.x0;
        XT[0].T = 0.0;
        XY[0].X = inputs.x0;
        XY[0].Y = inputs.y0;
        const std::int32_t m = inputs.stepsPerPeriod;
        const std::int32_t first = inputs.transientPeriods * m;
        try {
            Integrate(params, XT.get(), XY.get(), [&](std::int32_t n) { stored = n; }, false);
        } catch (...) {
            run.failure = FailureBoxText(CurrentFailure().Message());
        }
        for (std::int32_t n = first + m; n <= stored; n += m)
            run.points.push_back({XY[n].X, XY[n].Y});
    } catch (...) {
        run.failure = FailureBoxText(CurrentFailure().Message());
    }
    return run;
}
