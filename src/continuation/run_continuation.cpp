/*
 * Starts from a sweep's locked run and follows its orbit through the first varied input. The orbit
 * is rebuilt from the run's stored transient end and period, and two branches leave that one
 * start, to the input's lowest value and then to its highest. They are returned as they are, or
 * each is ended at a fold and the fold followed as a curve over the second varied input's range.
 */
#include "continuation/run_continuation.h"

#include <algorithm>

#include "continuation/orbit.h"
#include "explore/sweep_inputs.h"

bool FollowableSweep(const SweepInputs& sweep)
{
    return std::all_of(sweep.varied.begin(), sweep.varied.end(), [](const Variation& v) { return IsParameter(v.field); }) &&
           PictureOf(sweep.picture, sweep.varied.size()) != PictureKind::staircase;
}

OrbitStart OrbitOfRun(const SweepInputs& sweep, std::int64_t index, const LockedRun& run, StopToken stop)
{
    return StartOfRunsOrbit(MapInputsOf(PointOfSweep(sweep, index).inputs, std::move(stop)), run.transientEnd,
                            run.period);
}

std::vector<Branch> FollowRunsOrbit(const SweepInputs& sweep, std::int64_t index, const LockedRun& run,
                                    StopToken stop)
{
    const OrbitStart orbit = OrbitOfRun(sweep, index, run, std::move(stop));
    std::vector<Branch> branches;
    for (const double to : {sweep.varied[0].Lowest(), sweep.varied[0].Highest()})
        branches.push_back(FollowBranch(BranchFrom(orbit, sweep.varied[0].field, to)));
    return branches;
}

TongueBoundaries TraceRunsTongue(const SweepInputs& sweep, std::int64_t index, const LockedRun& run,
                                 StopToken stop)
{
    const OrbitStart orbit = OrbitOfRun(sweep, index, run, std::move(stop));
    TongueBoundaries tongue;
    tongue.period = orbit.period;
    for (const double to : {sweep.varied[0].Lowest(), sweep.varied[0].Highest()}) {
        BranchInputs inputs = BranchFrom(orbit, sweep.varied[0].field, to);
        inputs.until = BifurcationKind::fold;
        const Branch branch = FollowBranch(inputs);
        const auto fold = std::find_if(branch.bifurcations.begin(), branch.bifurcations.end(),
                                       [](const Bifurcation& b) { return b.kind == BifurcationKind::fold; });
        if (fold == branch.bifurcations.end()) {
            // A side without a fold adds its last value here and no curve, so curves and openSides
            // together have two entries.
            tongue.openSides.push_back(branch.points.back().value);
            continue;
        }
        CurveInputs curve;
        curve.map = orbit.map;
        // The curve starts at the fold, so its copy of the map takes the fold's value of the first
        // input; orbit.map keeps the run's own value for the other side.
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
