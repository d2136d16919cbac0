/*
 * Checks the options, then runs the sweep and turns its outcome into a SweepReport. SweepOf comes
 * first: it refuses file names that clash and reads the inputs that RunSweepCommand later needs.
 * RunSweepCommand checks the memory, opens the outputs, hands each result to SweepOutputs and ends
 * by writing the files or by reporting a stop. The journal's place follows from the output options
 * alone, so a later --resume with the same options finds it again.
 */
#include "sweep_tool/sweep_command.h"

#include <cstdio>
#include <optional>

#include "explore/sweep_memory.h"
#include "failure.h"
#include "platform/memory_headroom.h"
#include "platform/output_files.h"
#include "platform/thread_memory.h"
#include "platform/qt/output_file.h"
#include "tool_options/read_sweep.h"
#include "sweep_tool/sweep_outputs.h"

// The file names are compared before ReadSweep is called, so a clash is reported ahead of a field
// that cannot be read. The check for no output at all comes last, so a bad field is reported ahead
// of that.
SweepInputs SweepOf(const SweepOptions& options, const std::string& separator)
{
    // JournalPath counts only files of their own, so --resume with nothing but a pipe or standard
    // output to write to is refused here too.
    if ((options.resume || options.restart) && !JournalPath(options))
        throw UsageError{std::string("option ") + (options.resume ? "--resume" : "--restart") +
                         " needs an output file (--runs, --points or --png): its journal lies beside it"};
    if (const auto clash = SameFileTwice({{"--points", options.pointsFile},
                                          {"--runs", options.runsFile},
                                          {"--png", options.pngFile}}))
        throw UsageError{*clash};
    std::vector<NamedOutput> inputs = {{"--config", options.configFile}};
    for (const std::string& table : options.branchFiles)
        inputs.push_back({"--with-branches", table});
    const std::vector<NamedOutput> outputs = NamedOutputs(options);
    if (const auto clash = OutputOverAnInput(inputs, outputs))
        throw UsageError{*clash};
    // The journal is replaced and deleted as the sweep goes: no output or
    // input may be it.
    std::vector<NamedOutput> files = outputs;
    files.insert(files.end(), inputs.begin(), inputs.end());
    if (const auto journal = JournalPath(options))
        for (const NamedOutput& file : files)
            if (file.path && NameTheSameFile(*file.path, *journal))
                throw UsageError{std::string("option ") + file.option + " names '" + *file.path +
                                 "', the journal of the sweep's first output (" +
                                 OwnFileOutputs(options).front().option + ")"};
    SweepInputs sweep = ReadSweep(options, separator);
    // A sweep that writes nothing would compute for nothing.
    if (!options.pointsFile && !options.runsFile && !options.pngFile)
        throw UsageError{"nothing to write: give --points, --runs or --png"};
    return sweep;
}

// The order decides which output the journal lies beside. Changing it would move the journal, and
// --resume would no longer find one left under the old order.
std::vector<NamedOutput> NamedOutputs(const SweepOptions& options)
{
    return {{"--runs", options.runsFile}, {"--points", options.pointsFile}, {"--png", options.pngFile}};
}

std::vector<NamedOutput> OwnFileOutputs(const SweepOptions& options)
{
    std::vector<NamedOutput> own;
    for (const NamedOutput& output : NamedOutputs(options))
        if (output.path && !IsSpecialFile(*output.path) && StandardDescriptorOf(*output.path) < 0)
            own.push_back(output);
    return own;
}

// With --runs on a pipe, --points a.csv and --png b.png, the first file of its own is a.csv and
// the journal is a.csv.journal.
std::optional<std::string> JournalPath(const SweepOptions& options)
{
    const std::vector<NamedOutput> own = OwnFileOutputs(options);
    return own.empty() ? std::nullopt : std::optional<std::string>(*own.front().path + ".journal");
}
// The journal's index is counted even where no journal will be kept: 8 bytes a run, or 12 with
// --resume, so a million runs take 8 or 12 million bytes.
bool SweepFitsInMemory(const SweepOptions& options, const SweepInputs& sweep, int threads)
{
    // Where each run's record starts, and while a journal is read back each
    // run's checksum.
    const std::uint64_t journal = static_cast<std::uint64_t>(sweep.RunCount()) *
                                  (sizeof(std::int64_t) + (options.resume ? sizeof(std::uint32_t) : 0));
    const std::uint64_t held = SweepMemory(sweep, threads, options.pngFile.has_value(),
                                            ThreadsAddressSpace(static_cast<std::uint64_t>(threads) + 1));
    const std::uint64_t headroom = MemoryHeadroom(SystemMemoryLimits);
    // The first test guards the subtraction, which is unsigned and would wrap if held were the
    // larger. With a headroom of 100 and 70 held, the index may take up to 30.
    return held <= headroom && journal <= headroom - held;
}

std::string NoThreadLine(const NoThreadStarted& failure)
{
    return "kelvora-sweep: no thread could be started for the runs: " + failure.reason;
}

SweepReport RunSweepCommand(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay,
                            int threads, StopToken stop)
{
    SweepReport report;
    // Checked before SweepOutputs exists, so a sweep that is too large touches no output and no
    // journal.
    if (!SweepFitsInMemory(options, sweep, threads))
        return report.Fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
    try {
        SweepOutputs outputs(options, sweep, overlay);
        SweepJournal* journal = outputs.Journal();
        // Both functions use the journal without a null check; they are handed on below only when
        // there is one.
        const FinishedRuns finished{[&](std::int64_t i) { return journal->Holds(i); },
                                    [&](std::int64_t i) { return journal->Replay(i); }};
        // Said at once: the sweep may run for hours on the threads it has.
        const auto fewerThreads = [&](int started) {
            std::fprintf(stderr, "kelvora-sweep: only %d of %d threads could be started; the sweep runs on those\n",
                         started, threads);
        };
        // Caught inside the outer try, while outputs and its journal still exist and the journal
        // can be removed.
        try {
            RunSweepInOrder(sweep, {0, sweep.RunCount()}, threads, [&](SweepResult&& result) { outputs.Take(result); },
                            {stop, journal ? &finished : nullptr, fewerThreads});
        } catch (const NoThreadStarted& none) {
            // Nothing ran: a journal of no runs would only stand in the way
            // of the same command.
            if (journal && journal->HeldCount() == 0)
                journal->Remove();
            return report.Fail(NoThreadLine(none), exitComputeFailed);
        }
        // The count decides, not the stop token: a stop that comes after the last run was taken
        // still lets the outputs be written.
        if (outputs.Taken() < sweep.RunCount())
            outputs.Stopped(report);
        else
            outputs.Write(report);
    } catch (const OutputError& error) {
        return report.Fail("kelvora-sweep: " + error.message, exitOutputFailed);
    } catch (const JournalError& error) {
        // With --resume a journal failure always gives the usage code. Without it, only a stopped
        // sweep's journal in the way of a fresh start does.
        return report.Fail("kelvora-sweep: " + error.message,
                           error.usage || options.resume ? exitUsageError : exitOutputFailed);
    }
    return report;
}
