// The explorer's sweep: the orbit-diagram workload (A3 from 1.5 to 2 at
// A1 = 3, A2 = 5, 100 transient and 100 recorded periods of 256 steps),
// scaled down to `values` runs, on one and on two threads, in steps per
// second, with and without the Lyapunov exponent's tangent; the runs of a
// map's column (one A3, A2 varied) stepped together in groups of 1, 2, 4
// and 8; beside them the same steps with a plain double-precision RK4 from
// boost odeint, one run after another on one thread.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <vector>
#include <cmath>

#include "explore/stroboscopic_run.h"
#include "explore/sweep_runner.h"

#if __has_include(<boost/numeric/odeint.hpp>)
#include <boost/numeric/odeint.hpp>
#define KELVORA_HAVE_ODEINT 1
#endif

namespace {

constexpr std::int32_t values = 40;

SweepInputs OrbitWorkload()
{
    SweepInputs sweep;
    sweep.base.x0 = sweep.base.y0 = 0.01;
    sweep.base.A1 = 3;
    sweep.base.A2 = 5;
    sweep.varied = {{Field::ea3, 1.5, 2.0, values}};
    return sweep;
}

std::int64_t StepsOf(const SweepInputs& sweep)
{
    const StroboscopicInputs& b = sweep.base;
    return sweep.RunCount() * (b.transientPeriods + b.periods) * std::int64_t{b.stepsPerPeriod};
}

void BM_Sweep(benchmark::State& state)
{
    SweepInputs sweep = OrbitWorkload();
    const int threads = static_cast<int>(state.range(0));
    sweep.base.lyapunov = state.range(1) != 0;
    for (auto _ : state) {
        double last = 0;
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, threads,
                        [&](SweepResult&& result) { last = result.run.points.back().x; });
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * StepsOf(sweep));
    state.counters["steps_per_second_per_thread"] =
        benchmark::Counter(static_cast<double>(StepsOf(sweep)) / threads, benchmark::Counter::kIsIterationInvariantRate);
}

// Eight runs of one map column (A3 = 1.75, A2 from 4 to 6), run `group` at
// a time through RunStroboscopicGroup on this thread.
void BM_StroboscopicGroup(benchmark::State& state)
{
    const auto group = static_cast<std::size_t>(state.range(0));
    std::vector<StroboscopicInputs> runs(largestGroup);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].x0 = runs[i].y0 = 0.01;
        runs[i].A1 = 3;
        runs[i].A2 = 4 + 2.0 * static_cast<double>(i) / static_cast<double>(runs.size() - 1);
        runs[i].A3 = 1.75;
        runs[i].transientPeriods = 20;
        runs[i].periods = 20;
    }
    for (auto _ : state) {
        double last = 0;
        for (std::size_t first = 0; first < runs.size(); first += group) {
            const std::vector<StroboscopicInputs> together(runs.begin() + static_cast<std::ptrdiff_t>(first),
                                                           runs.begin() + static_cast<std::ptrdiff_t>(first + group));
            for (const StroboscopicRun& run : RunStroboscopicGroup(together))
                last += run.points.back().x;
        }
        benchmark::DoNotOptimize(last);
    }
    const std::int64_t steps = static_cast<std::int64_t>(runs.size()) * (20 + 20) * 256;
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_StroboscopicGroup)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

#if defined(KELVORA_HAVE_ODEINT)
// The same runs and steps in double precision, the stepper's own arithmetic.
void BM_OdeintSweep(benchmark::State& state)
{
    using State = std::array<double, 2>;
    const SweepInputs sweep = OrbitWorkload();
    for (auto _ : state) {
        double last = 0;
        for (std::int64_t i = 0; i < sweep.RunCount(); ++i) {
            const StroboscopicInputs in = PointOfSweep(sweep, i).inputs;
            const double h = 2 * M_PI / (in.A3 * in.stepsPerPeriod);
            const auto system = [&](const State& s, State& d, double t) {
                d[0] = s[1];
                d[1] = in.A1 * (1 - s[0] * s[0]) * s[1] - s[0] + in.A2 * std::cos(in.A3 * t);
            };
            boost::numeric::odeint::runge_kutta4<State> stepper;
            State s{in.x0, in.y0};
            double t = 0;
            for (std::int32_t period = 0; period < in.transientPeriods + in.periods; ++period)
                for (std::int32_t n = 0; n < in.stepsPerPeriod; ++n, t += h)
                    stepper.do_step(system, s, t, h);
            last = s[0];
        }
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * StepsOf(sweep));
}
BENCHMARK(BM_OdeintSweep)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

// Threads, and whether the Lyapunov exponent is worked out.
BENCHMARK(BM_Sweep)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
