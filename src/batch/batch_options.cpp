#include "batch/batch_options.h"

#include <utility>

#include "compute/cli_arguments.h"
#include "compute/field_options.h"
#include "platform/qt/output_file.h"
#include "platform/output_files.h"
#include "run/field_defaults.h"
#include "run/separator_rule.h"

std::string BatchUsage()
{
    std::string usage =
        "Usage: kelvora-batch [options]\n"
        "Runs one Compute of the Van der Pol oscillator program without a window and\n"
        "prints its listing on standard output.\n"
        "\n"
        "Field texts, as typed into the window (a field left out takes the window's\n"
        "default text, written with the active decimal separator):\n";
    for (const FieldOption& option : fieldOptions) {
        std::string line = std::string("  ") + option.option + " TEXT";
        line.resize(21, ' ');
        line += option.role;
        line.resize(44, ' ');
        usage += line + "(default " + DefaultFieldText(option.field) + ")\n";
    }
    usage +=
        "Other options:\n"
        "  --details          list every point and the extreme values\n"
        "  --separator C      decimal separator (default: the regional setting)\n"
        "  --time-plot FILE   write the time plot as PNG\n"
        "  --phase-plot FILE  write the phase portrait as PNG\n"
        "  --series FILE      write the series as CSV n,T,X,Y\n"
        "  -h, --help         show this text\n"
        "  --version          show the version\n"
        "\n"
        "Exit codes: 0 success, 1 the Compute failed (its message is the last line of\n"
        "standard error), 2 a usage error, 3 an output could not be written (3 wins\n"
        "over 1). A file is written beside its target and renamed over it when\n"
        "complete, so a failure leaves an existing file as it was; the new file keeps\n"
        "the old one's owner where the tool may give it, and a hard link to the old\n"
        "file keeps the old content. A device, a pipe or the file that standard output\n"
        "or error already goes to is written in place. A program that is running is\n"
        "not replaced, and two outputs may not name the same file.\n"
        "\n"
        "Messages on standard error are one line each: a line feed, a tab and a\n"
        "backslash in them are shown as \\n, \\t and \\\\, other control characters and\n"
        "bytes that are no UTF-8 as \\xHH, the C1 controls and the line and paragraph\n"
        "separators as \\uHHHH.\n";
    return usage;
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments)
{
    // CLI11 reads the options; the help text stays the tool's own, so the
    // parser gets no descriptions.
    CLI::App app("", "kelvora-batch");
    app.set_help_flag();
    app.allow_extras();
    BatchOptions options;
    // Answered whatever else is wrong or missing.
    if (const Asked asked = AskedForHelpOrVersion(arguments); asked != Asked::nothing) {
        options.help = asked == Asked::help;
        options.version = asked == Asked::version;
        return options;
    }
    // An option given twice: the last holds.
    const auto value = [&](const char* name, std::string& text) {
        return app.add_option(name, text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    std::map<Field, std::string> fields;
    for (const FieldOption& option : fieldOptions)
        value(option.option, fields[option.field]);
    std::string separator, timePlot, phasePlot, series;
    CLI::Option* const separatorOption = value("--separator", separator);
    CLI::Option* const timePlotOption = value("--time-plot", timePlot);
    CLI::Option* const phasePlotOption = value("--phase-plot", phasePlot);
    CLI::Option* const seriesOption = value("--series", series);
    app.add_flag("--details", options.details);
    try {
        ParseArguments(app, arguments);
    } catch (const CLI::ParseError& error) {
        throw UsageError{error.what()};
    }
    if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty())
        throw UsageError{"unknown argument " + unknown.front()};
    for (const FieldOption& option : fieldOptions)
        if (app.get_option(option.option)->count() > 0)
            options.fields[option.field] = fields[option.field];
    const auto given = [](const CLI::Option* option, const std::string& text) {
        return option->count() > 0 ? std::optional<std::string>(text) : std::nullopt;
    };
    options.separator = given(separatorOption, separator);
    if (options.separator && !IsUsableSeparator(*options.separator))
        throw UsageError{"option --separator needs " + std::string(separatorRequirement)};
    options.timePlotFile = given(timePlotOption, timePlot);
    options.phasePlotFile = given(phasePlotOption, phasePlot);
    options.seriesFile = given(seriesOption, series);
    return options;
}

void CheckDistinctOutputs(const BatchOptions& options)
{
    if (const auto clash = SameFileTwice({{"--time-plot", options.timePlotFile},
                                          {"--phase-plot", options.phasePlotFile},
                                          {"--series", options.seriesFile}}))
        throw UsageError{*clash};
}
