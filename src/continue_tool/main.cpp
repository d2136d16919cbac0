// kelvora-continue: the periodic orbits of the stroboscopic map, from the
// command line.

#include <cstdio>
#include <string>
#include <vector>

#include "compute/compute_session.h"
#include "compute/help_text.h"
#include "continue_tool/branch_command.h"
#include "continue_tool/curve_command.h"
#include "continue_tool/orbit_command.h"
#include "failure.h"
#include "numeric/utf8_text.h"
#include "platform/output_files.h"
#include "platform/qt/regional_separator.h"
#include "platform/start_memory.h"
#include "tool_options/tool_output.h"
#include "version_text.h"

namespace {

constexpr char tool[] = "kelvora-continue";

KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{8} << 20, exitComputeFailed);

// Messages can repeat text typed on the command line, such as a file name, so control characters
// are escaped before they reach the terminal.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "kelvora-continue: %s\n", EscapeControlCharacters(message).c_str());
    return exitComputeFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    FailWritesPastTheSizeLimit();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    ContinueOptions options;
    try {
        options = ParseContinueOptions(arguments);
    } catch (const UsageError& error) {
        return SayUsageError(tool, error);
    }
    // Reading ends at --help, so the options may lack a separator given after it; the raw
    // arguments are passed on instead.
    if (options.help)
        return PrintToStandardOutput(tool, ContinueUsage(HelpSeparator(arguments, RegionalDecimalSeparator())));
    if (options.version)
        return PrintToStandardOutput(tool, VersionText("kelvora-continue", MpiLine::none));
    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    try {
        // branch and curve write their own files and hand back lines for stderr, while the orbit
        // table goes to standard output, which thus stays free of messages.
        if (options.command == "branch" || options.command == "curve") {
            const BranchReport report =
                options.command == "branch" ? WriteBranch(options, separator) : WriteCurve(options, separator);
            for (const std::string& line : report.lines)
                std::fprintf(stderr, "kelvora-continue: %s\n", EscapeControlCharacters(line).c_str());
            return report.exitCode;
        }
        return PrintToStandardOutput(tool, OrbitTable(options, separator));
    } catch (const UsageError& error) {
        // A usage error can still arise after parsing: the ranges are kept as typed and turned
        // into numbers only inside the commands, once the separator is known.
        return SayUsageError(tool, error);
    } catch (const CommandFailure& failure) {
        return Fail(failure.message);
    } catch (...) {
        // CurrentFailure takes no argument and reads the exception being handled, so it has to be
        // called inside this handler.
        return Fail(FailureBoxText(CurrentFailure().Message()));
    }
}
