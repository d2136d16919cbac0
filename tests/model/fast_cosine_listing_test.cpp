// The fast cosine against the C library's cosl, through whole runs. The two
// extended cosines differ in their last bits now and then; where such a
// difference turns a rounding to double the other way, one point of the run
// differs in its last bit, the difference fades within a few steps, and
// rarely does it show in the 15 listed digits. These tests pin down that it
// happens nowhere else and for no other reason.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/integrate.h"
#include "run/number_text.h"
#include "support/mpfr_cosine.h"

namespace {

struct Series {
    std::vector<SamplePoint> XT, XY;
};

template <CosineFunction Cos>
Series Run(const OscillatorParams& p)
{
    Series s{std::vector<SamplePoint>(p.k), std::vector<SamplePoint>(p.k)};
    s.XT[0].X = s.XY[0].X = p.x0;
    s.XT[0].T = 0;
    s.XY[0].Y = p.y0;
    IntegrateWith<Cos>(p, s.XT.data(), s.XY.data(), [](std::int32_t) {}, false);
    return s;
}

OscillatorParams Inputs(double h, std::int32_t k, double A3)
{
    OscillatorParams p;
    p.h = h;
    p.k = k;
    p.A1 = 1.5;
    p.A2 = 5;
    p.A3 = A3;
    p.x0 = p.y0 = 0.01;
    return p;
}

bool SamePoint(const Series& a, const Series& b, std::int32_t n)
{
    return a.XY[n].X == b.XY[n].X && a.XY[n].Y == b.XY[n].Y && a.XT[n].T == b.XT[n].T;
}

std::string Listed(const Series& s, std::int32_t n)
{
    return FormatNumber(s.XY[n].X, ",") + " " + FormatNumber(s.XY[n].Y, ",");
}

struct Comparison {
    int differingPoints = 0;
    int differingListings = 0;
    bool lastPointSame = true;
};

// Compares the two runs point by point. Where a difference starts (the
// point before it is the same in both), the step that made it must have
// been handed different cosines, each within a hundredth of a double's ulp
// of the truth: that is the only admissible cause.
Comparison Compare(const OscillatorParams& p)
{
    const Series fast = Run<ExtendedCos>(p);
    const Series reference = Run<ExactlyReducedCos>(p);
    Comparison c;
    for (std::int32_t n = 1; n < p.k; ++n) {
        if (SamePoint(fast, reference, n))
            continue;
        ++c.differingPoints;
        if (Listed(fast, n) != Listed(reference, n))
            ++c.differingListings;
        if (!SamePoint(fast, reference, n - 1))
            continue;
        const StepForcing f = ForcingOfStep<ExtendedCos>(n - 1, p, nullptr);
        const StepForcing r = ForcingOfStep<ExactlyReducedCos>(n - 1, p, nullptr);
        EXPECT_TRUE(f.cStart != r.cStart || f.cMid != r.cMid || f.cEnd != r.cEnd) << "point " << n;
        for (double a : {f.aStart, f.aMid, f.aEnd}) {
            EXPECT_LT(ErrorInDoubleUlps(ExtendedCos(a), a), 0.002) << "point " << n;
            EXPECT_LT(ErrorInDoubleUlps(ExactlyReducedCos(a), a), 0.002) << "point " << n;
        }
    }
    c.lastPointSame = SamePoint(fast, reference, p.k - 1);
    return c;
}

}  // namespace

TEST(FastCosineListing, TheDefaultsAreIdentical)
{
    const Comparison c = Compare(Inputs(0.1, 1000, 5));
    EXPECT_EQ(c.differingPoints, 0);
}

TEST(FastCosineListing, LargeForcingArgumentsAreIdentical)
{
    // A3·t up to 2·10^11: past the fast reduction's 2^32, and fast forcing.
    EXPECT_EQ(Compare(Inputs(0.1, 20000, 1e8)).differingPoints, 0);
    const Comparison c = Compare(Inputs(0.1, 20000, 1000));
    EXPECT_LE(c.differingPoints, 20);
    EXPECT_EQ(c.differingListings, 0);
}

TEST(FastCosineListing, ALongRunDiffersOnlyInIsolatedLastDigits)
{
    // Measured: 439 of the 10^6 points differ in some bit, 94 of them in the
    // 15th listed digit; the first at point 19981 (Y: ...363385 against
    // ...363384). The last point is the same.
    const Comparison c = Compare(Inputs(0.1, 1000000, 5));
    EXPECT_LE(c.differingPoints, 1000);
    EXPECT_LE(c.differingListings, 200);
    EXPECT_TRUE(c.lastPointSame);
}
