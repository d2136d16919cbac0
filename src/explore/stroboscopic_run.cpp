#include "explore/stroboscopic_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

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

// One run of a group that shares its forcing: its state, its inputs and what
// it has recorded.
struct Lane {
    const StroboscopicInputs* inputs;
    OscillatorParams params;
    StroboscopicRun* run;
    double x;
    double y;
    Displacement d{1, 0};
    Extended growth = 0;  // the sum of the logarithms of the periods' factors
};

// The steps every run of a group takes: the same count, period and forcing.
struct GroupSteps {
    std::int64_t steps;
    std::int64_t m;
    std::int64_t first;  // the last transient step
};

// A run's state after a step.
struct LaneStep {
    double x;
    double y;
    Displacement d;
};

// The step of one run with the step's forcing, as the window's integration
// makes it (IntegrateSteps); the displacement first, when it is carried.
inline LaneStep StepOf(const Lane& lane, const StepForcing& forcing)
{
    const Displacement d =
        lane.inputs->lyapunov ? TangentStep(lane.x, lane.y, lane.d, lane.params, forcing) : lane.d;
    const StepResult r = RungeKuttaStep(lane.x, lane.y, lane.params, forcing);
    return {r.xn, r.yn, d};
}

// A point time too large for a double fails the step as well: the next
// step's start, or the last point's time.
inline void CheckPointTime(std::int64_t n, const GroupSteps& g, double h, const StepForcing& next)
{
    RoundToDouble(n < g.steps ? Extended(next.t) : PointTime(n, h));
}

inline void Keep(Lane& lane, const LaneStep& step)
{
    lane.x = step.x;
    lane.y = step.y;
    lane.d = step.d;
}

void Fail(Lane& lane)
{
    lane.run->failure = FailureBoxText(CurrentFailure().Message());
}

// The end of a period, from the last transient one on: the point (of a
// recorded period) and the displacement's growth. False when the run failed
// there (its failure kept).
bool Record(Lane& lane, std::int64_t n, const GroupSteps& g)
{
    try {
        if (n > g.first)
            lane.run->points.push_back({lane.x, lane.y});
        if (lane.inputs->lyapunov) {
            const Extended factor = Renormalise(lane.d);
            if (n > g.first)
                lane.growth = lane.growth + NaturalLog(factor);
        }
        return true;
    } catch (...) {
        Fail(lane);
        return false;
    }
}

inline bool EndsRecordedPeriod(std::int64_t n, const GroupSteps& g)
{
    return n % g.m == 0 && n >= g.first;
}

// The stop is looked at after the last step of each period, and every 2^16
// steps within a long one.
inline void StopIfAsked(std::int64_t n, const GroupSteps& g, const StopToken& stop)
{
    if ((n % g.m == 0 || (n & 0xFFFF) == 0) && stop.StopRequested())
        throw RunStopped{};
}

// Where a group's steps together stopped.
struct Stop {
    std::int64_t n;   // the step
    bool stepFailed;  // some run failed in it; nothing of it was kept
};

// Steps R runs together from step n, straight-line code over the runs so
// that their chains of dependent operations overlap, one forcing for all.
// Stops at a step in which some run failed, or after one whose recording
// failed for some run (that run's failure kept), or past the last step.
template <std::size_t... I>
Stop StepTogether(Lane* const* lanes, std::int64_t n, const GroupSteps& g, StepForcing& forcing,
                  const StopToken& stop, std::index_sequence<I...>)
{
    const OscillatorParams& shared = lanes[0]->params;
    for (; n <= g.steps; ++n) {
        const StepForcing next = n < g.steps ? ForcingOfStep<ExtendedCos>(n, shared, &forcing) : StepForcing{};
        try {
            const LaneStep steps[] = {StepOf(*lanes[I], forcing)...};
            CheckPointTime(n, g, shared.h, next);
            (Keep(*lanes[I], steps[I]), ...);
        } catch (...) {
            return {n, true};
        }
        forcing = next;
        if (EndsRecordedPeriod(n, g) && !(Record(*lanes[I], n, g) & ...))
            return {n, false};
        StopIfAsked(n, g, stop);
    }
    return {n, false};
}

