#include <benchmark/benchmark.h>

#include "default_series.h"

static void BM_Integrate(benchmark::State& state)
{
    DefaultSeries series(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        series.Integrate();
        benchmark::DoNotOptimize(series.XY.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Integrate)->Arg(1000000)->Unit(benchmark::kMillisecond);
