/*
 * Turns the argument list into a BatchOptions or throws a UsageError, and builds the help text.
 * ParseBatchOptions answers help and version first, then lets CLI11 fill local strings and copies
 * into the result only what was given, so an option left out stays distinct from one given an
 * empty text. WritesToStandardOutput and CheckDistinctOutputs work on that result afterwards;
 * parsing does not compare the outputs itself, so the caller has to ask for that check.
 */
#include "batch/batch_options.h"

#include <utility>

#include "compute/cli_arguments.h"
#include "compute/field_options.h"
#include "compute/help_text.h"
#include "platform/qt/output_file.h"
#include "platform/output_files.h"
#include "run/field_defaults.h"
#include "run/separator_rule.h"

std::string BatchUsage(const std::string& separator)
{
    // The rows for options and exit statuses are plain text, not derived from the parser: an
    // option added in ParseBatchOptions, or a changed exit code, has to be entered here by hand.
    // The field rows come in the order of the list given to FieldRows.
    return "Usage: kelvora-batch [OPTION]...\n" +
           HelpParagraph("Runs one Compute of the forced Van der Pol oscillator program without a window and "
                         "prints its listing on standard output.") +
           HelpSection("Fields, as typed into the window (one left out takes its default text):",
                       FieldRows({Field::ex0, Field::ey0, Field::eh, Field::ek, Field::ea1, Field::ea2, Field::ea3},
                                 separator)) +
           HelpSection("Options:",
                       {{"--details", "list every point and the extreme values"},
                        {"--separator C", "decimal separator of the field texts (default: the regional setting)"},
                        {"--time-plot FILE", "write the time plot as PNG"},
                        {"--phase-plot FILE", "write the phase portrait as PNG"},
                        {"--series FILE", "write the series as CSV n,T,X,Y"},
                        {"-h, --help", "show this text and exit"},
                        {"--version", "show the version and exit"}}) +
           HelpParagraph("A FILE of - is standard output, for one output at most; the listing is then left "
                         "out. A file is written beside its target and renamed over it when complete, so a "
                         "failure leaves an existing file as it was; the new file keeps the old one's owner "
                         "where the tool may give it, and a hard link to the old file keeps the old content. "
                         "A device, a pipe or the file that standard output or error already goes to is "
                         "written in place. A program that is running is not replaced, and two outputs may "
                         "not name the same file.") +
           HelpParagraph("Messages on standard error are one line each: a line feed, a tab and a backslash in "
                         "them are shown as \\n, \\t and \\\\, other control characters and bytes that "
                         "are no UTF-8 as \\xHH, the C1 controls and the line and paragraph separators as "
                         "\\uHHHH.") +
           ExitStatusSection({{"0", "success"},
                              {"1", "the Compute failed: its message is the last line of standard error"},
                              {"2", "a usage error"},
                              {"3", "an output could not be written (3 wins over 1)"}});
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments)
{
    // CLI11 reads the options; the help text stays the tool's own, so the
    // parser gets no descriptions.
    CLI::App app("", "kelvora-batch");
    // Called without a name, this removes CLI11's built-in help flag, leaving -h and --help to
    // AskedForHelpOrVersion.
    app.set_help_flag();
    // Unknown arguments are collected in remaining() instead of making the parser throw, so the
    // message for them is worded below.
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
    // CLI11 keeps a reference to each string until it parses. A std::map does not move its
    // elements when more are added, so the references stay valid while the loop fills it; a
    // growing vector would leave them dangling.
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
        // An error of the parser itself is thrown from here, before the unknown arguments are
        // looked at, so it wins when a command line has both.
        ParseArguments(app, arguments);
    } catch (const CLI::ParseError& error) {
        throw UsageError{error.what()};
    }
    // Only the first unknown argument is named.
    if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty())
        throw UsageError{"unknown argument " + unknown.front()};
    // The loop above made an entry for every field, given or not, so the count decides which texts
    // are copied. A field left out stays absent from the result.
    for (const FieldOption& option : fieldOptions)
        if (app.get_option(option.option)->count() > 0)
            options.fields[option.field] = fields[option.field];
    // Goes by the count, not the text: an option given with an empty text yields an empty string,
    // one not given yields nullopt.
    const auto given = [](const CLI::Option* option, const std::string& text) {
        return option->count() > 0 ? std::optional<std::string>(text) : std::nullopt;
    };
    options.separator = given(separatorOption, separator);
    // A separator left out passes unchecked and stays nullopt.
    if (options.separator && !IsUsableSeparator(*options.separator))
        throw UsageError{"option --separator needs " + std::string(separatorRequirement)};
    options.timePlotFile = given(timePlotOption, timePlot);
    options.phasePlotFile = given(phasePlotOption, phasePlot);
    options.seriesFile = given(seriesOption, series);
    return options;
}

bool BatchOptions::WritesToStandardOutput() const
{
    for (const std::optional<std::string>& file : {timePlotFile, phasePlotFile, seriesFile})
        if (file && NamesStandardOutput(*file))
            return true;
    return false;
}

void CheckDistinctOutputs(const BatchOptions& options)
{
    // The option names travel with the paths, and a clash comes back as the finished message text.
    if (const auto clash = SameFileTwice({{"--time-plot", options.timePlotFile},
                                          {"--phase-plot", options.phasePlotFile},
                                          {"--series", options.seriesFile}}))
        throw UsageError{*clash};
}
