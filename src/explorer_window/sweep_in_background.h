#pragma once
// A sweep run on worker threads while the window stays responsive: its runs
// wait in a queue as they finish, and the window takes them into the
// picture's model and draws it on its own thread, holding no lock the runs
// wait for.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "continuation/run_continuation.h"
#include "explore/gathered_sweep.h"
#include "explore/sweep_runner.h"
#include "explorer_window/background_work.h"
#include "explorer_window/table_spool.h"
#include "failure.h"

class SweepInBackground {
public:
    // Runs the sweep on `threads` threads, or on as many as the system
    // starts, and calls `ended` on the thread that made it once no run
    // computes; throws NoThreadStarted where it starts none for the sweep.
    // Cancels and waits for the runs in flight when it goes.
    SweepInBackground(const SweepInputs& sweep, int threads, std::function<void()> ended);
    SweepInBackground(const SweepInBackground&) = delete;
    SweepInBackground& operator=(const SweepInBackground&) = delete;

    // No further run starts; those running end within a forcing period.
    void Cancel()
    {
        cancelled_ = true;
        work_.Cancel();
    }
    bool Cancelled() const { return cancelled_; }
    // Takes the runs finished since into the picture's model.
    void Gather();
    // No run is computing and every run finished is gathered.
    bool Finished() const { return gatheredAll_; }
    // What ended the sweep before its last run (its memory ran out, say),
    // once it is finished.
    std::optional<Exception> Failure() const;
    // The runs gathered.
    std::int64_t Done() const { return gathered_.Taken(); }
    const SweepInputs& Sweep() const { return gathered_.Sweep(); }
    // The threads asked for, and those the runs run on: fewer where the
    // system would start no more.
    int ThreadsAsked() const { return asked_; }
    int Threads() const { return threads_; }

    // The picture of the runs gathered: an orbit diagram or a map.
    RasterSurface Picture() const { return gathered_.Picture().Drawn(); }
    // The run whose dot or cell is at the pixel, among those gathered.
    std::optional<std::int64_t> RunAt(int x, int y) const { return gathered_.RunAt(x, y); }
    // What that run is, as the pointer over it says.
    std::optional<std::string> TextAt(int x, int y) const { return gathered_.TextAt(x, y); }
    // The sweep's variations over a rectangle of the picture, and where a
    // run is drawn (SweepPicture).
    std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const
    {
        return gathered_.Picture().Within(x0, y0, x1, y1);
    }
    std::optional<PlotArea> PlaceOf(std::int64_t index) const { return gathered_.Picture().PlaceOf(index); }
    // Whether run `index`, gathered, is locked.
    bool Locked(std::int64_t index) const { return gathered_.Locked(index); }
    // What its orbit is followed from, where it is locked.
    std::optional<LockedRun> LockedRunOf(std::int64_t index) const;
    // Curves and marks drawn over the picture from now on.
    void SetOverlay(Overlay overlay) { gathered_.Picture().SetOverlay(std::move(overlay)); }
    // What it keeps of each run beyond the picture.
    static std::uint64_t MemoryPerRun()
    {
        return GatheredSweep::MemoryPerRun() + sizeof(std::optional<TransientEnd>);
    }

    // What is gathered, written to `path` as kelvora-sweep writes it: the
    // picture as PNG, the points or the runs as CSV. Empty when written,
    // and otherwise why not.
    std::string SavePicture(const std::string& path) const;
    std::string SavePoints(const std::string& path) { return points_.SaveTo(path); }
    std::string SaveRuns(const std::string& path) { return runs_.SaveTo(path); }

private:
    std::mutex mutex_;
    std::vector<SweepResult> arrived_;  // under mutex_
    GatheredSweep gathered_;  // the window's thread's alone (its sweep read by the runs), as are the tables
    std::vector<std::optional<TransientEnd>> transientEnds_;  // of the runs gathered, in order
    TableSpool points_;
    TableSpool runs_;
    bool gatheredAll_ = false;
    int asked_;
    std::atomic<int> threads_;
    bool cancelled_ = false;
    std::optional<Exception> failure_;
    bool finished_ = false;  // no run computes
    BackgroundWork work_;    // last: it ends before what its runs fill goes
};
