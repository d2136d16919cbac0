#pragma once

#include <functional>
#include <string_view>

#include "platform/memory_headroom.h"
#include "plot/drawing_surface.h"
#include "run/listing_sink.h"
#include "run/run_inputs.h"
#include "run/run_result.h"

// The body of Compute after the listing has been cleared: blank both
// pictures, run, draw the time plot and then the phase portrait. A failure
// leaves at once with what was listed and drawn before it; the series are
// released on every way out. Memory that runs out after the series were
// reserved (surfaces, listing, drawing) is told as the memory rule of
// failure.h has it. `onSeries`, when
// given, sees the run's result before anything is drawn.
void ComputeAndDraw(const RunInputs& inputs, ListingSink& listing, std::string_view separator,
                    PlotPicture& timePlot, PlotPicture& phasePortrait,
                    const MemoryProbe& memory = SystemMemoryLimits,
                    const std::function<void(const RunResult&)>& onSeries = {});
