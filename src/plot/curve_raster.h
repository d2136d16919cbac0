#pragma once
// A one-colour polyline on a raster of rows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plot/drawing_surface.h"
#include "plot/pixel.h"

// Sets exactly the pixels that drawing each segment of the polyline with both
// of its ends would set, but leaves out work that cannot change them: every
// pixel gets the same colour, so the picture is the union of the segments,
// whatever their order and however often each comes.
// - Samples that follow each other in one column make one vertical span,
//   set once (the time plot puts tens of thousands of samples in a column).
// - A segment with both ends on the raster is drawn only the first time it
//   comes (a settled orbit retraces the same segments over and over).
// - Pixels are first marked in a byte map, a quarter of the picture's size,
//   which stays in the cache where the picture would not; Finish paints them.

// The working memory of curve rasters, kept from one curve to the next: a
// long run's curve needs megabytes, and fresh pages for them every time would
// cost more than clearing the old ones.
struct CurveMemory {
    std::vector<std::uint8_t> marks;
    std::vector<std::uint32_t> drawn;
};

class CurveRaster final : public Curve {
public:
    // `segments` is how many segments the polyline may have; it sizes the
    // memory of segments drawn. The raster works in `memory` until it is gone.
    CurveRaster(CurveMemory& memory, std::uint32_t* pixels, std::int64_t width, std::int64_t height,
                std::uint32_t rgb, std::int64_t segments);

    // The first sample: it sets nothing by itself.
    void Start(Pixel p) override { last_ = p; }

    // The segments from the last sample through `count` more, each with both
    // of its ends.
    void Extend(const Pixel* samples, int count) override;

    // Paints what has been drawn so far; the polyline may go on afterwards.
    void Finish() override;

    bool PixelsOnly() const override { return true; }

private:
    // The key of the segment from a to b, or 0 if it is not remembered: its
    // ends must both be on the raster, not in one column, and it must be
    // long enough to be worth a look-up and short enough for the key.
    std::uint32_t KeyOf(Pixel a, Pixel b) const;
    std::size_t SlotOf(std::uint32_t key) const { return (key * std::uint64_t{0x9E3779B97F4A7C15u}) >> shift_; }
    // False if the segment with this key has been drawn already.
    bool Remember(std::uint32_t key);
    // Gives the memory its full size, or clears it once it has that.
    void MakeRoom();
    void MarkSpan(std::int64_t x, std::int64_t top, std::int64_t bottom);
    void DrawSegment(Pixel a, Pixel b);

    std::uint32_t* pixels_;
    std::vector<std::uint8_t>& marks_;
    std::int64_t width_;
    std::int64_t height_;
    std::uint32_t rgb_;
    Pixel last_{};
    bool spanOpen_ = false;
    std::int64_t spanTop_ = 0;
    std::int64_t spanBottom_ = 0;

    // Open addressing on the keys, 0 marking a free slot; at its full size
    // cleared when half full, which only costs drawing some segments again.
    // A key holds the start pixel's index above the two deltas, each in
    // deltaBits_ bits.
    std::vector<std::uint32_t>& drawn_;
    std::size_t mostSlots_ = 2;
    unsigned shift_ = 63;
    std::size_t filled_ = 0;
    unsigned deltaBits_ = 0;
    std::int64_t longestRemembered_ = 0;
};
