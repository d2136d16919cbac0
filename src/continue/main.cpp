// kelvora-continue: the periodic orbits of the stroboscopic map, from the
// command line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compute/compute_session.h"
#include "compute/help_text.h"
#include "continue/branch_command.h"
#include "continue/curve_command.h"
#include "continue/orbit_command.h"
#include "failure.h"
#include "numeric/utf8_text.h"
#include "platform/output_files.h"
#include "platform/qt/regional_separator.h"
#include "platform/start_memory.h"
#include "version_text.h"

namespace {

KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{8} << 20, exitComputeFailed);

int Print(const std::string& text)
{
    // fputs may only fill the buffer, so the flush is what brings out a failed write, such as one
    // to a full disk.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kelvora-continue: cannot write to standard output: %s\n", std::strerror(errno));
        return exitOutputFailed;
    }
    return exitSuccess;
}

int Fail(const std::string& message)
{
    // The message may quote what the user typed, so its control characters are escaped before they
    // reach the terminal.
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
        std::fprintf(stderr, "kelvora-continue: %s\nTry 'kelvora-continue --help'.\n",
                     EscapeControlCharacters(error.message).c_str());
        return exitUsageError;
    }
    // Help and version come before the command is looked at, because the parser returns for them
    // without having set one.
    if (options.help)
        return Print(ContinueUsage(HelpSeparator(arguments, RegionalDecimalSeparator())));
    if (options.version)
        return Print(VersionText("kelvora-continue", MpiLine::none));
    // A separator given as an option wins over the regional one.
    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    try {
        if (options.command == "branch" || options.command == "curve") {
            const BranchReport report =
                options.command == "branch" ? WriteBranch(options, separator) : WriteCurve(options, separator);
            // The lines go to standard error, which leaves standard output to a file given as "-".
            for (const std::string& line : report.lines)
                std::fprintf(stderr, "kelvora-continue: %s\n", EscapeControlCharacters(line).c_str());
            return report.exitCode;
        }
        // The parser lets only three commands through, so this is orbit, whose table goes to
        // standard output.
        return Print(OrbitTable(options, separator));
    } catch (const UsageError& error) {
        // Usage errors can still come up while a command runs, as when two file options name the
        // same file; they end like those of the parser.
        std::fprintf(stderr, "kelvora-continue: %s\nTry 'kelvora-continue --help'.\n",
                     EscapeControlCharacters(error.message).c_str());
        return exitUsageError;
    } catch (const CommandFailure& failure) {
        return Fail(failure.message);
    } catch (...) {
        // Whatever else is thrown also ends in a message and an exit code, not in std::terminate.
        return Fail(FailureBoxText(CurrentFailure().Message()));
    }
}
