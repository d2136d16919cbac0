#pragma once
// One run of a sweep as the window's Compute would show it: its time plot
// and its phase portrait, with its stroboscopic points marked on the
// portrait, and a line that says what the run is. By default only the end of
// the run is drawn, where it has settled: its last recorded periods, few
// enough that the waveform can be seen.

#include <string>

#include "explore/sweep_runner.h"
#include "plot/raster_surface.h"

struct RunView {
    std::string description;
    RasterPicture timePlot;
    RasterPicture phasePortrait;
};

// What of a run is drawn: its last recorded periods (at most
// `periodsShown`, or its period where that is longer), or the whole run.
enum class RunPart { settled, whole };
inline constexpr std::int32_t periodsShown = 10;

// Runs the specified integration over the run's transient and recorded
// periods with the run's step, draws the part asked for, and marks the
// recorded points in black. Both pictures have their surface, blank where
// nothing was drawn. A stop requested throws RunStopped (looked at as the
// run's own steps do, and every 2^16 points of the integration).
RunView ShowRun(const SweepInputs& sweep, std::int64_t index, RunPart part = RunPart::settled, StopToken stop = {});
