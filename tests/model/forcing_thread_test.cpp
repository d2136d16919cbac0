// The forcing produced on a second thread changes nothing a user sees: the
// detailed listing, both pictures and the failure (its text and the point
// where it arises) equal those of the single-threaded loop, run by run.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "failure.h"
#include "model/extreme_values.h"
#include "model/integrate.h"
#include "numeric/bit_cast.h"
#include "plot/picture_sizes.h"
#include "plot/plot_renderer.h"
#include "plot/raster_surface.h"
#include "run/listing_lines.h"
#include "support/extended_values.h"

namespace {

class Lines : public ListingSink {
public:
    void AppendLine(const std::string& line) override { text += line + "\n"; }
    std::string text;
};

struct Outcome {
    std::string listing;
    std::string failure;
    std::vector<std::uint32_t> timePlot;
    std::vector<std::uint32_t> phasePlot;
};

std::vector<std::uint32_t> PixelsOf(const RasterSurface& s)
{
    return std::vector<std::uint32_t>(s.Pixels(), s.Pixels() + s.Width() * s.Height());
}

// The run as the program makes it: every point listed as it is stored, the
// extreme values, both pictures; or the failure text after the points
// stored before it.
Outcome RunAsTheProgram(const OscillatorParams& p, bool secondProcessor)
{
    std::vector<SamplePoint> XT(static_cast<std::size_t>(p.k)), XY(static_cast<std::size_t>(p.k));
    XT[0] = {p.x0, 0.0};
    XY[0].X = p.x0;
    XY[0].Y = p.y0;
    Outcome outcome;
    Lines listing;
    try {
        AppendInitialBlock(listing, XT.data(), XY.data(), ",");
        IntegrateWith<ExtendedCos>(
            p, XT.data(), XY.data(),
            [&](std::int32_t n) { AppendPointBlock(listing, n, XT.data(), XY.data(), ","); }, secondProcessor);
        const ExtremeValues e = FindExtremes(XT.data(), XY.data(), p.k);
        AppendSummaryBlock(listing, e, ",");
        RasterSurface time(timePlotWidth, timePlotHeight), phase(phasePlotWidth, phasePlotHeight);
        DrawTimePlot(time, XT.data(), p.k, p.h, e.minX, e.maxX);
        DrawPhasePlot(phase, XY.data(), p.k, e.minX, e.maxX, e.minY, e.maxY);
        outcome.timePlot = PixelsOf(time);
        outcome.phasePlot = PixelsOf(phase);
    } catch (const Exception& failure) {
        outcome.failure = failure.Message();
    }
    outcome.listing = listing.text;
    return outcome;
}

OscillatorParams Params(std::int32_t k, double h = 0.1, double A3 = 5, double A2 = 5, double x0 = 0.01,
                        double y0 = 0.01)
{
    OscillatorParams p;
    p.k = k;
    p.h = h;
    p.A1 = 1.5;
    p.A2 = A2;
    p.A3 = A3;
    p.x0 = x0;
    p.y0 = y0;
    return p;
}

constexpr std::int32_t threshold = forcingThreadSteps;
constexpr std::int32_t block = ForcingRing<ExtendedCos>::blockSteps;
// The ring of the shorter runs below.
constexpr std::int32_t ring = ForcingRing<ExtendedCos>::Capacity(threshold);

}  // namespace

