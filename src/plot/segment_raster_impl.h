#pragma once
// Included by segment_raster.h only.

#include <algorithm>
#include <cstdint>

namespace segment_raster {

// A segment with both ends on the raster, walked as indexes into its rows:
// `n` steps along the major axis, each `majorStep` apart, and the minor
// offset of step i, ⌊(2·i·a + n) / 2n⌋ with twoA = 2a, twoN = 2n, taken
// `minorStep` at a time.
struct Walk {
    std::int64_t index;
    std::int64_t n;
    std::int64_t twoA;
    std::int64_t twoN;
    std::int64_t majorStep;
    std::int64_t minorStep;
};

inline Walk WalkOnRaster(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         std::int64_t width)
{
    const std::int64_t sdx = x1 - x0;
    const std::int64_t sdy = y1 - y0;
    const std::int64_t adx = sdx < 0 ? -sdx : sdx;
    const std::int64_t ady = sdy < 0 ? -sdy : sdy;
    const bool xMajor = adx >= ady;
    const std::int64_t n = xMajor ? adx : ady;
    const std::int64_t twoA = 2 * (xMajor ? ady : adx);
    const std::int64_t twoN = 2 * n;
    const std::int64_t xStep = sdx > 0 ? 1 : -1;
    const std::int64_t yStep = sdy > 0 ? width : -width;
    // Along the major axis the direction of its delta; along the minor
    // one, a zero delta never steps.
    const std::int64_t majorStep = xMajor ? xStep : yStep;
    const std::int64_t minorStep = xMajor ? (sdy >= 0 ? width : -width) : (sdx >= 0 ? 1 : -1);
    return {y0 * width + x0, n, twoA, twoN, majorStep, minorStep};
}

// Short segments, the bulk of a curve: every step's minor offset is worked
// out on its own in double precision. 2·i·a + n is exact, the quotient is
// within 2^-35 of the true one, whose fraction stays 2^-17 short of 1, so
// adding 2^-26 and truncating gives the floor. No step then waits for the
// one before it. For n < 2^16.
template <typename Plot>
void WalkShort(Walk w, Plot plot)
{
    const double inverse = 1.0 / static_cast<double>(w.twoN);
    std::int64_t numerator = w.n;
    for (std::int64_t i = 0; i < w.n; ++i) {
        const auto offset = static_cast<std::int64_t>(static_cast<double>(numerator) * inverse + 0x1p-26);
        plot(w.index + offset * w.minorStep);
        w.index += w.majorStep;
        numerator += w.twoA;
    }
}

// Longer segments step along: `numerator` is 2·i·a + n less the offset's
// multiples of 2n. Two pixels a turn, both worked out from the turn's start,
// which halves the chain of dependent steps that bounds the loop.
template <typename Plot>
void WalkLong(Walk w, Plot plot)
{
    std::int64_t numerator = w.n;
    std::int64_t i = 0;
    for (; i + 1 < w.n; i += 2) {
        plot(w.index);
        const std::int64_t first = numerator + w.twoA;
        const std::int64_t second = first + w.twoA;
        const std::int64_t firstCarry = first >= w.twoN;
        const std::int64_t carries = (second >= w.twoN) + (second >= 2 * w.twoN);
        plot(w.index + w.majorStep + firstCarry * w.minorStep);
        w.index += 2 * w.majorStep + carries * w.minorStep;
        numerator = second - carries * w.twoN;
    }
    if (i < w.n)
        plot(w.index);
}

// Any segment, its ends anywhere in the 64-bit range: clipped in 128-bit
// arithmetic to the steps whose pixels are on the raster, which are then
// walked with the same rounding.
template <typename Plot>
void WalkClipped(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::int64_t width, std::int64_t height, Plot plot)
{
    using i128 = __int128;
    using u128 = unsigned __int128;
    using u64 = std::uint64_t;

    const i128 dx = static_cast<i128>(x1) - x0;
    const i128 dy = static_cast<i128>(y1) - y0;
    const u64 adx = static_cast<u64>(dx < 0 ? -dx : dx);
    const u64 ady = static_cast<u64>(dy < 0 ? -dy : dy);
    const bool xMajor = adx >= ady;
    const u64 n = xMajor ? adx : ady;
    if (n == 0)
        return;
    const u64 a = xMajor ? ady : adx;
    const i128 m0 = xMajor ? x0 : y0;
    const i128 c0 = xMajor ? y0 : x0;
    const bool mForward = (xMajor ? dx : dy) > 0;
    const bool cForward = (xMajor ? dy : dx) >= 0;
    const i128 mLimit = xMajor ? width : height;
    const i128 cLimit = xMajor ? height : width;

    // Steps whose major coordinate is on the raster.
    i128 lo = 0;
    i128 hi = static_cast<i128>(n) - 1;
    if (mForward) {
        lo = std::max(lo, -m0);
        hi = std::min(hi, mLimit - 1 - m0);
    } else {
        lo = std::max(lo, m0 - mLimit + 1);
        hi = std::min(hi, m0);
    }
    if (lo > hi)
        return;

    // The minor offset of step i, rounded half away from the start.
    auto offset = [&](u128 i) -> u128 {
        const u128 p = i * a;
        const u128 q = p / n;
        const u128 r = p % n;
        return q + (2 * r >= n ? 1 : 0);
    };

    // Offsets whose minor coordinate is on the raster; the offset never
    // decreases along the segment, so the visible steps form one interval.
    const i128 fLo = cForward ? -c0 : c0 - cLimit + 1;
    const i128 fHi = cForward ? cLimit - 1 - c0 : c0;
    if (fHi < 0 || fLo > static_cast<i128>(a))
        return;
    if (fLo > 0 && static_cast<i128>(offset(static_cast<u128>(lo))) < fLo) {
        i128 first = lo, last = hi + 1;  // the first step reaching fLo lies in [first, last]
        while (first < last) {
            const i128 mid = first + (last - first) / 2;
            if (static_cast<i128>(offset(static_cast<u128>(mid))) >= fLo)
                last = mid;
            else
                first = mid + 1;
        }
        lo = first;
    }
    if (fHi < static_cast<i128>(a) && static_cast<i128>(offset(static_cast<u128>(hi))) > fHi) {
        i128 first = lo - 1, last = hi;  // the last step within fHi lies in [first, last]
        while (first < last) {
            const i128 mid = last - (last - first) / 2;
            if (static_cast<i128>(offset(static_cast<u128>(mid))) <= fHi)
                first = mid;
            else
                last = mid - 1;
        }
        hi = first;
    }
    if (lo > hi)
        return;

    // Walk the visible steps: q + r/n is i·a/n, advanced by a/n per step.
    u64 q = 0;
    u64 r = 0;
    if (lo > 0) {
        const u128 start = static_cast<u128>(lo) * a;
        q = static_cast<u64>(start / n);
        r = static_cast<u64>(start % n);
    }
    // Unsigned sums: a far-off start plus a large offset lands on the raster,
    // and the wrap-around of the intermediate value is exact.
    u64 m = static_cast<u64>(static_cast<std::int64_t>(mForward ? m0 + lo : m0 - lo));
    const u64 mStep = mForward ? 1 : ~u64{0};
    const u64 c = static_cast<u64>(static_cast<std::int64_t>(c0));
    for (std::int64_t count = static_cast<std::int64_t>(hi - lo) + 1; count > 0; --count) {
        const u64 f = q + (r >= n - r ? 1 : 0);
        const auto major = static_cast<std::int64_t>(m);
        const auto minor = static_cast<std::int64_t>(cForward ? c + f : c - f);
        plot(xMajor ? minor * width + major : major * width + minor);
        m += mStep;
        if (r >= n - a) {
            r -= n - a;
            ++q;
        } else {
            r += a;
        }
    }
}

}  // namespace segment_raster

template <typename Plot>
void RasterizeSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                      std::int64_t width, std::int64_t height, Plot plot)
{
    // Segments with both ends on the raster need no clipping and no wide
    // arithmetic: a running index steps along.
    constexpr std::int64_t rasterLimit = 1 << 30;
    if (x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < width && x1 < width && y0 < height &&
        y1 < height && width < rasterLimit && height < rasterLimit) {
        const segment_raster::Walk walk = segment_raster::WalkOnRaster(x0, y0, x1, y1, width);
        if (walk.n < (std::int64_t{1} << 16))
            segment_raster::WalkShort(walk, plot);
        else
            segment_raster::WalkLong(walk, plot);
        return;
    }
    segment_raster::WalkClipped(x0, y0, x1, y1, width, height, plot);
}
