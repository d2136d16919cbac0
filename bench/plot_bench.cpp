/*
 * Times the drawing of the time plot and the phase plot from one series, integrated and searched
 * for its extremes before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include "default_series.h"
#include "model/extreme_values.h"
#include "plot/picture_sizes.h"
#include "plot/plot_renderer.h"
#include "plot/raster_surface.h"

// Both plots of a run, as Compute draws them.
static void BM_DrawBothPlots(benchmark::State& state)
{
    const auto k = static_cast<std::int32_t>(state.range(0));
    DefaultSeries series(k);
    series.Integrate();
    const ExtremeValues e = FindExtremes(series.XT.data(), series.XY.data(), k);
    // Both surfaces are made once and drawn on again in each iteration, so constructing them is
    // not timed.
    RasterSurface time(timePlotWidth, timePlotHeight);
    RasterSurface phase(phasePlotWidth, phasePlotHeight);
    for (auto _ : state) {
        DrawTimePlot(time, series.XT.data(), k, series.params.h, e.minX, e.maxX);
        DrawPhasePlot(phase, series.XY.data(), k, e.minX, e.maxX, e.minY, e.maxY);
    }
    // Counts points: an iteration adds k items, although two plots are drawn from them.
    state.SetItemsProcessed(state.iterations() * k);
}
BENCHMARK(BM_DrawBothPlots)->Arg(10000000)->Unit(benchmark::kMillisecond);
