#include "batch/batch_options.h"

#include <iterator>
#include <utility>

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
        "  --help             show this text\n"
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
    BatchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto takeValue = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw UsageError{"option " + name + " needs a value"};
            return arguments[++i];
        };
        auto noValue = [&] {
            if (inlineValue)
                throw UsageError{"option " + name + " takes no value"};
        };

        bool known = false;
        for (const FieldOption& option : fieldOptions) {
            if (name == option.option) {
                options.fields[option.field] = takeValue();
                known = true;
            }
        }
        if (known)
            continue;
        if (name == "--details") {
            noValue();
            options.details = true;
        } else if (name == "--separator") {
            const std::string separator = takeValue();
            if (!IsUsableSeparator(separator))
                throw UsageError{"option --separator needs " + std::string(separatorRequirement)};
            options.separator = separator;
        } else if (name == "--time-plot") {
            options.timePlotFile = takeValue();
        } else if (name == "--phase-plot") {
            options.phasePlotFile = takeValue();
        } else if (name == "--series") {
            options.seriesFile = takeValue();
        } else if (name == "--help") {
            noValue();
            options.help = true;
        } else if (name == "--version") {
            noValue();
            options.version = true;
        } else {
            throw UsageError{"unknown argument " + arguments[i]};
        }
    }
    return options;
}

void CheckDistinctOutputs(const BatchOptions& options)
{
    if (const auto clash = SameFileTwice({{"--time-plot", options.timePlotFile},
                                          {"--phase-plot", options.phasePlotFile},
                                          {"--series", options.seriesFile}}))
        throw UsageError{*clash};
}
