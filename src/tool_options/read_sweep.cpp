/*
 * Builds the SweepInputs a sweep runs from out of the texts and counts in SweepOptions. ReadSweep
 * first turns each --vary into a Variation, then copies the counts and switches, has CheckSweep
 * judge them, and reads the five fields last. Failures of a number or of the check go through the
 * function pointers of a SweepWording, which are expected to throw; the command line's own wording
 * is defined here as well.
 */
#include "tool_options/read_sweep.h"

#include <optional>

#include "compute/field_options.h"
#include "failure.h"
#include "run/field_defaults.h"
#include "run/number_text.h"

namespace {

std::int32_t ReadCount(const std::string& text, const std::string& option)
{
    if (const std::optional<std::int32_t> count = ReadCountText(text, 1))
        return *count;
    throw UsageError{"option " + option + ": N needs a whole number from 1 to 2147483647, not '" +
                     ClippedInput(text) + "'"};
}

// A field's text, or FROM or TO, as `say` says its failure.
template <typename Say>
double ReadValue(const std::string& text, const std::string& separator, Say&& say)
{
    // The failure is handed to `say`, which normally throws in its own words. Should it return,
    // the first exception goes on, so a caller never gets a number that was not read.
    try {
        return ReadFieldValue(text, separator);
    } catch (...) {
        say(CurrentFailure().Message());
        throw;
    }
}

Variation VariationOf(const SweepOptions& options, std::size_t i, const std::string& separator,
                      const SweepWording& wording)
{
    const VaryOption& vary = options.vary[i];
    const std::optional<Field> field = VariedField(vary.name);
    if (!field)
        throw UsageError{"option --vary: '" + ClippedInput(vary.name) + "' is not one of x0 y0 a1 a2 a3"};
    const auto bound = [&](bool from) {
        return ReadValue(from ? vary.from : vary.to, separator,
                         [&](const std::string& failure) { wording.bound(options, i, from, failure); });
    };
    // FROM is read before TO, and both before the count, so when several are wrong the first in
    // the order typed is the one reported.
    const double from = bound(true);
    const double to = bound(false);
    return {*field, from, to, ReadCount(vary.count, "--vary " + vary.name)};
}

}  // namespace

namespace {

void FieldByItsOption(Field field, const std::string& failure)
{
    throw OptionFailure(OptionOf(field), failure);
}

void BoundAsUsageError(const SweepOptions& options, std::size_t variation, bool, const std::string& failure)
{
    throw UsageError{"option --vary " + options.vary[variation].name + ": " + FailureBoxText(failure)};
}

void RefuseAsUsageError(const SweepCheck& check, const SweepOptions& options)
{
    // The check may name no variation, with an index past the list; the name then stays empty
    // instead of reading beyond the end.
    const std::string vary = check.variation < options.vary.size() ? "--vary " + options.vary[check.variation].name : "";
    switch (check.problem) {
    case SweepProblem::variedTwice:
        throw UsageError{"option " + vary + " is given twice"};
    case SweepProblem::tooManySteps:
    case SweepProblem::noPeriods:
        throw TooManySteps("--transient-periods, --periods and --steps-per-period", "periods");
    case SweepProblem::followsStart:
        throw UsageError{"option --follow: the first --vary cannot vary x0 or y0, since its runs start where the "
                         "one before ended"};
    case SweepProblem::none:
        break;
    }
}

}  // namespace

// The header's extern declaration gives this constant external linkage; a const defined without it
// would be private to this file.
const SweepWording commandLineWording = {FieldByItsOption, BoundAsUsageError, RefuseAsUsageError};

SweepInputs ReadSweep(const SweepOptions& options, const std::string& separator, const SweepWording& wording)
{
    SweepInputs sweep;
    for (std::size_t i = 0; i < options.vary.size(); ++i) {
        sweep.varied.push_back(VariationOf(options, i, separator, wording));
        // An input has one source: with --a1 and --vary a1 both given, neither could be preferred
        // silently. This relies on options.fields holding only the fields that were really given.
        if (options.fields.count(sweep.varied.back().field) > 0)
            throw UsageError{std::string("options ") + OptionOf(sweep.varied.back().field) + " and --vary " +
                             options.vary[i].name + " both give " + options.vary[i].name};
    }
    sweep.base.stepsPerPeriod = options.stepsPerPeriod;
    sweep.base.transientPeriods = options.transientPeriods;
    sweep.base.periods = options.periods;
    sweep.base.lyapunov = options.lyapunov;
    sweep.follow = options.follow;
    sweep.colouring = options.colouring;
    sweep.picture = options.picture;
    sweep.plotted = options.plotted;
    // The check runs before any field is read, so a wrong count or variation is reported ahead of
    // an unreadable field, and the base's x0 to A3 are not yet filled in when CheckSweep sees
    // them.
    if (const SweepCheck check = CheckSweep(sweep); check.problem != SweepProblem::none)
        wording.refuse(check, options);
    // A field left out is read from its default text, written with the same separator, so both go
    // through one reader. A varied input is never among the given fields, so its base value is the
    // default.
    const auto read = [&](Field field) {
        const auto given = options.fields.find(field);
        const std::string text = given != options.fields.end() ? given->second : DefaultFieldText(field, separator);
        return ReadValue(text, separator, [&](const std::string& failure) { wording.field(field, failure); });
    };
    sweep.base.x0 = read(Field::ex0);
    sweep.base.y0 = read(Field::ey0);
    sweep.base.A1 = read(Field::ea1);
    sweep.base.A2 = read(Field::ea2);
    sweep.base.A3 = read(Field::ea3);
    return sweep;
}
