#include "plot/curve_raster.h"

#include <algorithm>
#include <bit>

#include "plot/segment_raster.h"

namespace {

// The memory starts small, enough for curves that remember little, and grows
// once, in one step so as to allocate only once more, to room for this many
// segments (8 MiB of slots) or for all of the polyline's, whichever is less.
constexpr std::int64_t rememberedLimit = std::int64_t{1} << 20;
constexpr std::size_t firstSlots = std::size_t{1} << 14;
// Shorter segments are cheaper to draw again than to look up.
constexpr std::int64_t shortestRemembered = 4;

void Prefetch(const void* address)
{
#if defined(__x86_64__)
    // GCC drops a __builtin_prefetch whose memory it sees no use of.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

}  // namespace

CurveRaster::CurveRaster(CurveMemory& memory, std::uint32_t* pixels, std::int64_t width,
                         std::int64_t height, std::uint32_t rgb, std::int64_t segments)
    : pixels_(pixels), marks_(memory.marks), width_(width), height_(height), rgb_(rgb), drawn_(memory.drawn)
{
    marks_.assign(static_cast<std::size_t>(width * height), 0);
    drawn_.assign(mostSlots_, 0);
    // A key holds a pixel index and two deltas in 32 bits; on rasters too
    // large to leave the deltas a useful range, nothing is remembered.
    if (segments <= 0 || width <= 0 || height <= 0)
        return;
    const int pixelBits = std::bit_width(static_cast<std::uint64_t>(width * height - 1));
    if (pixelBits > 32 - 2 * 5)
        return;
    deltaBits_ = static_cast<unsigned>(32 - pixelBits) / 2;
    longestRemembered_ = (std::int64_t{1} << (deltaBits_ - 1)) - 1;
    mostSlots_ = std::bit_ceil(static_cast<std::size_t>(2 * std::min(segments, rememberedLimit)));
    const std::size_t slots = std::min(mostSlots_, firstSlots);
    drawn_.assign(slots, 0);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
}

inline std::uint32_t CurveRaster::KeyOf(Pixel a, Pixel b) const
{
    // Unsigned throughout: the ends may lie anywhere, and the tests are
    // combined without branches.
    using u64 = std::uint64_t;
    const u64 w = static_cast<u64>(width_);
    const u64 h = static_cast<u64>(height_);
    const bool onRaster = static_cast<u64>(a.x) < w && static_cast<u64>(a.y) < h &&
                          static_cast<u64>(b.x) < w && static_cast<u64>(b.y) < h;
    const u64 dx = static_cast<u64>(b.x) - static_cast<u64>(a.x);
    const u64 dy = static_cast<u64>(b.y) - static_cast<u64>(a.y);
    // |d| ≤ longest as one unsigned comparison of d + longest.
    const u64 longest = static_cast<u64>(longestRemembered_);
    const u64 shortest = static_cast<u64>(shortestRemembered - 1);
    const bool fits = dx + longest <= 2 * longest && dy + longest <= 2 * longest;
    const bool worth = dx + shortest > 2 * shortest || dy + shortest > 2 * shortest;
    const u64 mask = (u64{1} << deltaBits_) - 1;
    const u64 key = (static_cast<u64>(a.y) * w + static_cast<u64>(a.x)) << 2 * deltaBits_ |
                    (dx & mask) << deltaBits_ | (dy & mask);
    // A key is never 0, as dx is not. Without keys `longest` is 0, so that
    // nothing fits.
    const bool remembered = onRaster && fits && worth && dx != 0;
    return static_cast<std::uint32_t>(key) & -static_cast<std::uint32_t>(remembered);
}

inline bool CurveRaster::Remember(std::uint32_t key)
{
    const std::size_t mask = drawn_.size() - 1;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
        if (drawn_[i] == key)
            return false;
        if (drawn_[i] == 0) {
            drawn_[i] = key;
            if (++filled_ > drawn_.size() / 2)
                MakeRoom();
            return true;
        }
    }
}

void CurveRaster::Extend(const Pixel* samples, int count)
{
    // The keys first, with their slots fetched, so that the memory is there
    // by the time each segment comes to be drawn. Segments within a column
    // need no key: they only widen the span.
    std::uint32_t keys[batch];
    Pixel from = last_;
    for (int i = 0; i < count; ++i) {
        if (samples[i].x != from.x) {
            keys[i] = KeyOf(from, samples[i]);
            if (keys[i] != 0)
                Prefetch(drawn_.data() + SlotOf(keys[i]));
        }
        from = samples[i];
    }
    // The state in locals: the marks written in between could alias members.
    Pixel last = last_;
    bool spanOpen = spanOpen_;
    std::int64_t top = spanTop_;
    std::int64_t bottom = spanBottom_;
    for (int i = 0; i < count; ++i) {
        const Pixel p = samples[i];
        if (p.x == last.x) {
            if (!spanOpen) {
                spanOpen = true;
                top = bottom = last.y;
            }
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        } else {
            if (spanOpen) {
                spanOpen = false;
                MarkSpan(last.x, top, bottom);
            }
            if (keys[i] == 0 || Remember(keys[i]))
                DrawSegment(last, p);
        }
        last = p;
    }
    last_ = last;
    spanOpen_ = spanOpen;
    spanTop_ = top;
    spanBottom_ = bottom;
}

void CurveRaster::MakeRoom()
{
    if (drawn_.size() == mostSlots_) {
        std::fill(drawn_.begin(), drawn_.end(), 0);
        filled_ = 0;
        return;
    }
    const std::vector<std::uint32_t> old = drawn_;
    drawn_.assign(mostSlots_, 0);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(mostSlots_));
    const std::size_t mask = drawn_.size() - 1;
    for (const std::uint32_t key : old) {
        if (key == 0)
            continue;
        std::size_t i = SlotOf(key);
        while (drawn_[i] != 0)
            i = (i + 1) & mask;
        drawn_[i] = key;
    }
}

void CurveRaster::MarkSpan(std::int64_t x, std::int64_t top, std::int64_t bottom)
{
    if (x < 0 || x >= width_)
        return;
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= std::min(bottom, height_ - 1); ++y)
        marks_[static_cast<std::size_t>(y * width_ + x)] = 1;
}

void CurveRaster::DrawSegment(Pixel a, Pixel b)
{
    std::uint8_t* marks = marks_.data();
    RasterizeSegment(a.x, a.y, b.x, b.y, width_, height_, [marks](std::int64_t index) { marks[index] = 1; });
    if (b.x >= 0 && b.y >= 0 && b.x < width_ && b.y < height_)
        marks[b.y * width_ + b.x] = 1;
}

void CurveRaster::Finish()
{
    if (spanOpen_) {
        spanOpen_ = false;
        MarkSpan(last_.x, spanTop_, spanBottom_);
    }
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i])
            pixels_[i] = rgb_;
}
