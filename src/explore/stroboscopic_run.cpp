#include "explore/stroboscopic_run.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <span>
#include <utility>
#include <vector>

#include "explore/quarter_turns.h"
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
Extended ScaleBack(Displacement& d)
{
    const double largest = std::max(std::fabs(d.dx), std::fabs(d.dy));
    if (!(largest > 0))
        throw EInvalidOp();
    d = {RoundToDouble(CheckedDivide(d.dx, largest)), RoundToDouble(CheckedDivide(d.dy, largest))};
    return largest;
}

// The area the two columns span.
Extended Area(const Tangent<2>& t)
{
    using L = Extended;
    const L area = L(t[0].dx) * t[1].dy - L(t[0].dy) * t[1].dx;
    return area < 0 ? -area : area;
}

// What the tangent grew by over a period, and the matrix made orthogonal
// again: the first column scaled back (its factor), the second made
// orthogonal to it and scaled back; the factor of the area they span,
// against `area`, what they spanned at the period's start. Returns the
// area they span now.
Extended Reorthogonalise(Tangent<2>& t, Extended area, Extended& firstFactor, Extended& areaFactor)
{
    using L = Extended;
    areaFactor = CheckedDivide(Area(t), area);
    firstFactor = ScaleBack(t[0]);
    const L along = CheckedDivide(L(t[1].dx) * t[0].dx + L(t[1].dy) * t[0].dy,
                                  L(t[0].dx) * t[0].dx + L(t[0].dy) * t[0].dy);
    t[1] = {RoundToDouble(t[1].dx - along * t[0].dx), RoundToDouble(t[1].dy - along * t[0].dy)};
    ScaleBack(t[1]);
    return Area(t);
}

// A growth over many periods: Σ log f, kept as a product of the factors
// until it nears the end of the extended range.
struct Growth {
    Extended product = 1;
    Extended logarithms = 0;
    void Times(Extended factor)
    {
        // A factor lies within 2^±1100 (the columns are doubles, the area
        // their product), so the product stays far inside the range.
        const Extended far = MakeExtended(1, 1000);
        product = product * factor;
        if (product > far || product < 1 / far) {
            logarithms = logarithms + NaturalLog(product);
            product = 1;
        }
    }
    Extended Total() const { return logarithms + NaturalLog(product); }
};

// One run of a group that shares its forcing: its state, its inputs and what
// it has recorded.
struct Lane {
    const StroboscopicInputs* inputs;
    OscillatorParams params;
    StroboscopicRun* run;
    double x;
    double y;
    Tangent<2> tangent{{{1, 0}, {0, 1}}};
    Extended area = 1;  // what the tangent's columns span
    // The recorded periods' growth of the first column and of the area: the
    // product of their factors, folded into the sum of logarithms before it
    // leaves the extended range (a logarithm takes as long as a hundred
    // steps' arithmetic; a product is one operation).
    Growth first{};
    Growth spanned{};
    // The first column's log growth at the end of each recorded period, and
    // the stage points' divergences summed with the step's weights.
    std::vector<Extended> firstGrowth{};
    Extended divergence = 0;
    int quarter = 0;           // where (x, y) is, once the turns are counted
    std::int32_t quarterTurns = 0;
    // Whether a step of the transient period under way changed x, and y.
    bool xMoved = false;
    bool yMoved = false;
};

// The tangent made orthogonal again in a recorded period, its growth kept.
void Reorthogonalise(Lane& lane)
{
    Extended firstFactor = 0, areaFactor = 0;
    lane.area = Reorthogonalise(lane.tangent, lane.area, firstFactor, areaFactor);
    lane.first.Times(firstFactor);
    lane.spanned.Times(areaFactor);
}

// Whether the second column has come near the first: where one direction
// contracts far faster than the other, within a period it would lie along
// the first to the last digit, and the area they span be lost. Near 2^-20
// of the area the two could span, the area keeps ten digits.
bool NearlyAlong(const Tangent<2>& t)
{
    const Extended most = Extended(std::max(std::fabs(t[0].dx), std::fabs(t[0].dy))) *
                          std::max(std::fabs(t[1].dx), std::fabs(t[1].dy));
    return Area(t) < most * MakeExtended(1, -20);
}

