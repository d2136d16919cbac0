#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plot/curve_raster.h"
#include "plot/drawing_surface.h"
#include "plot/segment_raster.h"

// A drawing surface on a pixel buffer of its own (0xAARRGGBB rows, no
// padding, opaque). Every primitive writes the buffer directly, so every
// pixel is exactly where the arithmetic puts it, on every machine.
// The hot primitives are inline, for the renderer's direct calls.
class RasterSurface final : public DrawingSurface {
public:
    RasterSurface(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) override;
    void MoveTo(std::int64_t x, std::int64_t y) override
    {
        currentX_ = x;
        currentY_ = y;
    }
    void LineTo(std::int64_t x, std::int64_t y) override;
    void SetPixel(std::int64_t x, std::int64_t y, Color color) override;
    void TextOut(std::int64_t x, std::int64_t y, const std::string& text) override;
    void SetPenColor(Color color) override { pen_ = 0xFF000000u | color; }

    // Drawn straight into the pixels, as the union of its segments; it uses
    // neither the pen nor the current position.
    std::unique_ptr<Curve> BeginCurve(Color color, std::int64_t segments) override
    {
        return std::make_unique<CurveRaster>(curveMemory_, pixels_.data(), width_, height_,
                                             0xFF000000u | color, segments);
    }

    // The pixels, row by row; valid until the surface is destroyed.
    const std::uint32_t* Pixels() const { return pixels_.data(); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    CurveMemory curveMemory_;
    std::uint32_t pen_;
    std::int64_t currentX_ = 0;
    std::int64_t currentY_ = 0;
};

inline void RasterSurface::LineTo(std::int64_t x, std::int64_t y)
{
    std::uint32_t* pixels = pixels_.data();
    const std::uint32_t rgb = pen_;
    RasterizeSegment(currentX_, currentY_, x, y, width_, height_,
                     [pixels, rgb](std::int64_t index) { pixels[index] = rgb; });
    currentX_ = x;
    currentY_ = y;
}

inline void RasterSurface::SetPixel(std::int64_t x, std::int64_t y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = 0xFF000000u | color;
}

// A picture of a fixed size whose surface is created on first use.
class RasterPicture : public PlotPicture {
public:
    RasterPicture(int width, int height) : width_(width), height_(height) {}
    DrawingSurface& Surface() override;
    bool HasSurface() const { return surface_ != nullptr; }
    // Only once the surface exists.
    const RasterSurface& Drawn() const { return *surface_; }

private:
    int width_;
    int height_;
    std::unique_ptr<RasterSurface> surface_;
};
