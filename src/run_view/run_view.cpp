/*
 * Shows one run of a sweep by computing it twice. RunOfSweep gives its step, its class and its
 * recorded points, and a ComputeSession then integrates the same inputs to get the series and the
 * pictures. The description is written before the second computation, so it stands even where
 * there is nothing to draw. For the settled part the end of both series is copied out while the
 * session still holds them, and both plots are drawn again from the copies. The marks come last,
 * on top of the curve and to the scale of the same extreme values.
 */
#include "run_view/run_view.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "compute/compute_session.h"
#include "explore/run_summary.h"
#include "model/extreme_values.h"
#include "plot/plot_renderer.h"
#include "run/number_text.h"

namespace {

// No listing; the integration ends once the stop is requested.
class NoListing : public ListingSink {
public:
    explicit NoListing(StopToken stop) : stop_(std::move(stop)) {}
    void AppendLine(const std::string&) override {}
    // Throwing is the way out of the integration: ListingStopped unwinds through session.Run, and
    // DrawRun turns it into RunStopped for its caller.
    void Computing() override
    {
        if (stop_.StopRequested())
            throw ListingStopped{};
    }

private:
    StopToken stop_;
};

// The last `count` points of a series, the time counted from the first of
// them (a time plot starts at 0).
std::vector<SamplePoint> LastPoints(const SamplePoint* series, std::int32_t k, std::int32_t count, bool time)
{
    // Needs count <= k, or the copy would begin before the series. With k = 1001 and count = 101
    // it holds the points 900 to 1000.
    std::vector<SamplePoint> last(series + (k - count), series + k);
    // The start time is read from the series, not from the copy, whose first point becomes 0 in
    // the first step of the loop.
    if (time)
        for (SamplePoint& p : last)
            p.T -= series[k - count].T;
    return last;
}

void DrawRun(const SweepInputs& sweep, std::int64_t index, RunPart part, const StopToken& stop, RunView& view)
{
    const SweepResult result = RunOfSweep(sweep, index, stop);
    const StroboscopicInputs& in = result.point.inputs;
    const RunSummary summary = SummaryOf(result);
    view.description = ValuesText(sweep, result.point);
    const std::string step = result.run.h ? ", h = " + GeneralNumber(*result.run.h, 17) : "";
    // A failure's text ends the line, since it ends in its own full stop.
    if (result.runClass.kind == RunClass::Kind::failed)
        view.description += step + ": " + ClassText(summary, result.run.failure.value_or(""));
    else
        view.description += ": " + ClassText(summary, std::nullopt) + ExponentsText(summary) + step;
    // Without a step there is nothing to integrate; the description alone is the answer.
    if (!result.run.h)
        return;

    // The window's own Compute of the run, its fields written exactly.
    const std::int64_t points = std::int64_t{in.transientPeriods + in.periods} * in.stepsPerPeriod + 1;
    // Seventeen significant digits bring a double back unchanged when read, so both computations
    // start from the same values. The start counts as a point too: 100 + 100 periods of 256 steps
    // are 51201 points.
    const std::map<Field, std::string> fields = {
        {Field::ex0, SeventeenDigits(in.x0)}, {Field::ey0, SeventeenDigits(in.y0)},
        {Field::ea1, SeventeenDigits(in.A1)}, {Field::ea2, SeventeenDigits(in.A2)},
        {Field::ea3, SeventeenDigits(in.A3)}, {Field::eh, SeventeenDigits(*result.run.h)},
        {Field::ek, std::to_string(points)}};
    ComputeSession session;
    NoListing listing(stop);
    // Stays empty unless the run gets as far as handing over its result, which is tested below
    // before anything is scaled by it.
    std::optional<ExtremeValues> extremes;
    // The settled part: the last periods' points, one more for the start.
    const std::int32_t periods =
        std::min(in.periods, std::max(periodsShown, result.runClass.kind == RunClass::Kind::periodic
                                                        ? result.runClass.period
                                                        : 0));
    // At least ten periods or one full cycle, but no more than were recorded: a run of period 16
    // with 100 recorded shows 16, which at 256 steps are 4097 points; with 4 recorded it shows 4.
    // The bound by in.periods also keeps the count within the series.
    const std::int32_t settled = periods * in.stepsPerPeriod + 1;
    std::vector<SamplePoint> XT, XY;
    try {
        // The result owns the series and releases them when it goes, so what is needed later is
        // copied inside this callback.
        session.Run(GivenFields(fields, false, "."), listing, SystemMemoryLimits, [&](const RunResult& run) {
            extremes = run.extremes;
            if (part == RunPart::settled) {
                XT = LastPoints(run.XT.get(), run.params.k, settled, true);
                XY = LastPoints(run.XY.get(), run.params.k, settled, false);
            }
        });
    } catch (const ListingStopped&) {
        throw RunStopped{};
    }
    view.timePlot = std::move(session.timePlot);
    view.phasePortrait = std::move(session.phasePortrait);
    if (session.Failure() || !extremes)
        return;
    if (part == RunPart::settled) {
        // The extremes of the end alone set the scale, since a wide transient would squeeze the
        // settled curve. The session has already drawn the whole run, so the plots are cleared
        // first.
        extremes = FindExtremes(XT.data(), XY.data(), settled);
        ClearPlots(view.timePlot, view.phasePortrait);
        DrawTimePlot(view.timePlot.Surface(), XT.data(), settled, *result.run.h, extremes->minX, extremes->maxX);
        DrawPhasePlot(view.phasePortrait.Surface(), XY.data(), settled, extremes->minX, extremes->maxX,
                      extremes->minY, extremes->maxY);
    }
    // The points of the periods drawn.
    std::vector<PhasePoint> marks;
    const std::size_t drawn = part == RunPart::settled ? static_cast<std::size_t>(periods) : result.run.points.size();
    // A run may have fewer recorded points than periods drawn, and the unsigned difference would
    // then wrap; hence the min. Of 100 points with 10 drawn the marks begin at index 90, of 6
    // points at 0.
    for (std::size_t j = result.run.points.size() - std::min(drawn, result.run.points.size()); j < result.run.points.size(); ++j)
        marks.push_back({result.run.points[j].x, result.run.points[j].y});
    MarkPhasePoints(view.phasePortrait.Surface(), marks, extremes->minX, extremes->maxX, extremes->minY,
                    extremes->maxY, colorBlack);
}

}  // namespace

RunView ShowRun(const SweepInputs& sweep, std::int64_t index, RunPart part, StopToken stop)
{
    RunView view{{}, RasterPicture(timePlotWidth, timePlotHeight), RasterPicture(phasePlotWidth, phasePlotHeight)};
    DrawRun(sweep, index, part, stop, view);
    // Called for their effect: a picture that DrawRun left untouched gets its blank surface here.
    view.timePlot.Surface();
    view.phasePortrait.Surface();
    return view;
}