// The steps every run of a group takes: the same count, period and forcing.
struct GroupSteps {
    std::int64_t steps;
    std::int64_t m;
    std::int64_t first;  // the last transient step
};

// The step of one run with the step's forcing, as the window's integration
// makes it (IntegrateSteps), the tangent with it when it is carried. A run
// whose step fails is left as it was before the step but for its tangent.
inline void Step(Lane& lane, const StepForcing& forcing, bool counted)
{
    // The second column only where the area it spans is measured: the
    // recorded periods (in the plane, the area's growth is the period map's
    // determinant, whatever the column's direction).
    const StepResult r =
        !lane.inputs->lyapunov ? RungeKuttaStep(lane.x, lane.y, lane.params, forcing)
        : counted ? StepWithTangent(lane.x, lane.y, lane.tangent, lane.params, forcing, &lane.divergence)
                  : StepWithTangent(lane.x, lane.y, std::span<Displacement, 1>(lane.tangent.data(), 1), lane.params,
                                    forcing);
    if (!counted) {
        lane.xMoved = lane.xMoved || r.xn != lane.x;
        lane.yMoved = lane.yMoved || r.yn != lane.y;
    }
    lane.x = r.xn;
    lane.y = r.yn;
    if (counted && lane.inputs->lyapunov && NearlyAlong(lane.tangent))
        Reorthogonalise(lane);
    if (counted) {
        const int quarter = QuarterOf(r.xn, r.yn);
        lane.quarterTurns += QuarterTurns(lane.quarter, quarter);
        lane.quarter = quarter;
    }
}

// A point time too large for a double fails the step as well: the next
// step's start, or the last point's time.
inline void CheckPointTime(std::int64_t n, const GroupSteps& g, double h, const StepForcing& next)
{
    RoundToDouble(n < g.steps ? Extended(next.t) : PointTime(n, h));
}

void Fail(Lane& lane)
{
    lane.run->failure = FailureBoxText(CurrentFailure().Message());
}

// The end of a transient period: where the transient ends, at its last
// period or at the first that left the state as it was.
void EndTransientPeriod(Lane& lane, std::int64_t n, const GroupSteps& g)
{
    std::optional<TransientEnd>& end = lane.run->transientEnd;
    const StrobePoint point{lane.x, lane.y};
    if (!end && LeftAsItWas(lane.xMoved, lane.yMoved, lane.params.A2, point))
        end = TransientEnd{point, lane.xMoved ? TransientEnd::Stayed::y : TransientEnd::Stayed::x};
    if (!end && n == g.first)
        end = TransientEnd{point};
    lane.xMoved = lane.yMoved = false;
}

// The end of a period: the tangent scaled back (a transient one) or made
// orthogonal again and, for a recorded period, the point, the turns so far
// and the tangent's growth. False when the run failed there (its failure
// kept).
bool Record(Lane& lane, std::int64_t n, const GroupSteps& g)
{
    try {
        if (n <= g.first)
            EndTransientPeriod(lane, n, g);
        if (n == g.first)
            lane.quarter = QuarterOf(lane.x, lane.y);
        if (n > g.first) {
            lane.run->points.push_back({lane.x, lane.y});
            lane.run->quarterTurns.push_back(lane.quarterTurns);
        }
        if (lane.inputs->lyapunov && n <= g.first) {
            // A transient period: the first column scaled back; at its end
            // the second starts, orthogonal to it.
            ScaleBack(lane.tangent[0]);
            if (n == g.first) {
                lane.tangent[1] = {-lane.tangent[0].dy, lane.tangent[0].dx};
                lane.area = Area(lane.tangent);
            }
        } else if (lane.inputs->lyapunov) {
            Reorthogonalise(lane);
            lane.firstGrowth.push_back(lane.first.Total());
        }
        return true;
    } catch (...) {
        Fail(lane);
        return false;
    }
}

