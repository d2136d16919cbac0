// kelvora-sweep: stroboscopic runs over one or two inputs, from the command line.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "failure.h"
#include "numeric/utf8_text.h"
#include "platform/processors.h"
#include "platform/standard_descriptors.h"
#include "platform/vector_state.h"
#include "platform/qt/regional_separator.h"
#include "sweep/sweep_command.h"
#include "version.h"

namespace {

// Set by SIGINT and SIGTERM: no further run starts.
std::atomic<bool> stopRequested = false;
// A signal handler may use an atomic only if it is lock-free; with a lock it could wait for the
// very thread it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free);
// The signal caught last, 0 while there is none; main raises it again at the end.
volatile std::sig_atomic_t stopSignal = 0;

void RequestStop(int signal)
{
    // The number is stored before the flag, so that it is there once the flag has stopped the
    // sweep.
    stopSignal = signal;
    stopRequested = true;
}

int Print(const std::string& text)
{
    // fputs may only fill the buffer; the flush makes a full disk or a closed pipe show here,
    // while the exit code can still tell of it.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kelvora-sweep: cannot write to standard output: %s\n", std::strerror(errno));
        return exitOutputFailed;
    }
    return exitSuccess;
}

int Usage(const UsageError& error)
{
    // The message may quote what was typed, so control characters are escaped before they reach
    // the terminal.
    std::fprintf(stderr, "kelvora-sweep: %s\nTry 'kelvora-sweep --help'.\n",
                 EscapeControlCharacters(error.message).c_str());
    return exitUsageError;
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before any file is opened: an open takes the lowest free descriptor, and a file that
    // got number 2 would receive the error messages.
    KeepStandardDescriptorsTaken();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    SweepOptions options;
    try {
        options = ParseSweepOptions(arguments);
    } catch (const UsageError& error) {
        return Usage(error);
    }
    // Answered before the fields are read, so an unreadable field does not stand in the way of the
    // help.
    if (options.help)
        return Print(SweepUsage());
    if (options.version)
        return Print(std::string("kelvora-sweep ") + kelvoraVersion + "\n");

    ClearUpperVectorState();
    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    SweepInputs sweep;
    try {
        sweep = SweepOf(options, separator);
    } catch (const UsageError& error) {
        return Usage(error);
    } catch (...) {
        std::fprintf(stderr, "%s\n", EscapeControlCharacters(FailureBoxText(CurrentFailure().Message())).c_str());
        return exitComputeFailed;
    }
    // Until here a signal simply ends the program, as no run has started yet.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    SweepReport report;
    try {
        // If this throws, the assignment does not happen: the report is still empty and gets the
        // failure as its one line.
        report = RunSweepCommand(options, sweep, options.threads.value_or(AvailableProcessors()), stopRequested);
    } catch (const std::bad_alloc&) {
        // Memory the runs or the files could not get.
        report.lines.push_back(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()));
        report.exitCode = exitComputeFailed;
    } catch (...) {
        report.lines.push_back(EscapeControlCharacters(FailureBoxText(CurrentFailure().Message())));
        report.exitCode = exitComputeFailed;
    }
    // Printed before the raise below, which ends the process without returning here.
    report.Print();
    if (report.stopped && stopSignal != 0) {
        // Ended by the signal, as the shell expects of a stopped program.
        std::signal(stopSignal, SIG_DFL);
        // With RequestStop still in place the raise would only set the flag again. A signal that
        // stopped nothing does not come here, and the report's own exit code is returned.
        std::raise(stopSignal);
    }
    return report.exitCode;
}