template <std::size_t R>
Stop StepTogether(Lane* const* lanes, std::int64_t n, const GroupSteps& g, StepForcing& forcing,
                  const StopToken& stop)
{
    return StepTogether(lanes, n, g, forcing, stop, std::make_index_sequence<R>{});
}

// StepTogether for 1 … largestGroup runs, by the number of runs less one.
template <std::size_t... R>
constexpr auto Steppers(std::index_sequence<R...>)
{
    using Stepper = Stop (*)(Lane* const*, std::int64_t, const GroupSteps&, StepForcing&, const StopToken&);
    return std::array<Stepper, sizeof...(R)>{&StepTogether<R + 1>...};
}
constexpr auto steppers = Steppers(std::make_index_sequence<largestGroup>{});

}  // namespace

bool SharesForcing(const StroboscopicInputs& a, const StroboscopicInputs& b)
{
    return a.A3 == b.A3 && a.stepsPerPeriod == b.stepsPerPeriod && a.transientPeriods == b.transientPeriods &&
           a.periods == b.periods;
}

std::vector<StroboscopicRun> RunStroboscopicGroup(const std::vector<StroboscopicInputs>& group,
                                                  StopToken stop)
{
    if (group.empty() || group.size() > largestGroup)
        throw std::invalid_argument("RunStroboscopicGroup: too many runs or none");
    std::vector<StroboscopicRun> runs(group.size());
    std::vector<Lane> lanes;
    lanes.reserve(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        const StroboscopicInputs& inputs = group[i];
        Lane lane{&inputs, {}, &runs[i], inputs.x0, inputs.y0};
        try {
            runs[i].h = StroboscopicStep(inputs.A3, inputs.stepsPerPeriod);
        } catch (...) {
            Fail(lane);
            continue;
        }
        lane.params.h = *runs[i].h;
        lane.params.k = *StroboscopicPointCount(inputs);
        lane.params.A1 = inputs.A1;
        lane.params.A2 = inputs.A2;
        lane.params.A3 = inputs.A3;
        lane.params.x0 = inputs.x0;
        lane.params.y0 = inputs.y0;
        lanes.push_back(lane);
    }
    if (lanes.empty())
        return runs;
    const StroboscopicInputs& common = group.front();
    const std::int64_t m = common.stepsPerPeriod;
    const GroupSteps g{lanes.front().params.k - 1, m, common.transientPeriods * m};
    std::vector<Lane*> live;
    for (Lane& lane : lanes)
        live.push_back(&lane);
    StepForcing forcing = ForcingOfStep<ExtendedCos>(0, lanes.front().params, nullptr);
    const auto failed = [](const Lane* lane) { return lane->run->failure.has_value(); };
    std::int64_t n = 1;
    while (!live.empty() && n <= g.steps) {
        const Stop at = steppers[live.size() - 1](live.data(), n, g, forcing, stop);
        n = at.n;
        if (n > g.steps)
            break;
        if (at.stepFailed) {
            // The step is taken again run by run; the runs that fail in it
            // leave the group, the others go on together.
            const StepForcing next = n < g.steps ? ForcingOfStep<ExtendedCos>(n, lanes.front().params, &forcing)
                                                 : StepForcing{};
            for (Lane* lane : live) {
                try {
                    const LaneStep step = StepOf(*lane, forcing);
                    CheckPointTime(n, g, lane->params.h, next);
                    Keep(*lane, step);
                } catch (...) {
                    Fail(*lane);
                    continue;
                }
                if (EndsRecordedPeriod(n, g))
                    Record(*lane, n, g);
            }
            forcing = next;
        }
        std::erase_if(live, failed);
        StopIfAsked(n, g, stop);
        ++n;
    }
    for (Lane* lane : live) {
        if (!lane->inputs->lyapunov)
            continue;
        try {
            lane->run->lyapunov =
                RoundToDouble(lane->growth / (Extended(lane->params.h) * m * lane->inputs->periods));
        } catch (...) {
            Fail(*lane);
        }
    }
    return runs;
}

StroboscopicRun RunStroboscopic(const StroboscopicInputs& inputs)
{
    return std::move(RunStroboscopicGroup({inputs}).front());
}
