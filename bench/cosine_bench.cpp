// Throughput of the fast extended cosine and of the exactly reduced one on the
// same arguments,
// spread like the forcing arguments of long runs (0 to 5·10^6).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numeric/cosine.h"

namespace {

const std::vector<double>& Arguments()
{
    static const std::vector<double> arguments = [] {
        std::mt19937_64 random(1);
        std::vector<double> a(1 << 16);
        for (double& x : a)
            x = std::uniform_real_distribution<double>(0, 5e6)(random);
        return a;
    }();
    return arguments;
}

template <CosineFunction Cos>
void CosineBench(benchmark::State& state)
{
    const std::vector<double>& arguments = Arguments();
    for (auto _ : state) {
        Extended sum = 0;
        for (double a : arguments)
            sum += Cos(a);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

Extended InlineExtendedCos(double a)
{
    return ExtendedCos(a);
}

}  // namespace

BENCHMARK(CosineBench<InlineExtendedCos>)->Name("BM_ExtendedCos");
BENCHMARK(CosineBench<ExactlyReducedCos>)->Name("BM_ExactlyReducedCos");
