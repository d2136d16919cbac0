/*
 * Turns option texts into the numbers of a sweep. The varied inputs are read first, then the
 * counts are set and the sweep as a whole is checked, and last the fixed fields are read. The
 * order decides which of several mistakes is reported. Mistakes in a --vary become a UsageError
 * that names the option, while a fixed field that cannot be read lets its own failure through.
 */
#include "sweep_options/read_sweep.h"

#include <optional>

#include "compute/field_options.h"
#include "failure.h"
#include "run/field_defaults.h"
#include "run/number_text.h"

namespace {

// A --vary's FROM or TO: a field text, whose failure is a usage error of the option.
double ReadEnd(const std::string& text, const std::string& separator, const std::string& option)
{
    try {
        return ReadFieldValue(text, separator);
    } catch (...) {
        // CurrentFailure takes no argument and works on the exception being handled, so it has to
        // be called inside this handler.
        throw UsageError{"option " + option + ": " + FailureBoxText(CurrentFailure().Message())};
    }
}

std::int32_t ReadCount(const std::string& text, const std::string& option)
{
    // From 1 up and digits only: '1' is taken, while '0', '-3', '1e3' and '2147483648' are
    // refused.
    if (const std::optional<std::int32_t> count = ReadCountText(text, 1))
        return *count;
    throw UsageError{"option " + option + ": N needs a whole number from 1 to 2147483647, not '" +
                     ClippedInput(text) + "'"};
}

Variation VariationOf(const VaryOption& vary, const std::string& separator)
{
    // The name is settled first, because the messages for FROM, TO and N quote it.
    const std::optional<Field> field = VariedField(vary.name);
    if (!field)
        throw UsageError{"option --vary: '" + ClippedInput(vary.name) + "' is not one of x0 y0 a1 a2 a3"};
    const std::string option = "--vary " + vary.name;
    // A braced list is evaluated from left to right, so of several bad values the first as typed
    // is reported.
    return {*field, ReadEnd(vary.from, separator, option), ReadEnd(vary.to, separator, option),
            ReadCount(vary.count, option)};
}

// The option that sets a field, for messages; a field without an entry in the table gives an empty
// text.
const char* OptionOf(Field field)
{
    for (const FieldOption& option : fieldOptions)
        if (option.field == field)
            return option.option;
    return "";
}

}  // namespace

void RefuseAsUsageError(const SweepCheck& check, const SweepOptions& options)
{
    // The index is tested before use, since a problem such as too many steps need not belong to
    // one --vary.
    const std::string vary = check.variation < options.vary.size() ? "--vary " + options.vary[check.variation].name : "";
    switch (check.problem) {
    case SweepProblem::fromAfterTo:
        throw UsageError{"option " + vary + ": FROM is greater than TO"};
    case SweepProblem::variedTwice:
        throw UsageError{"option " + vary + " is given twice"};
    case SweepProblem::tooManySteps:
    case SweepProblem::noPeriods:
        throw UsageError{"options --transient-periods, --periods and --steps-per-period: a run of "
                         "(transient + periods) * M steps needs at most 2147483646"};
    case SweepProblem::none:
        break;
    }
}

SweepInputs ReadSweep(const SweepOptions& options, const std::string& separator, RefuseSweep refuse)
{
    SweepInputs sweep;
    for (const VaryOption& vary : options.vary) {
        sweep.varied.push_back(VariationOf(vary, separator));
        // A field cannot be both fixed and varied. The test is made for each --vary as it is read,
        // so it comes before the check of the whole sweep.
        if (options.fields.count(sweep.varied.back().field) > 0)
            throw UsageError{std::string("options ") + OptionOf(sweep.varied.back().field) + " and --vary " +
                             vary.name + " both give " + vary.name};
    }
    sweep.base.stepsPerPeriod = options.stepsPerPeriod;
    sweep.base.transientPeriods = options.transientPeriods;
    sweep.base.periods = options.periods;
    sweep.base.lyapunov = options.lyapunov;
    // `refuse` has to throw: if it returned, the reading would simply go on with a sweep that
    // cannot run.
    if (const SweepCheck check = CheckSweep(sweep); check.problem != SweepProblem::none)
        refuse(check, options);
    // A default is written with the same separator as the typed fields, so both can be read in the
    // same way.
    const auto text = [&](Field field) {
        const auto given = options.fields.find(field);
        return given != options.fields.end() ? given->second : DefaultFieldText(field, separator);
    };
    // A varied field is read here too, from its default text, since giving it as an option was
    // refused above.
    sweep.base.x0 = ReadFieldValue(text(Field::ex0), separator);
    sweep.base.y0 = ReadFieldValue(text(Field::ey0), separator);
    sweep.base.A1 = ReadFieldValue(text(Field::ea1), separator);
    sweep.base.A2 = ReadFieldValue(text(Field::ea2), separator);
    sweep.base.A3 = ReadFieldValue(text(Field::ea3), separator);
    return sweep;
}
