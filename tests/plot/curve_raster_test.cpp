#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "plot/curve_raster.h"
#include "plot/segment_raster.h"

namespace {

constexpr std::uint32_t background = 0xFFFFFFFF;
constexpr std::uint32_t ink = 0xFFFF0000;

struct Raster {
    std::int64_t width, height;
    std::vector<std::uint32_t> pixels;
    Raster(std::int64_t w, std::int64_t h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), background)
    {
    }
};

// Every segment on its own: its pixels with the end left out, then the end.
Raster DrawSegmentBySegment(std::int64_t w, std::int64_t h, const std::vector<Pixel>& curve)
{
    Raster r(w, h);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Pixel a = curve[i - 1], b = curve[i];
        RasterizeSegment(a.x, a.y, b.x, b.y, w, h, [&](std::int64_t index) { r.pixels[index] = ink; });
        if (b.x >= 0 && b.y >= 0 && b.x < w && b.y < h)
            r.pixels[b.y * w + b.x] = ink;
    }
    return r;
}

// Through the curve raster, in batches of varied sizes, finishing now and
// then in between as a failed sample would.
Raster DrawAsCurve(std::int64_t w, std::int64_t h, const std::vector<Pixel>& curve,
                   std::int64_t segments, std::mt19937_64& random)
{
    Raster r(w, h);
    CurveMemory memory;
    CurveRaster raster(memory, r.pixels.data(), w, h, ink, segments);
    if (curve.empty())
        return r;
    raster.Start(curve[0]);
    for (std::size_t i = 1; i < curve.size();) {
        const auto n = std::min<std::size_t>(curve.size() - i, 1 + random() % Curve::batch);
        raster.Extend(curve.data() + i, static_cast<int>(n));
        if (random() % 8 == 0)
            raster.Finish();
        i += n;
    }
    raster.Finish();
    return r;
}

struct Case {
    const char* name;
    std::int64_t width, height;
    std::function<std::vector<Pixel>(std::mt19937_64&)> curve;
};

// Laps of a wobbling ellipse: the same segments again and again.
std::vector<Pixel> Orbit(std::mt19937_64& random, std::int64_t w, std::int64_t h, int samples)
{
    std::vector<Pixel> curve;
    std::uniform_int_distribution<int> wobble(-1, 1);
    for (int i = 0; i < samples; ++i) {
        const double angle = i * 0.1;
        curve.push_back({static_cast<std::int64_t>(w / 2 + (w / 2.5) * std::cos(angle)) + wobble(random),
                         static_cast<std::int64_t>(h / 2 + (h / 2.5) * std::sin(angle)) + wobble(random)});
    }
    return curve;
}

}  // namespace

TEST(CurveRaster, SetsThePixelsOfEverySegmentWithBothEnds)
{
    const Case cases[] = {
        {"orbit", 489, 401, [](std::mt19937_64& r) { return Orbit(r, 489, 401, 60000); }},
        {"columns across the edges", 61, 37,
         [](std::mt19937_64& r) {
             // Runs of samples in one column, some above and below the
             // raster, some in columns off it.
             std::vector<Pixel> curve;
             std::uniform_int_distribution<std::int64_t> y(-20, 56), run(1, 40), x(-3, 63);
             while (curve.size() < 20000) {
                 const std::int64_t column = x(r);
                 for (std::int64_t n = run(r); n > 0; --n)
                     curve.push_back({column, y(r)});
             }
             return curve;
         }},
        {"far off and back", 97, 61,
         [](std::mt19937_64& r) {
             std::vector<Pixel> curve;
             std::uniform_int_distribution<std::int64_t> near(-10, 110), far(-(std::int64_t{1} << 62),
                                                                            std::int64_t{1} << 62);
             for (int i = 0; i < 3000; ++i)
                 curve.push_back(i % 7 == 3 ? Pixel{far(r), near(r)} : i % 11 == 5 ? Pixel{near(r), far(r)}
                                                                                    : Pixel{near(r), near(r)});
             return curve;
         }},
        {"long and short steps repeated", 300, 200,
         [](std::mt19937_64& r) {
             // A path of steps from 0 to 90 pixels, retraced many times:
             // both sides of every length limit, remembered or not.
             std::vector<Pixel> path{{150, 100}};
             std::uniform_int_distribution<std::int64_t> step(-90, 90), small(-4, 4);
             for (int i = 0; i < 200; ++i) {
                 const std::int64_t sx = i % 3 == 0 ? small(r) : step(r), sy = i % 5 == 0 ? small(r) : step(r);
                 path.push_back({std::clamp<std::int64_t>(path.back().x + sx, 0, 299),
                                 std::clamp<std::int64_t>(path.back().y + sy, 0, 199)});
             }
             std::vector<Pixel> curve;
             for (int lap = 0; lap < 30; ++lap)
                 curve.insert(curve.end(), path.begin(), path.end());
             return curve;
         }},
        {"pairs that differ in one bit of a delta", 489, 401,
         [](std::mt19937_64&) {
             // From one start to two ends whose deltas differ in a single
             // bit, each segment on its own: from its end straight up off the
             // raster, across, and down onto the next start.
             std::vector<Pixel> curve;
             constexpr std::int64_t above = -1000000;
             auto segment = [&](Pixel a, Pixel b) {
                 curve.insert(curve.end(), {Pixel{a.x, above}, a, b, Pixel{b.x, above}});
             };
             std::int64_t x = 70;
             for (const std::int64_t base : {4, 7, -5, -64 + 4, 63 - 32}) {
                 for (int bit = 0; bit < 6; ++bit) {
                     for (const bool alongX : {true, false}) {
                         const std::int64_t other = base ^ (std::int64_t{1} << bit);
                         const Pixel a{x, 200};
                         segment(a, alongX ? Pixel{a.x + base, a.y + 9} : Pixel{a.x + 9, a.y + base});
                         segment(a, alongX ? Pixel{a.x + other, a.y + 9} : Pixel{a.x + 9, a.y + other});
                         x = x % 350 + 7;
                     }
                 }
             }
             return curve;
         }},
        {"one sample", 20, 20, [](std::mt19937_64&) { return std::vector<Pixel>{{5, 5}}; }},
        {"one pixel again and again", 20, 20, [](std::mt19937_64&) { return std::vector<Pixel>(50, Pixel{7, 3}); }},
        {"raster too large to remember", 4097, 1025,
         [](std::mt19937_64& r) { return Orbit(r, 4097, 1025, 3000); }},
    };
    for (const Case& c : cases) {
        std::mt19937_64 random(42);
        const std::vector<Pixel> curve = c.curve(random);
        const Raster expected = DrawSegmentBySegment(c.width, c.height, curve);
        const auto segments = static_cast<std::int64_t>(curve.size()) - 1;
        // Room for all the segments, and room for so few that the memory
        // is cleared again and again.
        for (const std::int64_t room : {segments, std::int64_t{7}}) {
            const Raster drawn = DrawAsCurve(c.width, c.height, curve, room, random);
            std::int64_t wrong = 0;
            for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
                wrong += drawn.pixels[i] != expected.pixels[i];
            EXPECT_EQ(wrong, 0) << c.name << ", room for " << room;
        }
        if (curve.size() > 1) {
            EXPECT_NE(std::count(expected.pixels.begin(), expected.pixels.end(), ink), 0) << c.name;
        }
    }
}
