#include "run_view/run_view.h"

#include <map>
#include <optional>
#include <vector>

#include "compute/compute_session.h"
#include "plot/plot_renderer.h"
#include "run/number_text.h"

namespace {

class NoListing : public ListingSink {
public:
    void AppendLine(const std::string&) override {}
};

std::string Kind(const SweepResult& result)
{
    switch (result.runClass.kind) {
    case RunClass::Kind::periodic:
        // With the ratio it is locked to, reduced: "период 3, захват 1:3".
        if (const std::optional<Ratio> ratio = result.rotation.ratio)
            return "период " + std::to_string(result.runClass.period) + ", захват " + std::to_string(ratio->p) +
                   ":" + std::to_string(ratio->q);
        return "период " + std::to_string(result.runClass.period);
    case RunClass::Kind::notPeriodic:
        return "не периодичен" +
               (result.rotation.number ? ", вращение " + GeneralNumber(*result.rotation.number, 6) : std::string());
    case RunClass::Kind::failed:
        break;
    }
    return "сбой: " + result.run.failure.value_or("");
}

void DrawRun(const SweepInputs& sweep, std::int64_t index, RunView& view)
{
    const SweepResult result = RunOfSweep(sweep, index);
    const StroboscopicInputs& in = result.point.inputs;
    view.description = std::string(VariedName(sweep.varied[0].field)) + " = " + GeneralNumber(result.point.v1, 17);
    if (result.point.v2)
        view.description += ", " + std::string(VariedName(sweep.varied[1].field)) + " = " +
                            GeneralNumber(*result.point.v2, 17);
    const std::string step = result.run.h ? ", h = " + GeneralNumber(*result.run.h, 17) : "";
    // A failure's text ends the line, since it ends in its own full stop.
    if (result.runClass.kind == RunClass::Kind::failed)
        view.description += step + ": " + Kind(result);
    else
        view.description += ": " + Kind(result) +
                            (result.run.lyapunov ? ", λ1 = " + GeneralNumber(*result.run.lyapunov, 6) + ", λ2 = " +
                                                       GeneralNumber(*result.run.lyapunov2, 6)
                                                 : "") +
                            step;
    if (!result.run.h)
        return;

    // The window's own Compute of the run, its fields written exactly.
    const std::int64_t points = std::int64_t{in.transientPeriods + in.periods} * in.stepsPerPeriod + 1;
    const std::map<Field, std::string> fields = {
        {Field::ex0, SeventeenDigits(in.x0)}, {Field::ey0, SeventeenDigits(in.y0)},
        {Field::ea1, SeventeenDigits(in.A1)}, {Field::ea2, SeventeenDigits(in.A2)},
        {Field::ea3, SeventeenDigits(in.A3)}, {Field::eh, SeventeenDigits(*result.run.h)},
        {Field::ek, std::to_string(points)}};
    ComputeSession session;
    NoListing listing;
    std::optional<ExtremeValues> extremes;
    session.Run(GivenFields(fields, false, "."), listing, SystemMemoryLimits,
                [&](const RunResult& run) { extremes = run.extremes; });
    view.timePlot = std::move(session.timePlot);
    view.phasePortrait = std::move(session.phasePortrait);
    if (session.Failure() || !extremes)
        return;
    std::vector<PhasePoint> marks;
    for (const StrobePoint& p : result.run.points)
        marks.push_back({p.x, p.y});
    MarkPhasePoints(view.phasePortrait.Surface(), marks, extremes->minX, extremes->maxX, extremes->minY,
                    extremes->maxY, colorBlack);
}

}  // namespace

RunView ShowRun(const SweepInputs& sweep, std::int64_t index)
{
    RunView view{{}, RasterPicture(timePlotWidth, timePlotHeight), RasterPicture(phasePlotWidth, phasePlotHeight)};
    DrawRun(sweep, index, view);
    view.timePlot.Surface();
    view.phasePortrait.Surface();
    return view;
}
