#pragma once
// A sweep as a view shows it while its runs come in: the runs taken in
// order into its picture and tables, what each run taken is, and what the
// picture offers under the pointer, a click or a drag, of the runs taken
// only. The explorer's window and the page gather through it, so that
// neither says a run is there before it is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/run_summary.h"
#include "explore/sweep_gatherer.h"

class GatheredSweep {
public:
    explicit GatheredSweep(const SweepInputs& sweep);

    // The next run in order, taken into the picture and the tables.
    void Take(const SweepResult& result);
    std::int64_t Taken() const { return gathered_.Taken(); }
    const SweepInputs& Sweep() const { return sweep_; }

    // The picture of the runs taken, an orbit diagram or a map, with what
    // is drawn over it.
    SweepPicture& Picture() const { return *gathered_.Picture(); }
    // The tables' text since it was last emptied (SweepGatherer).
    std::string& Points() { return gathered_.Points(); }
    std::string& Runs() { return gathered_.Runs(); }

    // The run taken whose dot or cell holds the pixel.
    std::optional<std::int64_t> RunAt(int x, int y) const;
    // What that run is, as the pointer over it says.
    std::optional<std::string> TextAt(int x, int y) const;
    // Whether run `index`, taken, is locked, and its period.
    bool Locked(std::int64_t index) const { return LockedPeriod(index).has_value(); }
    std::optional<std::int32_t> LockedPeriod(std::int64_t index) const;
    // What it keeps of each run beyond the picture and the tables.
    static std::uint64_t MemoryPerRun() { return sizeof(RunSummary); }

private:
    SweepInputs sweep_;
    SweepGatherer gathered_;
    std::vector<RunSummary> summaries_;  // of the runs taken, in order
};
