#include "sweep/sweep_command.h"

#include <optional>

#include "compute/field_options.h"
#include "explore/sweep_memory.h"
#include "failure.h"
#include "numeric/checked.h"
#include "platform/memory_headroom.h"
#include "platform/output_files.h"
#include "platform/qt/output_file.h"
#include "run/field_defaults.h"
#include "run/number_text.h"
#include "sweep/sweep_outputs.h"

namespace {

// A --vary's FROM or TO: a field text, whose failure is a usage error of the option.
double ReadEnd(const std::string& text, const std::string& separator, const std::string& option)
{
    try {
        return ReadFieldValue(text, separator);
    } catch (...) {
        throw UsageError{"option " + option + ": " + FailureBoxText(CurrentFailure().Message())};
    }
}

std::int32_t ReadCount(const std::string& text, const std::string& option)
{
    std::int64_t count = 0;
    bool digits = !text.empty() && text.size() <= 10;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        count = count * 10 + (c - '0');
    }
    if (!digits || count < 1 || count > INT32_MAX)
        throw UsageError{"option " + option + ": N needs a whole number from 1 to 2147483647, not '" + text + "'"};
    return static_cast<std::int32_t>(count);
}

Variation VariationOf(const VaryOption& vary, const std::string& separator)
{
    const std::optional<Field> field = VariedField(vary.name);
    if (!field)
        throw UsageError{"option --vary: '" + vary.name + "' is not one of x0 y0 a1 a2 a3"};
    const std::string option = "--vary " + vary.name;
    return {*field, ReadEnd(vary.from, separator, option), ReadEnd(vary.to, separator, option),
            ReadCount(vary.count, option)};
}

const char* OptionOf(Field field)
{
    for (const FieldOption& option : fieldOptions)
        if (option.field == field)
            return option.option;
    return "";
}

}  // namespace

SweepInputs SweepOf(const SweepOptions& options, const std::string& separator)
{
    SweepInputs sweep;
    for (const VaryOption& vary : options.vary) {
        sweep.varied.push_back(VariationOf(vary, separator));
        if (options.fields.count(sweep.varied.back().field) > 0)
            throw UsageError{std::string("options ") + OptionOf(sweep.varied.back().field) + " and --vary " +
                             vary.name + " both give " + vary.name};
    }
    if (options.resume && !JournalPath(options))
        throw UsageError{"option --resume needs an output file (--runs, --points or --png): its journal lies "
                         "beside it"};
    sweep.base.stepsPerPeriod = options.stepsPerPeriod;
    sweep.base.transientPeriods = options.transientPeriods;
    sweep.base.periods = options.periods;
    sweep.base.lyapunov = options.lyapunov;
    const SweepCheck check = CheckSweep(sweep);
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
    if (const auto clash = SameFileTwice({{"--points", options.pointsFile},
                                          {"--runs", options.runsFile},
                                          {"--png", options.pngFile}}))
        throw UsageError{*clash};

    const auto text = [&](Field field) {
        const auto given = options.fields.find(field);
        return given != options.fields.end() ? given->second : DefaultFieldText(field, separator);
    };
    sweep.base.x0 = ReadFieldValue(text(Field::ex0), separator);
    sweep.base.y0 = ReadFieldValue(text(Field::ey0), separator);
    sweep.base.A1 = ReadFieldValue(text(Field::ea1), separator);
    sweep.base.A2 = ReadFieldValue(text(Field::ea2), separator);
    sweep.base.A3 = ReadFieldValue(text(Field::ea3), separator);
    return sweep;
}

std::optional<std::string> JournalPath(const SweepOptions& options)
{
    // A device, a pipe or standard output has no folder of its own to keep
    // a journal in.
    for (const std::optional<std::string>* output : {&options.runsFile, &options.pointsFile, &options.pngFile})
        if (*output && !IsSpecialFile(**output) && StandardDescriptorOf(**output) < 0)
            return **output + ".journal";
    return std::nullopt;
}

bool SweepFitsInMemory(const SweepOptions& options, const SweepInputs& sweep, int threads)
{
    const std::uint64_t journal = static_cast<std::uint64_t>(sweep.RunCount()) * sizeof(std::int64_t);
    return SweepMemory(sweep, threads, options.pngFile.has_value()) + journal <= MemoryHeadroom(SystemMemoryLimits);
}

SweepReport RunSweepCommand(const SweepOptions& options, const SweepInputs& sweep, int threads,
                            const std::atomic<bool>& stop)
{
    SweepReport report;
    if (!SweepFitsInMemory(options, sweep, threads))
        return report.Fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
    try {
        SweepOutputs outputs(options, sweep);
        SweepJournal* journal = outputs.Journal();
        const FinishedRuns finished{[&](std::int64_t i) { return journal->Holds(i); },
                                    [&](std::int64_t i) { return journal->Replay(i); }};
        RunSweepInOrder(
            sweep, {0, sweep.RunCount()}, threads, [&](SweepResult&& result) { outputs.Take(result); }, &stop,
            journal ? &finished : nullptr);
        if (outputs.Taken() < sweep.RunCount())
            outputs.Stopped(report);
        else
            outputs.Write(report);
    } catch (const JournalError& error) {
        return report.Fail("kelvora-sweep: " + error.message, options.resume ? exitUsageError : exitOutputFailed);
    }
    return report;
}
