#pragma once
// The runs a sweep has finished, kept in a file beside its output while it
// runs, so that a sweep that is stopped (a signal, a lost process, a machine
// that goes down) can go on from there and give the same outputs as one that
// was never stopped. Each run is one record (run_records.h) appended as it
// is handed over, with a checksum: a record is taken back only when it is whole, its
// checksum holds and its contents agree with the sweep, and whatever
// follows the first one that does not (a torn or zeroed end, damage) is
// dropped and run again.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explore/run_records.h"
#include "explore/sweep_runner.h"

enum class JournalStart {
    fresh,    // a new journal; one already there is refused
    restart,  // a new journal in place of one an earlier sweep left
    resume,   // the runs of the journal there are kept
};

class SweepJournal {
public:
    // Opens the journal at `path` for a sweep: a regular file, never
    // followed through a link, created by the sweep or left by an earlier
    // one; resumed, it must be the same sweep's. Throws JournalError.
    SweepJournal(const std::string& path, const SweepInputs& sweep, JournalStart start);
    ~SweepJournal();
    SweepJournal(const SweepJournal&) = delete;
    SweepJournal& operator=(const SweepJournal&) = delete;

    // Whether run `index` was finished before; safe from any thread while
    // that run is not being added (Add writes its own run's entry only).
    bool Holds(std::int64_t index) const { return offsets_[static_cast<std::size_t>(index)] >= 0; }
    std::int64_t HeldCount() const { return held_; }
    // The bytes of a resumed journal after its last record that could be
    // taken back: a torn or damaged end, dropped.
    std::int64_t DroppedBytes() const { return dropped_; }
    // A run finished before, as it was handed over then.
    SweepResult Replay(std::int64_t index);

    // Appends a run just finished; on the disk within a second.
    void Add(const SweepResult& result);
    // Puts everything added on the disk now.
    void Sync();
    // Deletes the journal, once the outputs are complete.
    void Remove();

    const std::string& Path() const { return path_; }

private:
    // The journal is this process's alone while it is open.
    void Lock();
    void OpenFresh(JournalStart start);
    void ReadHeld(const std::string& header);
    void WriteHeader(const std::string& header);
    // Writes the records added and not yet written, whole.
    void WritePending();

    std::string path_;
    SweepInputs sweep_;
    std::uint32_t sweepSum_;
    std::FILE* file_ = nullptr;
    std::vector<std::int64_t> offsets_;  // where each run's record starts, or -1
    std::int64_t held_ = 0;
    std::int64_t dropped_ = 0;
    std::int64_t end_ = 0;      // with the records not yet written
    std::int64_t written_ = 0;  // what the file holds
    std::string pending_;
    std::int64_t syncedAt_ = 0;  // in milliseconds of the steady clock
};

struct JournalError {
    std::string message;
    // The command line must change: the journal of an interrupted sweep is
    // in the way of a fresh one.
    bool usage = false;
};
