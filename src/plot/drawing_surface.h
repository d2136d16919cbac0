#pragma once

#include <cstdint>
#include <string>

// An RGB colour, 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color colorBlack = 0x000000;
inline constexpr Color colorWhite = 0xFFFFFF;
inline constexpr Color colorRed = 0xFF0000;
inline constexpr Color colorBlue = 0x0000FF;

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
};

// A plot picture: it creates its drawing surface, at its own size, the first
// time the surface is asked for.
class PlotPicture {
public:
    virtual ~PlotPicture() = default;
    virtual DrawingSurface& Surface() = 0;
};
