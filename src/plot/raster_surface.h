#pragma once

#include <QFont>
#include <QImage>

#include "plot/drawing_surface.h"

// A drawing surface on a QImage. Fill, lines and pixels write the pixel
// buffer directly, so every pixel is exactly where the arithmetic puts it;
// only the text goes through QPainter.
class RasterSurface : public DrawingSurface {
public:
    RasterSurface(int width, int height);

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) override;
    void MoveTo(std::int64_t x, std::int64_t y) override;
    void LineTo(std::int64_t x, std::int64_t y) override;
    void SetPixel(std::int64_t x, std::int64_t y, Color color) override;
    void TextOut(std::int64_t x, std::int64_t y, const std::string& text) override;
    void SetPenColor(Color color) override { pen_ = color; }

    // The picture as it stands; a copy shares nothing with later drawing.
    const QImage& Image() const { return image_; }

private:
    QImage image_;
    QFont font_;
    Color pen_ = colorBlack;
    std::int64_t currentX_ = 0;
    std::int64_t currentY_ = 0;
};

// A picture of a fixed size whose surface is created on first use.
class RasterPicture : public PlotPicture {
public:
    RasterPicture(int width, int height) : width_(width), height_(height) {}
    DrawingSurface& Surface() override;
    bool HasSurface() const { return surface_ != nullptr; }
    // Only meaningful once the surface exists.
    const QImage& Image() const { return surface_->Image(); }

private:
    int width_;
    int height_;
    std::unique_ptr<RasterSurface> surface_;
};