// The spread of the log growth about the straight line from nothing at the
// transient's end to its total at the last period's end: the largest less
// the least departure from it.
Extended GrowthSpread(const std::vector<Extended>& growth)
{
    const Extended total = growth.back();
    const auto periods = static_cast<std::int64_t>(growth.size());
    Extended highest = 0, lowest = 0;  // the transient's end departs by nothing
    for (std::int64_t j = 1; j <= periods; ++j) {
        const Extended departure = growth[static_cast<std::size_t>(j - 1)] - total * Extended(j) / Extended(periods);
        highest = departure > highest ? departure : highest;
        lowest = departure < lowest ? departure : lowest;
    }
    return highest - lowest;
}

inline bool EndsPeriod(std::int64_t n, const GroupSteps& g)
{
    return n % g.m == 0;
}

// The stop is looked at after the last step of each period, and every 2^16
// steps within a long one.
inline void StopIfAsked(std::int64_t n, const GroupSteps& g, const StopToken& stop)
{
    if (LooksAtTheStop(n, g.m) && stop.StopRequested())
        throw RunStopped{};
}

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
        lane.quarter = QuarterOf(inputs.x0, inputs.y0);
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
        if (inputs.transientPeriods == 0)
            runs[i].transientEnd = TransientEnd{{inputs.x0, inputs.y0}};
        lanes.push_back(lane);
        if (inputs.lyapunov)
            lanes.back().firstGrowth.reserve(static_cast<std::size_t>(inputs.periods));
    }
    if (lanes.empty())
        return runs;
    const StroboscopicInputs& common = group.front();
    const std::int64_t m = common.stepsPerPeriod;
    const GroupSteps g{lanes.front().params.k - 1, m, common.transientPeriods * m};
    std::vector<Lane*> live;
    for (Lane& lane : lanes)
        live.push_back(&lane);
    // One forcing a step for every run; each run's step and recording fail
    // on their own, and a run that failed leaves the group.
    const OscillatorParams& shared = lanes.front().params;
    // Step n ends at point n: the forcing of step n − 1.
    ForcedSteps<ExtendedCos>(0, g.steps, shared, [&](std::int64_t previous, const StepForcing& forcing,
                                                    const StepForcing& next) {
        const std::int64_t n = previous + 1;
        // The point's time is every run's: when it overflows, the step fails
        // for all of them.
        try {
            CheckPointTime(n, g, shared.h, next);
        } catch (...) {
            for (Lane* lane : live)
                Fail(*lane);
            return false;
        }
        // The turns are counted from the end of the transient on.
        const bool counted = n > g.first;
        bool someFailed = false;
        for (Lane* lane : live) {
            try {
                Step(*lane, forcing, counted);
            } catch (...) {
                Fail(*lane);
                someFailed = true;
                continue;
            }
            if (EndsPeriod(n, g))
                someFailed |= !Record(*lane, n, g);
        }
        if (someFailed)
            std::erase_if(live, [](const Lane* lane) { return lane->run->failure.has_value(); });
        StopIfAsked(n, g, stop);
        return !live.empty();
    });
    for (Lane* lane : live) {
        if (!lane->inputs->lyapunov)
            continue;
        try {
            const Extended time = Extended(lane->params.h) * m * lane->inputs->periods;
            const double first = RoundToDouble(lane->first.Total() / time);
            const double second = RoundToDouble(lane->spanned.Total() / time - first);
            // Where the two are one (a focus: a complex pair of multipliers),
            // a finite run may give the second a little above the first.
            lane->run->lyapunov = std::max(first, second);
            lane->run->lyapunov2 = std::min(first, second);
            lane->run->divergence = RoundToDouble(lane->divergence / (6 * Extended(m) * lane->inputs->periods));
            lane->run->lyapunovSpread = RoundToDouble(GrowthSpread(lane->firstGrowth) / time);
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
