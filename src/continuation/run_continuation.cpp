#include "continuation/run_continuation.h"

#include <algorithm>

#include "continuation/orbit.h"
#include "explore/sweep_runner.h"

namespace {

BranchInputs BranchFrom(const SweepInputs& sweep, const RunsOrbit& orbit, double to)
{
    return BranchOf(orbit.map, sweep.varied[0].field, to, orbit.period, orbit.start);
}

}  // namespace

bool FollowableSweep(const SweepInputs& sweep)
{
    return std::all_of(sweep.varied.begin(), sweep.varied.end(), [](const Variation& v) { return IsParameter(v.field); }) &&
           PictureOf(sweep.picture, sweep.varied.size()) != PictureKind::staircase;
}

RunsOrbit OrbitOfRun(const SweepInputs& sweep, std::int64_t index, StopToken stop)
{
    const SweepResult result = RunOfSweep(sweep, index, stop);
    if (result.runClass.kind != RunClass::Kind::periodic)
        throw OrbitFailure{"the run is not locked"};
    const StroboscopicInputs& in = result.point.inputs;
    const MapInputs map{in.A1, in.A2, in.A3, in.stepsPerPeriod, std::move(stop)};
    const StrobePoint from{in.x0, in.y0};
    // The run's own state after the transient: the same steps.
    return {map, from, ApplyPeriods(map, from, in.transientPeriods).point, result.runClass.period};
}

std::vector<Branch> FollowRunsOrbit(const SweepInputs& sweep, std::int64_t index, StopToken stop)
{
    const RunsOrbit orbit = OrbitOfRun(sweep, index, std::move(stop));
    std::vector<Branch> branches;
    for (const double to : {sweep.varied[0].Lowest(), sweep.varied[0].Highest()})
        branches.push_back(FollowBranch(BranchFrom(sweep, orbit, to)));
    return branches;
}

TongueBoundaries TraceRunsTongue(const SweepInputs& sweep, std::int64_t index, StopToken stop)
{
    const RunsOrbit orbit = OrbitOfRun(sweep, index, std::move(stop));
    TongueBoundaries tongue;
    tongue.period = orbit.period;
    for (const double to : {sweep.varied[0].Lowest(), sweep.varied[0].Highest()}) {
        BranchInputs inputs = BranchFrom(sweep, orbit, to);
        inputs.until = BifurcationKind::fold;
        const Branch branch = FollowBranch(inputs);
        const auto fold = std::find_if(branch.bifurcations.begin(), branch.bifurcations.end(),
                                       [](const Bifurcation& b) { return b.kind == BifurcationKind::fold; });
        if (fold == branch.bifurcations.end()) {
            tongue.openSides.push_back(branch.points.back().value);
            continue;
        }
        CurveInputs curve;
        curve.map = orbit.map;
        InputOf(curve.map, inputs.along) = fold->at.value;
        curve.first = inputs.along;
        curve.second = sweep.varied[1].field;
        curve.kind = BifurcationKind::fold;
        curve.period = fold->period;
        curve.point = fold->at.point;
        curve.from2 = sweep.varied[1].Lowest();
        curve.to2 = sweep.varied[1].Highest();
        tongue.curves.push_back(FollowCurve(curve));
    }
    return tongue;
}
