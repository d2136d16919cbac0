#pragma once
// One run of a sweep as the window's Compute would show it: its time plot
// and its phase portrait, with its stroboscopic points marked on the
// portrait, and a line that says what the run is.

#include <string>

#include "explore/sweep_runner.h"
#include "plot/raster_surface.h"

struct RunView {
    std::string description;
    RasterPicture timePlot;
    RasterPicture phasePortrait;
};

// Runs the specified integration over the run's transient and recorded
// periods with the run's step, draws it, and marks the recorded points in
// black. Both pictures have their surface, blank where nothing was drawn.
RunView ShowRun(const SweepInputs& sweep, std::int64_t index);
