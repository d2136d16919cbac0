// The batch tool's whole Compute of 10^7 points without details, on fresh
// pictures as the tool runs it: reserving and first touching both series,
// the integration, the extreme values and both drawings. Compare with
// BM_Integrate of the same run for the time spent outside the integration.
#include <benchmark/benchmark.h>

#include "compute/compute_command.h"
#include "plot/picture_sizes.h"
#include "plot/raster_surface.h"
#include "run/field_defaults.h"

namespace {

class DefaultInputs : public RunInputs {
public:
    std::string FieldText(Field field) const override
    {
        return field == Field::ek ? "10000000" : DefaultFieldText(field);
    }
    bool DetailsShown() const override { return false; }
};

class NoListing : public ListingSink {
public:
    void AppendLine(const std::string&) override {}
};

void BM_ComputeWithoutDetails(benchmark::State& state)
{
    for (auto _ : state) {
        RasterPicture iimg(timePlotWidth, timePlotHeight);
        RasterPicture iimg2(phasePlotWidth, phasePlotHeight);
        NoListing listing;
        ComputeAndDraw(DefaultInputs(), listing, ",", iimg, iimg2);
    }
}

}  // namespace

BENCHMARK(BM_ComputeWithoutDetails)->Unit(benchmark::kMillisecond)->Iterations(3);
