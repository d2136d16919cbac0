/*
 * Takes a sweep from its parsed options to a report with lines and an exit code. SweepOf refuses
 * options that contradict each other and then reads the values; RunSweepCommand checks the memory,
 * makes the outputs and feeds them the results of the runs. Where there is a journal, the runs it
 * holds are replayed from it. Journal errors end up in the report, while other exceptions go on to
 * the caller.
 */
#include "sweep/sweep_command.h"

#include <cstdio>
#include <optional>

#include "explore/sweep_memory.h"
#include "failure.h"
#include "platform/memory_headroom.h"
#include "platform/output_files.h"
#include "platform/qt/output_file.h"
#include "sweep/read_sweep.h"
#include "sweep/sweep_outputs.h"

SweepInputs SweepOf(const SweepOptions& options, const std::string& separator)
{
    if (options.resume && !JournalPath(options))
        throw UsageError{"option --resume needs an output file (--runs, --points or --png): its journal lies "
                         "beside it"};
    // Two outputs in one file would overwrite each other, so this is refused before either is
    // opened.
    if (const auto clash = SameFileTwice({{"--points", options.pointsFile},
                                          {"--runs", options.runsFile},
                                          {"--png", options.pngFile}}))
        throw UsageError{*clash};
    return ReadSweep(options, separator);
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
    // Eight bytes a run, counted whether or not a journal is kept: a million runs add 8,000,000
    // bytes.
    const std::uint64_t journal = static_cast<std::uint64_t>(sweep.RunCount()) * sizeof(std::int64_t);
    return SweepMemory(sweep, threads, options.pngFile.has_value()) + journal <= MemoryHeadroom(SystemMemoryLimits);
}

SweepReport RunSweepCommand(const SweepOptions& options, const SweepInputs& sweep, int threads,
                            std::stop_token stop)
{
    SweepReport report;
    // Checked before the outputs are made, so a sweep that is too large ends without them.
    if (!SweepFitsInMemory(options, sweep, threads))
        return report.Fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
    try {
        SweepOutputs outputs(options, sweep);
        SweepJournal* journal = outputs.Journal();
        // Both functions dereference the journal, which may be null; they are handed on below only
        // where there is one.
        const FinishedRuns finished{[&](std::int64_t i) { return journal->Holds(i); },
                                    [&](std::int64_t i) { return journal->Replay(i); }};
        // Said at once: the sweep may run for hours on the threads it has.
        const auto fewerThreads = [&](int started) {
            std::fprintf(stderr, "kelvora-sweep: only %d of %d threads could be started; the sweep runs on those\n",
                         started, threads);
        };
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, threads, [&](SweepResult&& result) { outputs.Take(result); },
                        {stop, journal ? &finished : nullptr, fewerThreads});
        // The count of results decides, not the stop token: a stop that comes after the last
        // result still gets its complete files.
        if (outputs.Taken() < sweep.RunCount())
            outputs.Stopped(report);
        else
            outputs.Write(report);
    } catch (const JournalError& error) {
        // Under --resume the journal is something the user asked to go on from, so its error
        // counts as one of usage; otherwise it is an output that failed.
        return report.Fail("kelvora-sweep: " + error.message, options.resume ? exitUsageError : exitOutputFailed);
    }
    return report;
}
