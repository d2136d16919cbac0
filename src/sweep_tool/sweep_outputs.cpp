/*
 * Takes the runs' results one by one and turns them into the tables, the picture and the closing
 * messages. The constructor locks and opens everything, so a file that cannot be written is found
 * before a run starts. Take passes each result to the journal, then to the gatherer, whose table
 * text is flushed as it grows. The sweep ends with one call, either Write, which commits the files
 * and removes the journal on success, or Stopped, which keeps the journal for --resume.
 */
#include "sweep_tool/sweep_outputs.h"

#include <cstdio>

#include "explore/exponents.h"
#include "explore/sweep_csv.h"
#include "run/number_text.h"
#include "numeric/utf8_text.h"
#include "platform/output_files.h"
#include "png_file/png_file.h"

Table::Table(const std::optional<std::string>& path)
{
    if (path)
        file_ = std::make_unique<OutputFile>(*path);
}

// The text is the caller's own buffer, emptied once it is handed to the file. Short of 65536 bytes
// it is left to grow unless `always` is set; without a file it is left alone.
void Table::Flush(std::string& text, bool always)
{
    if (file_ && (always || text.size() >= (1u << 16))) {
        file_->Write(text);
        text.clear();
    }
}

// Needs a table that was given a path, as file_ is used unchecked; Write asks Wanted first. An
// empty result means success.
std::string Table::Commit(std::string& text)
{
    Flush(text, true);
    return file_->Commit();
}

namespace {

// The locks are returned to be held by SweepOutputs. Devices, pipes and standard output are left
// out, so several sweeps may write to them at once.
std::vector<std::unique_ptr<OutputLock>> LockOutputs(const SweepOptions& options)
{
    std::vector<std::unique_ptr<OutputLock>> locks;
    for (const NamedOutput& output : OwnFileOutputs(options)) {
        const std::string& file = *output.path;
        locks.push_back(std::make_unique<OutputLock>(file));
        const std::string& refusal = locks.back()->Refusal();
        if (refusal == "busy")
            throw OutputError{"'" + file + "' is an output of a sweep that is still running"};
        if (!refusal.empty())
            throw OutputError{"cannot write '" + file + "': " + refusal};
    }
    return locks;
}

}  // namespace

SweepOutputs::SweepOutputs(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay)
    : options_(options), runCount_(sweep.RunCount()), locks_(LockOutputs(options)),
      points_(options.pointsFile), runs_(options.runsFile),
      gatherer_(sweep, {options.pngFile.has_value(), options.pointsFile.has_value(), options.runsFile.has_value()}),
      progress_(stderr, sweep.RunCount())
{
    if (options.pngFile)
        png_ = std::make_unique<OutputFile>(*options.pngFile);
    if (SweepPicture* picture = gatherer_.Picture())
        picture->SetOverlay(overlay);
    const std::pair<const std::optional<std::string>&, std::string> opened[] = {
        {options.pointsFile, points_.Failure()},
        {options.runsFile, runs_.Failure()},
        {options.pngFile, png_ ? png_->Failure() : std::string()}};
    // Thrown before the journal is opened, so an output that cannot be written leaves no new
    // journal behind to block the next attempt.
    for (const auto& [path, failure] : opened)
        if (!failure.empty())
            throw OutputError{CannotWrite(*path, failure)};
    if (const auto path = JournalPath(options)) {
        journal_.emplace(*path, sweep,
                         options.resume    ? JournalStart::resume
                         : options.restart ? JournalStart::restart
                                           : JournalStart::fresh);
        if (journal_->DroppedBytes() > 0)
            std::fprintf(stderr,
                         "kelvora-sweep: the last %lld bytes of '%s' are no whole record of this sweep (cut short "
                         "or damaged): they were dropped, and their runs are run again\n",
                         static_cast<long long>(journal_->DroppedBytes()),
                         EscapeControlCharacters(*path).c_str());
    }
}

void SweepOutputs::Take(const SweepResult& result)
{
    // A run replayed from the journal is already held and must not be appended again. A new one is
    // recorded before it is counted, so if Add throws, the run is not among those taken.
    if (journal_ && !journal_->Holds(result.point.index))
        journal_->Add(result);
    gatherer_.Take(result);
    // The comparison gives 0 or 1, which is added to the count; so does the one below.
    unresolved_ += ExponentsResolved(result.run) == false;
    converging_ += result.runClass.kind == RunClass::Kind::converging;
    // These come after the gatherer has taken the result, since it is the gatherer that adds to
    // both texts.
    points_.Flush(gatherer_.Points(), false);
    runs_.Flush(gatherer_.Runs(), false);
    progress_.Update(gatherer_.Taken());
}

void SweepOutputs::Write(SweepReport& report)
{
    // All runs are put on the disk before the first output is committed, so an interruption from
    // here on costs no computed run.
    if (journal_)
        journal_->Sync();
    const std::string of = " of " + std::to_string(runCount_) + " runs";
    if (unresolved_ > 0)
        report.Note("kelvora-sweep: the step does not resolve the exponents of " + std::to_string(unresolved_) + of +
                    " (\xCE\xBB" "1 + \xCE\xBB" "2 departs from the mean divergence by more than " +
                    GeneralNumber(resolvedGap, 6) + " of it): more --steps-per-period resolves them");
    if (converging_ > 0)
        report.Note("kelvora-sweep: " + std::to_string(converging_) + of +
                    " did not settle (they converge to a locked orbit still): more --transient-periods lets them");
    // A failure is reported without leaving Write, so the remaining outputs are still tried. One
    // failed file is enough to keep the journal.
    const auto written = [&](const std::string& path, const std::string& reason) {
        if (!reason.empty())
            report.Fail("kelvora-sweep: " + CannotWrite(path, reason), exitOutputFailed);
    };
    if (points_.Wanted())
        written(*options_.pointsFile, points_.Commit(gatherer_.Points()));
    if (runs_.Wanted())
        written(*options_.runsFile, runs_.Commit(gatherer_.Runs()));
    if (SweepPicture* picture = gatherer_.Picture())
        written(*options_.pngFile, WritePng(picture->Drawn(), *png_));
    // The journal stays while an output is missing: --resume writes them
    // again without running anything.
    if (journal_ && report.exitCode == exitSuccess)
        journal_->Remove();
}

// Neither table is committed here and no picture is drawn. After 40 of 100 runs the message says
// so, and it names --resume only if there is a journal.
void SweepOutputs::Stopped(SweepReport& report)
{
    if (journal_)
        journal_->Sync();
    report.stopped = true;
    report.Fail("kelvora-sweep: stopped after " + std::to_string(gatherer_.Taken()) + " of " + std::to_string(runCount_) +
                    " runs" +
                    (journal_ ? "; the same command with --resume goes on from '" + journal_->Path() + "'" : ""),
                exitComputeFailed);
}

void SweepReport::Print() const
{
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

// A later failure replaces the code of an earlier one, while the lines of both are kept. Returning
// the report lets a caller fail and return in one statement.
SweepReport& SweepReport::Fail(const std::string& line, int code)
{
    lines.push_back(EscapeControlCharacters(line));
    exitCode = code;
    return *this;
}
