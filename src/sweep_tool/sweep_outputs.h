#pragma once
// Where a sweep's runs go, in order: the two tables, the picture, the
// journal and the progress line; and the files written at the end.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explore/sweep_gatherer.h"
#include "sweep_tool/sweep_journal.h"
#include "platform/output_lock.h"
#include "platform/qt/output_file.h"
#include "sweep_tool/progress_bar.h"
#include "sweep_tool/sweep_command.h"

// A CSV file filled as the runs arrive, written a block at a time.
class Table {
public:
    explicit Table(const std::optional<std::string>& path);
    bool Wanted() const { return file_ != nullptr; }
    // Why the file cannot be written, as far as is known before any run.
    std::string Failure() const { return file_ ? file_->Failure() : std::string(); }
    // Writes the text gathered and empties it once it is a block, or `always`.
    void Flush(std::string& text, bool always);
    std::string Commit(std::string& text);

private:
    std::unique_ptr<OutputFile> file_;
};

// An output that cannot be written, known before any run: the sweep does
// not start.
struct OutputError {
    std::string message;
};

class SweepOutputs {
public:
    // Takes every output file for this process (a second sweep writing one
    // of them is refused), opens them, then the journal beside the first
    // one, fresh or resumed (options.resume); throws OutputError, then
    // JournalError. The picture gets `overlay` drawn over it.
    SweepOutputs(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay);

    // None when the sweep writes no file.
    SweepJournal* Journal() { return journal_ ? &*journal_ : nullptr; }

    // The next run in order; into the journal too unless it is there already.
    void Take(const SweepResult& result);
    std::int64_t Taken() const { return gatherer_.Taken(); }

    // Once every run is taken: writes the files, each failure a line of the
    // report, and deletes the journal when all are written.
    void Write(SweepReport& report);
    // Stopped before: the journal put on the disk, the report says how far
    // the sweep got; no file is written.
    void Stopped(SweepReport& report);

private:
    const SweepOptions& options_;
    std::int64_t runCount_;
    std::vector<std::unique_ptr<OutputLock>> locks_;  // taken before any file is opened
    std::optional<SweepJournal> journal_;
    Table points_;
    Table runs_;
    std::unique_ptr<OutputFile> png_;
    SweepGatherer gatherer_;
    ProgressBar progress_;
    // The runs whose exponents the step does not resolve, and those that
    // converge still: each said in a line at the end.
    std::int64_t unresolved_ = 0;
    std::int64_t converging_ = 0;
};
