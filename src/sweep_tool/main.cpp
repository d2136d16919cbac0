// kelvora-sweep: stroboscopic runs over one or two inputs, from the command line.

#include <cstdint>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "compute/help_text.h"
#include "failure.h"
#include "numeric/utf8_text.h"
#include "platform/processors.h"
#include "platform/output_files.h"
#include "platform/standard_descriptors.h"
#include "platform/start_memory.h"
#include "platform/thread_memory.h"
#include "platform/thread_room.h"
#include "platform/vector_state.h"
#include "platform/qt/regional_separator.h"
#include "sweep_tool/branch_overlays.h"
#include "sweep_tool/job.h"
#include "sweep_tool/signal_stop.h"
#include "sweep_tool/sweep_command.h"
#include "tool_options/tool_output.h"
#if defined(KELVORA_MPI)
#include "sweep_tool/sweep_ranks.h"
#endif
#include "version_text.h"

namespace {

// Before any library's start-up code runs (the C++ library's, Qt's static
// objects, OpenMP's and MPI's where linked), which aborts when it cannot
// allocate: the tool asks for 8 MiB of address space beyond what is mapped
// when it is loaded, as the batch tool does.
KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{8} << 20, exitComputeFailed);

// The thread that watches for Ctrl+C and SIGTERM, which every sweep starts
// first; where even it cannot start, the tool says so before anything else.
KELVORA_END_UNLESS_THE_THREADS_START("kelvora-sweep", 1, exitComputeFailed);

constexpr char tool[] = "kelvora-sweep";

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    FailWritesPastTheSizeLimit();
    LimitAllocatorArenas();
    Job job(argc, argv);
    // Every rank reads the same command line; rank 0 alone speaks.
    const bool speaks = job.Rank() == 0;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    SweepOptions options;
    try {
        options = ParseSweepOptions(arguments);
    } catch (const UsageError& error) {
        return speaks ? SayUsageError(tool, error) : exitUsageError;
    }
    if (options.help)
        return speaks ? PrintToStandardOutput(tool, SweepUsage(HelpSeparator(arguments, RegionalDecimalSeparator()))) : exitSuccess;
    if (options.version) {
#if defined(KELVORA_MPI)
        constexpr MpiLine mpi = MpiLine::with;
#else
        constexpr MpiLine mpi = MpiLine::without;
#endif
        return speaks ? PrintToStandardOutput(tool, VersionText("kelvora-sweep", mpi)) : exitSuccess;
    }

    ClearUpperVectorState();
    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    SweepInputs sweep;
    Overlay overlay;
    try {
        sweep = SweepOf(options, separator);
        // On every rank, as the command line: each fails alike.
        overlay = ReadBranchOverlays(options, sweep);
    } catch (const UsageError& error) {
        return speaks ? SayUsageError(tool, error) : exitUsageError;
    } catch (const BranchFileFailure& failure) {
        if (speaks)
            std::fprintf(stderr, "kelvora-sweep: %s\n", EscapeControlCharacters(failure.message).c_str());
        return exitComputeFailed;
    } catch (...) {
        // An input that cannot be read, said by the tool's name as its usage errors are.
        if (speaks)
            std::fprintf(stderr, "kelvora-sweep: %s\n",
                         EscapeControlCharacters(FailureBoxText(CurrentFailure().Message())).c_str());
        return exitComputeFailed;
    }
    const int threads = options.threads.value_or(AvailableProcessors());
    // SIGINT and SIGTERM: no further run starts, the runs in flight end.
    std::optional<SignalStop> signals;
    SweepReport report;
    try {
        signals.emplace();
#if defined(KELVORA_MPI)
        if (job.Size() > 1 && !speaks) {
            ServeSweep(sweep, threads);
            return exitSuccess;
        }
        if (job.Size() > 1)
            report = RunSweepOnRanks(options, sweep, overlay, threads, job.Size(), SweepFitsInMemory(options, sweep, threads),
                                     signals->Token());
        else
#endif
            report = RunSweepCommand(options, sweep, overlay, threads, signals->Token());
    } catch (const NoThreadStarted& none) {
        report.Fail(NoThreadLine(none), exitComputeFailed);
        report.abortJob = job.Size() > 1;
    } catch (const std::bad_alloc&) {
        // Memory the runs or the files could not get.
        report.Fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
        report.abortJob = job.Size() > 1;
    } catch (...) {
        report.Fail(FailureBoxText(CurrentFailure().Message()), exitComputeFailed);
        report.abortJob = job.Size() > 1;
    }
    const int stopSignal = signals ? signals->Signal() : 0;
    signals.reset();
    report.Print();
    if (report.abortJob)
        job.Abort(report.exitCode);
    job.Finish();
    if (report.stopped && stopSignal != 0)
        std::raise(stopSignal);  // ended by the signal, as the shell expects of a stopped program
    return report.exitCode;
}
