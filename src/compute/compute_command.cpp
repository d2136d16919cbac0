/*
 * Carries one set of inputs through the computation to the two plots, a single result supplying
 * both the series and the axis limits. That result lives inside the try block, so its series are
 * already released when the handler runs.
 */
#include "compute/compute_command.h"

#include <new>

#include "failure.h"
#include "platform/floating_point_environment.h"
#include "plot/plot_renderer.h"
#include "run/run_computation.h"

void ComputeAndDraw(const RunInputs& inputs, ListingSink& listing, std::string_view separator,
                    PlotPicture& timePlot, PlotPicture& phasePortrait, const MemoryProbe& memory,
                    const std::function<void(const RunResult&)>& onSeries)
{
    // Set anew for every Compute: a library loaded since, or another thread,
    // may have changed it.
    SetFloatingPointEnvironment();
    try {
        ClearPlots(timePlot, phasePortrait);
        const RunResult result = RunComputation(inputs, listing, separator, memory);
        if (onSeries)
            onSeries(result);
        const OscillatorParams& p = result.params;
        const ExtremeValues& e = result.extremes;
        DrawTimePlot(timePlot.Surface(), result.XT.get(), p.k, p.h, e.minX, e.maxX);
        DrawPhasePlot(phasePortrait.Surface(), result.XY.get(), p.k, e.minX, e.maxX, e.minY, e.maxY);
    } catch (const std::bad_alloc&) {
        // Only std::bad_alloc is translated here; other exceptions, such as a stopped listing,
        // reach the caller as they were thrown.
        ThrowMemoryFailure(MemoryShortage::elsewhere);
    }
}
