// Integration of the default inputs, with two references measured in the
// same run: a plain double-precision RK4 loop storing both series, and the
// floor of exact rounding, our own step with the cosine replaced by a
// constant.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "default_series.h"
#include "numeric/cosine.h"
#include "platform/processors.h"

namespace {

// A constant small enough that the oscillator keeps its limit cycle, so
// that the state moves as in a real run.
Extended ConstantCosine(double)
{
    return 0.0625;
}

// With a constant forcing of 0.5·A2 = 2.5 instead, the state settles on a
// stable equilibrium within a few thousand steps and every value repeats
// from then on, so every branch is predicted: a floor below any run that
// moves, kept to be compared with the one above.
Extended ConstantCosineAtRest(double)
{
    return 0.5;
}

void PlainDoubleLoop(const OscillatorParams& p, SamplePoint* XT, SamplePoint* XY)
{
    auto f = [&](double t, double x, double y) {
        return p.A1 * (1 - x * x) * y - x + p.A2 * std::cos(p.A3 * t);
    };
    double x = XY[0].X, y = XY[0].Y;
    for (std::int32_t i = 0; i + 1 < p.k; ++i) {
        const double t = i * p.h, h = p.h;
        const double kx1 = y, ky1 = f(t, x, y);
        const double kx2 = y + 0.5 * h * ky1, ky2 = f(t + 0.5 * h, x + 0.5 * h * kx1, kx2);
        const double kx3 = y + 0.5 * h * ky2, ky3 = f(t + 0.5 * h, x + 0.5 * h * kx2, kx3);
        const double kx4 = y + h * ky3, ky4 = f(t + h, x + h * kx3, kx4);
        x += h / 6 * (kx1 + 2 * kx2 + 2 * kx3 + kx4);
        y += h / 6 * (ky1 + 2 * ky2 + 2 * ky3 + ky4);
        XT[i + 1].X = XY[i + 1].X = x;
        XT[i + 1].T = (i + 1) * p.h;
        XY[i + 1].Y = y;
    }
}

// `mayThread`: the forcing on a second thread where the program would put it.
template <CosineFunction Cos, bool mayThread>
void IntegrateBench(benchmark::State& state)
{
    DefaultSeries series(static_cast<std::int32_t>(state.range(0)));
    const bool secondProcessor = mayThread && AvailableProcessors() > 1;
    for (auto _ : state) {
        IntegrateWith<Cos>(series.params, series.XT.data(), series.XY.data(), [](std::int32_t) {}, secondProcessor);
        benchmark::DoNotOptimize(series.XY.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The integrating thread's least work: the step with all its forcing worked
// out beforehand, real cosines included (the floor still works out the times
// and arguments of each step).
void BM_StepForcingDone(benchmark::State& state)
{
    DefaultSeries series(static_cast<std::int32_t>(state.range(0)));
    std::vector<StepForcing> forcing(static_cast<std::size_t>(series.params.k));
    for (std::int32_t i = 0; i + 1 < series.params.k; ++i)
        forcing[static_cast<std::size_t>(i)] =
            ForcingOfStep<ExtendedCos>(i, series.params, i > 0 ? &forcing[static_cast<std::size_t>(i - 1)] : nullptr);
    for (auto _ : state) {
        IntegrateSteps(series.params, series.XT.data(), series.XY.data(), [](std::int32_t) {},
                       [&](std::int32_t i, const StepForcing*) { return forcing[static_cast<std::size_t>(i)]; });
        benchmark::DoNotOptimize(series.XY.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainDoubleLoop(benchmark::State& state)
{
    DefaultSeries series(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        PlainDoubleLoop(series.params, series.XT.data(), series.XY.data());
        benchmark::DoNotOptimize(series.XY.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

constexpr int points = 10000000;
BENCHMARK(BM_PlainDoubleLoop)->Arg(points)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ConstantCosine, false>)->Name("BM_ExactRoundingFloor")->Arg(points)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ConstantCosineAtRest, false>)->Name("BM_ExactRoundingFloorAtRest")->Arg(points)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ExtendedCos, true>)->Name("BM_Integrate")->Arg(points)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ExtendedCos, false>)->Name("BM_IntegrateOnOneThread")->Arg(points)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ExactlyReducedCos, true>)->Name("BM_IntegrateWithExactlyReducedCos")->Arg(points)->Unit(benchmark::kMillisecond);

// The same three at 3·10^5 points, many times over, keeping the smallest
// time: this machine's timings swing between runs, and the smallest is the
// steadiest figure for comparing the floor, one thread and two, and the two
// extended types (run from each build in turn).
namespace {
double Smallest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}
}  // namespace
constexpr int shortRun = 300000;
BENCHMARK(BM_StepForcingDone)->Arg(shortRun)->Repetitions(20)->ComputeStatistics("min", Smallest)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ConstantCosineAtRest, false>)->Name("BM_StepFloorAtRest")->Arg(shortRun)->Repetitions(20)->ComputeStatistics("min", Smallest)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ConstantCosine, false>)->Name("BM_StepFloor")->Arg(shortRun)->Repetitions(20)->ComputeStatistics("min", Smallest)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ExtendedCos, false>)->Name("BM_StepOnOneThread")->Arg(shortRun)->Repetitions(20)->ComputeStatistics("min", Smallest)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrateBench<ExtendedCos, true>)->Name("BM_Step")->Arg(shortRun)->Repetitions(20)->ComputeStatistics("min", Smallest)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
