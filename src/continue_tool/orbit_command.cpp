/*
 * Turns the fields into a map and a start point, runs the map past its transient and finds the
 * periodic orbit from there. StartOfRun does this shared work: StartOfOrbit hands its orbit start
 * to the other commands, and OrbitTable also uses the run itself to place a grid of starts.
 * AlongTo and CheckRangeWidth refuse ranges that cannot be stepped through, so callers use them
 * ahead of the computation.
 */
#include "continue_tool/orbit_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "continuation/orbit.h"
#include "continuation/orbit_search.h"
#include "compute/compute_session.h"
#include "compute/field_options.h"
#include "explore/picture_frame.h"
#include "explore/run_class.h"
#include "explore/sweep_inputs.h"
#include "failure.h"
#include "run/fewest_digits.h"
#include "run/field_defaults.h"
#include "run/number_text.h"
#include "tool_options/option_kit.h"

namespace {

// These 13 names must stay in the order in which AppendRows writes its values.
constexpr const char* orbitHeader =
    "period,turns,j,x,y,mu1_re,mu1_im,mu2_re,mu2_im,type,newton,residual,converged\n";

// A field left out is read from its default text, written with the same separator, so given and
// default values take the same path through ReadOptionNumber.
double FieldValue(const ContinueOptions& options, Field field, const std::string& separator)
{
    const auto given = options.fields.find(field);
    return ReadOptionNumber(given != options.fields.end() ? given->second : DefaultFieldText(field, separator),
                            separator, OptionOf(field));
}

// Writes one row for each point: an orbit of 3 points gives j = 0, 1 and 2, with the multipliers,
// type and residual repeated in each row. An orbit without a turns count leaves that cell empty,
// which keeps the later columns in place.
void AppendRows(std::string& table, const Orbit& orbit)
{
    const Multipliers& m = orbit.multipliers;
    for (std::size_t j = 0; j < orbit.points.size(); ++j) {
        table += std::to_string(orbit.period) + ',' + (orbit.turns ? std::to_string(*orbit.turns) : "") + ',' +
                 std::to_string(j) + ',' + SeventeenDigits(orbit.points[j].x) + ',' +
                 SeventeenDigits(orbit.points[j].y) + ',' + SeventeenDigits(m.re1) + ',' + SeventeenDigits(m.im1) +
                 ',' + SeventeenDigits(m.re2) + ',' + SeventeenDigits(m.im2) + ',' + TypeName(orbit.type) + ',' +
                 std::to_string(orbit.newtonSteps) + ',' + SeventeenDigits(orbit.residual) + ',' +
                 (orbit.roundingStopped ? "rounding" : "tolerance") + '\n';
    }
}

// The run from x0, y0 (where Newton's method starts, its period unless one
// is given, and the part of the plane the starts cover), and the start on
// its orbit.
struct RunAndStart {
    StroboscopicRun run;
    OrbitStart orbit;
};

RunAndStart StartOfRun(const ContinueOptions& options, const std::string& separator)
{
    const double x0 = FieldValue(options, Field::ex0, separator);
    const double y0 = FieldValue(options, Field::ey0, separator);
    const MapInputs map{FieldValue(options, Field::ea1, separator), FieldValue(options, Field::ea2, separator),
                        FieldValue(options, Field::ea3, separator), options.stepsPerPeriod};
    StroboscopicRun run = RunStroboscopic(
        {x0, y0, map.A1, map.A2, map.A3, options.stepsPerPeriod, options.transientPeriods, classifiedPeriods, false});
    if (run.failure)
        throw CommandFailure{"the run from x0, y0 fails: " + *run.failure};
    std::int32_t period = 0;
    // A period given by the user skips the classification, so a run that has not locked can still
    // serve as a start. Without one, the run must be classified as periodic.
    if (options.period) {
        period = *options.period;
    } else {
        const RunClass runClass = Classify(run);
        if (runClass.kind != RunClass::Kind::periodic)
            throw CommandFailure{"the run from x0, y0 is not locked after " + std::to_string(options.transientPeriods) +
                                 " transient periods (no period up to 16 in " + std::to_string(classifiedPeriods) +
                                 "): give --period Q"};
        period = runClass.period;
    }
    // The orbit search starts from the end of the transient, not from x0, y0. That value is
    // dereferenced here, so the check of run.failure has to come first.
    OrbitStart orbit = StartOfRunsOrbit(map, *run.transientEnd, period);
    return {std::move(run), std::move(orbit)};
}

}  // namespace

OrbitStart StartOfOrbit(const ContinueOptions& options, const std::string& separator)
{
    return StartOfRun(options, separator).orbit;
}

void CheckRangeWidth(double from, double to, const std::string& option)
{
    // Two finite bounds can still have an infinite difference: from -1e308 to 1e308 is 2e308,
    // above the largest double of about 1.8e308.
    if (!std::isfinite(to - from))
        throw UsageError{"option " + option + ": the range from " + FewestDigits(from) + " to " + FewestDigits(to) +
                         " is wider than the largest double"};
}

double AlongTo(const ContinueOptions& options, const std::string& separator)
{
    const Field along = *VariedField(options.along);
    const double from = FieldValue(options, along, separator);
    const std::string option = "--along " + options.along;
    const double to = ReadOptionNumber(options.to, separator, option);
    CheckRangeWidth(from, to, option);
    // A range of zero width passes this check; only bounds that differ are tested for steps too
    // small to resolve.
    if (to != from && !StepsResolve(from, to))
        throw UsageError{"option " + option + ": the range from " + FewestDigits(from) + " to " + FewestDigits(to) +
                         " is narrower than a step of the branch can resolve"};
    return to;
}

std::string OrbitTable(const ContinueOptions& options, const std::string& separator)
{
    const auto [run, orbit] = StartOfRun(options, separator);
    const auto& [map, start, period] = orbit;
    std::vector<Orbit> orbits;
    // Without a grid there is a single search from the run's end, and its failure becomes the
    // command's. With N given, N = 20 makes 20 x 20 = 400 starts over a box that depends on the
    // run's length, and the command fails only if none of them yields an orbit.
    if (!options.starts) {
        try {
            orbits.push_back(FromItsLeast(FindOrbit(map, start, period)));
        } catch (const OrbitFailure& failure) {
            throw CommandFailure{failure.message};
        }
    } else {
        const std::int32_t n = *options.starts;
        const PlaneBox box =
            StartsBox(map, start, options.transientPeriods, static_cast<std::int32_t>(run.points.size()));
        orbits = OrbitsFromStarts(map, box, period, n);
        if (orbits.empty())
            throw CommandFailure{"no orbit of period " + std::to_string(period) + " from " + std::to_string(n) + " x " +
                                 std::to_string(n) + " starts"};
    }
    std::string table = orbitHeader;
    // The loop's `orbit` hides the binding of the same name above, which is the start and not a
    // found orbit.
    for (const Orbit& orbit : orbits)
        AppendRows(table, orbit);
    return table;
}
