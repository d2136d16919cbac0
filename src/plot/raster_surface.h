#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QFont>
#include <QImage>

#include "plot/drawing_surface.h"
#include "plot/segment_raster.h"

// A drawing surface on a pixel buffer of its own (RGB32 rows, no padding).
// Fill, lines and pixels write the buffer directly, so every pixel is exactly
// where the arithmetic puts it; only the text goes through QPainter.
//
// A curve of millions of samples retraces the same short segments over and
// over. Drawing a segment again in the same colour changes nothing as long as
// no pixel has been written in another colour since, so the surface keeps the
// segments it has drawn since the last write in another colour and skips
// their repeats.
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

    // A copy of the picture as it stands, which later drawing leaves alone.
    QImage Image() const;
    // The picture itself, valid until the next drawing; for painting it.
    QImage View() const;

private:
    // Every pixel written in a colour other than the one of the segments
    // remembered makes them stale.
    void Wrote(QRgb color)
    {
        if (color != rememberedColor_) {
            remembered_.fill(noSegment);
            rememberedColor_ = color;
        }
    }

    static constexpr std::uint64_t noSegment = ~std::uint64_t{0};
    static constexpr int rememberedBits = 14;

    int width_;
    int height_;
    std::vector<QRgb> pixels_;
    QFont font_;
    QRgb pen_;
    std::int64_t currentX_ = 0;
    std::int64_t currentY_ = 0;
    QRgb rememberedColor_ = 0;
    std::array<std::uint64_t, std::size_t{1} << rememberedBits> remembered_;
};

inline void RasterSurface::LineTo(std::int64_t x, std::int64_t y)
{
    const std::int64_t x0 = currentX_;
    const std::int64_t y0 = currentY_;
    currentX_ = x;
    currentY_ = y;
    // Segments on the raster (coordinates below 2^16) are remembered by their
    // ends, in a table indexed by a hash of them.
    const bool small = ((x0 | y0 | x | y) & ~std::int64_t{0xFFFF}) == 0;
    std::uint64_t* slot = nullptr;
    std::uint64_t key = 0;
    if (small) {
        Wrote(pen_);
        key = static_cast<std::uint64_t>(x0) << 48 | static_cast<std::uint64_t>(y0) << 32 |
              static_cast<std::uint64_t>(x) << 16 | static_cast<std::uint64_t>(y);
        slot = &remembered_[(key * 0x9E3779B97F4A7C15ull) >> (64 - rememberedBits)];
        if (*slot == key)
            return;
    } else {
        Wrote(0);  // a far segment is not remembered, and forgets the others
    }
    QRgb* pixels = pixels_.data();
    const QRgb rgb = pen_;
    RasterizeSegment(x0, y0, x, y, width_, height_,
                     [pixels, rgb](std::int64_t index) { pixels[index] = rgb; });
    if (slot)
        *slot = key;
}

inline void RasterSurface::SetPixel(std::int64_t x, std::int64_t y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const QRgb rgb = 0xFF000000u | color;
    Wrote(rgb);
    pixels_[static_cast<std::size_t>(y * width_ + x)] = rgb;
}

// A picture of a fixed size whose surface is created on first use.
class RasterPicture : public PlotPicture {
public:
    RasterPicture(int width, int height) : width_(width), height_(height) {}
    DrawingSurface& Surface() override;
    bool HasSurface() const { return surface_ != nullptr; }
    // Only meaningful once the surface exists.
    QImage Image() const { return surface_->Image(); }
    QImage View() const { return surface_->View(); }

private:
    int width_;
    int height_;
    std::unique_ptr<RasterSurface> surface_;
};