TEST(ForcingThread, EveryRunAsOnOneThread)
{
    struct Case {
        const char* name;
        OscillatorParams p;
        const char* failure;
    };
    const Case cases[] = {
        {"the defaults", Params(1000), ""},
        {"a million points", Params(1000000), ""},
        {"one step below the threshold", Params(threshold), ""},
        {"the threshold", Params(threshold + 1), ""},
        {"a block and one step more", Params(threshold + block + 2), ""},
        {"a whole ring", Params(4 * ring + 1), ""},
        {"a ring and one step", Params(4 * ring + 2), ""},
        {"negative h", Params(50000, -0.1), ""},
        // The forcing argument reaches 2^53 at step 90,072: NaN from there
        // on, found by the extreme values.
        {"a NaN forcing", Params(100000, 0.1, 1e12), "Invalid floating point operation"},
        // At rest, so that only the time can overflow: i·h passes the double
        // range at step 17,977, in the middle of a block, inside the forcing.
        {"the time overflows", Params(20000, 1e304, 0, 0, 0, 0), "Floating point overflow"},
        // The forcing argument overflows first (A3·t beyond the range).
        {"the argument overflows", Params(30000, 1e10, 1e294, 0, 0, 0), "Floating point overflow"},
    };
    for (const Case& c : cases) {
        const Outcome one = RunAsTheProgram(c.p, false);
        const Outcome two = RunAsTheProgram(c.p, true);
        EXPECT_EQ(one.failure, c.failure) << c.name;
        EXPECT_EQ(two.failure, one.failure) << c.name;
        EXPECT_GT(one.listing.size(), 0u) << c.name;
        EXPECT_TRUE(two.listing == one.listing) << c.name;
        EXPECT_TRUE(two.timePlot == one.timePlot) << c.name;
        EXPECT_TRUE(two.phasePlot == one.phasePlot) << c.name;
    }
}

TEST(ForcingThread, AFailureInTheObserverStopsAndJoinsTheProducer)
{
    // The listing fails at a point in the middle of a block, long before the
    // producer is done: the failure comes out, and nothing is left running.
    const OscillatorParams p = Params(200000);
    std::vector<SamplePoint> XT(static_cast<std::size_t>(p.k)), XY(static_cast<std::size_t>(p.k));
    XT[0] = {p.x0, 0.0};
    XY[0].X = p.x0;
    XY[0].Y = p.y0;
    std::int32_t last = 0;
    EXPECT_THROW(IntegrateWith<ExtendedCos>(
                     p, XT.data(), XY.data(),
                     [&](std::int32_t n) {
                         last = n;
                         if (n == 30000 + block / 2)
                             throw EOutOfMemory();
                     },
                     true),
                 EOutOfMemory);
    EXPECT_EQ(last, 30000 + block / 2);
}

TEST(ForcingThread, EveryRingSizeGivesEachStepItsOwnForcing)
{
    // Each size of ring the runs use, over runs that end on and around its
    // block and lap edges: step by step, the very bits ForcingOfStep gives.
    // Once a lap this side pauses, so that the producer goes as far ahead as
    // the ring lets it.
    const auto same = [](const StepForcing& a, const StepForcing& b) {
        const auto sameDouble = [](double x, double y) { return BitCast<std::uint64_t>(x) == BitCast<std::uint64_t>(y); };
        return sameDouble(a.t, b.t) && sameDouble(a.tEnd, b.tEnd) && sameDouble(a.aStart, b.aStart) &&
               sameDouble(a.aMid, b.aMid) && sameDouble(a.aEnd, b.aEnd) && SameBits(a.cStart, b.cStart) &&
               SameBits(a.cMid, b.cMid) && SameBits(a.cEnd, b.cEnd) && a.overflow == b.overflow;
    };
    const OscillatorParams p = Params(0);
    for (const std::int32_t capacity : {8 * block, 16 * block, 32 * block, 64 * block}) {
        for (const std::int32_t steps : {block - 1, capacity, capacity + 1, 3 * capacity + block / 2}) {
            ForcingRing<ExtendedCos> forcingRing(p, steps, capacity);
            StepForcing previous{};
            for (std::int32_t i = 0; i < steps; ++i) {
                if (i % capacity == block / 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const StepForcing expected = ForcingOfStep<ExtendedCos>(i, p, i > 0 ? &previous : nullptr);
                ASSERT_TRUE(same(forcingRing.Take(i), expected)) << capacity << " " << steps << " " << i;
                previous = expected;
            }
        }
    }
}

TEST(ForcingThread, TheRingGrowsWithTheRun)
{
    const auto blocks = [](std::int32_t steps) { return ForcingRing<ExtendedCos>::Capacity(steps) / block; };
    EXPECT_EQ(blocks(forcingThreadSteps), 8);
    EXPECT_EQ(blocks(999999), 16);
    EXPECT_EQ(blocks(9999999), 64);
    EXPECT_EQ(blocks(INT32_MAX - 1), 64);
}
