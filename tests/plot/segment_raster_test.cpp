/*
 * Checks RasterizeSegment, which hands the pixels of a segment to a callback as row-major indices,
 * against pixel sets written out by hand and against a separate computation of the same rounding
 * rule. Rasterize gathers the visited pixels in a set and checks each index on the way; Reference
 * walks one axis of the raster and works the pixels out in 128-bit integers. Random segments, near
 * and far, are then compared set against set, so the order of the visits is not checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

#include "plot/segment_raster.h"

namespace {

using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr std::int64_t W = 97;
constexpr std::int64_t H = 61;

Pixels Rasterize(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::int64_t W = ::W, std::int64_t H = ::H)
{
    Pixels pixels;
    RasterizeSegment(x0, y0, x1, y1, W, H, [&](std::int64_t index) {
        EXPECT_TRUE(index >= 0 && index < W * H) << index;
        // With W = 97, index 293 comes back as {293 % 97, 293 / 97} = {2, 3}. A set drops a
        // repeated pixel silently, so the result of insert is what reveals one.
        EXPECT_TRUE(pixels.insert({index % W, index / W}).second) << "pixel visited twice";
    });
    return pixels;
}

// The same definition, checked by brute force over the raster's columns (or
// rows) instead of by clipping.
Pixels Reference(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::int64_t W = ::W, std::int64_t H = ::H)
{
    // The ends may lie 2^63 or more apart, which a 64-bit difference cannot hold. The product i *
    // a below needs the 128 bits as well.
    const i128 dx = i128{x1} - x0, dy = i128{y1} - y0;
    const u128 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const u128 n = xMajor ? adx : ady, a = xMajor ? ady : adx;
    Pixels pixels;
    // A segment of one point has no pixels, since its end is left out; returning here also keeps
    // the divisions by n from dividing by zero.
    if (n == 0)
        return pixels;
    const i128 m0 = xMajor ? x0 : y0, c0 = xMajor ? y0 : x0;
    const i128 dm = xMajor ? dx : dy, dc = xMajor ? dy : dx;
    for (i128 m = 0; m < (xMajor ? W : H); ++m) {
        // Steps from the start along the longer axis, whichever way the segment runs. A negative i
        // lies before the start, and i == n is the end itself.
        const i128 i = dm > 0 ? m - m0 : m0 - m;
        if (i < 0 || i >= static_cast<i128>(n))
            continue;
        const u128 p = static_cast<u128>(i) * a;
        // Rounds i * a / n to the nearest integer, ties away from c0. From (20, 10) to (10, 5), n
        // = 10 and a = 5: i = 1 gives 5 / 10, a tie, so f = 1 and the pixel is (19, 9).
        const i128 f = static_cast<i128>(p / n + (2 * (p % n) >= n ? 1 : 0));
        const i128 c = dc >= 0 ? c0 + f : c0 - f;
        if (c < 0 || c >= (xMajor ? H : W))
            continue;
        pixels.insert(xMajor ? std::pair{static_cast<std::int64_t>(m), static_cast<std::int64_t>(c)}
                             : std::pair{static_cast<std::int64_t>(c), static_cast<std::int64_t>(m)});
    }
    return pixels;
}

}  // namespace

TEST(RasterizeSegment, StartIncludedEndLeftOutEightConnected)
{
    EXPECT_EQ(Rasterize(2, 3, 6, 3), (Pixels{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    EXPECT_EQ(Rasterize(6, 3, 2, 3), (Pixels{{6, 3}, {5, 3}, {4, 3}, {3, 3}}));
    EXPECT_EQ(Rasterize(5, 5, 5, 5), Pixels{});
    EXPECT_EQ(Rasterize(0, 0, 3, 3), (Pixels{{0, 0}, {1, 1}, {2, 2}}));
    // The arrowhead of the axes: ten columns, five rows.
    EXPECT_EQ(Rasterize(20, 10, 10, 5),
              (Pixels{{20, 10}, {19, 9}, {18, 9}, {17, 8}, {16, 8}, {15, 7}, {14, 7}, {13, 6},
                      {12, 6}, {11, 5}}));
}

TEST(RasterizeSegment, AgreesWithTheDefinitionAtEveryScale)
{
    std::mt19937_64 random(42);
    const std::int64_t scales[] = {100, 3000, 1ll << 31, 1ll << 40, (1ll << 62) + 12345};
    for (int trial = 0; trial < 20000; ++trial) {
        std::int64_t c[4];
        for (std::int64_t& v : c) {
            const std::int64_t scale = scales[random() % 5];
            // Scale 100 gives -60 to 139, a range around 40, which is on the raster in both axes.
            // The scale is drawn anew for each coordinate, so one end can be near and the other
            // far.
            v = static_cast<std::int64_t>(random() % (2 * static_cast<std::uint64_t>(scale))) - scale + 40;
        }
        ASSERT_EQ(Rasterize(c[0], c[1], c[2], c[3]), Reference(c[0], c[1], c[2], c[3]))
            << c[0] << "," << c[1] << " -> " << c[2] << "," << c[3];
    }
}

TEST(RasterizeSegment, AgreesWithTheDefinitionOnTheRaster)
{
    // Both ends on the raster, as almost every segment of a curve: short
    // segments, and on a wide raster ones too long to be worked out pixel by
    // pixel in double precision.
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::int64_t x0 = random() % W, y0 = random() % H, x1 = random() % W, y1 = random() % H;
        ASSERT_EQ(Rasterize(x0, y0, x1, y1), Reference(x0, y0, x1, y1)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
    constexpr std::int64_t wide = 70001, high = 23;
    for (int trial = 0; trial < 40; ++trial) {
        // Half of them at least 2^16 pixels long, in either direction.
        std::int64_t x0 = random() % wide, x1 = random() % wide;
        const std::int64_t y0 = random() % high, y1 = random() % high;
        if (trial % 2 == 0) {
            x0 = random() % (wide - (1 << 16));
            // wide - 2^16 is 4465, so x0 is at most 4464 and this modulus at least 1; x1 is then
            // at most 70000, the last column.
            x1 = x0 + (1 << 16) + static_cast<std::int64_t>(random() % (wide - (1 << 16) - x0));
            if (trial % 4 == 0)
                std::swap(x0, x1);
        }
        ASSERT_EQ(Rasterize(x0, y0, x1, y1, wide, high), Reference(x0, y0, x1, y1, wide, high))
            << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

TEST(RasterizeSegment, FarEndsDrawTheVisiblePartOfTheTrueSegment)
{
    const std::int64_t far = 1ll << 62;
    Pixels row;
    for (std::int64_t x = 0; x < W; ++x)
        row.insert({x, 17});
    // These ends are 2^63 apart, one more than int64 can hold, and still all 97 columns must
    // appear.
    EXPECT_EQ(Rasterize(-far, 17, far, 17), row);
    Pixels diagonal;
    for (std::int64_t i = 0; i < H; ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(Rasterize(-far, -far, far, far), diagonal);
    // Beyond the 32-bit range nothing wraps back onto the raster.
    EXPECT_EQ(Rasterize(10, (1ll << 32) + 5, 20, (1ll << 32) + 5), Pixels{});
    // The low 32 bits of INT64_MIN are zero, so rows cut to 32 bits would land on 0 to 3, inside
    // the raster.
    EXPECT_EQ(Rasterize(-far, INT64_MIN, far, INT64_MIN + 3), Pixels{});
}
