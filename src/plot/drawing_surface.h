#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plot/pixel.h"

// An RGB colour, 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color colorBlack = 0x000000;
inline constexpr Color colorWhite = 0xFFFFFF;
inline constexpr Color colorRed = 0xFF0000;
inline constexpr Color colorBlue = 0x0000FF;

// A polyline in one colour, drawn a batch of samples at a time: the first
// sample starts it, and every later one adds the segment from the sample
// before, with both of its ends.
class Curve {
public:
    virtual ~Curve() = default;
    virtual void Start(Pixel p) = 0;
    // At most `batch` samples at a time.
    virtual void Extend(const Pixel* samples, int count) = 0;
    // Puts on the surface what has been drawn so far; the polyline may go on.
    virtual void Finish() = 0;
    // Whether only the pixels the polyline sets count, so that fewer
    // segments setting the same pixels may stand in for a batch.
    virtual bool PixelsOnly() const = 0;

    static constexpr int batch = 256;
};

// The raster behind a plot picture, with the primitives the renderer draws
// with. Coordinates may lie anywhere in the signed 64-bit range: whatever
// falls outside the raster is clipped, never wrapped.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Paints with the white brush; the right column and bottom row are left out.
    virtual void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) = 0;
    virtual void MoveTo(std::int64_t x, std::int64_t y) = 0;
    // From the current position to (x, y): start pixel drawn, end pixel not.
    virtual void LineTo(std::int64_t x, std::int64_t y) = 0;
    virtual void SetPixel(std::int64_t x, std::int64_t y, Color color) = 0;
    // The text's cell, filled white first, with its top-left corner at (x, y);
    // the current position moves to the cell's right end.
    virtual void TextOut(std::int64_t x, std::int64_t y, const std::string& text) = 0;
    virtual void SetPenColor(Color color) = 0;
    // A polyline of up to `segments` segments in `color`. By default it is
    // drawn with the primitives above, sample by sample: pen colour, the
    // sample's pixel, a line to it.
    virtual std::unique_ptr<Curve> BeginCurve(Color color, std::int64_t segments);
};

// A plot picture: it creates its drawing surface, at its own size, the first
// time the surface is asked for.
class PlotPicture {
public:
    virtual ~PlotPicture() = default;
    virtual DrawingSurface& Surface() = 0;
};
