/*
 * Fills, labels and the surface a picture creates on first use, all working on one opaque pixel
 * buffer kept row by row.
 */
#include "plot/raster_surface.h"

#include <algorithm>

#include "plot/label_font.h"

namespace {

std::uint32_t ToRgb(Color color)
{
    // The top byte makes the pixel opaque: red 0xFF0000 becomes 0xFFFF0000.
    return 0xFF000000u | color;
}

}  // namespace

RasterSurface::RasterSurface(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, ToRgb(colorWhite)),
      pen_(ToRgb(colorBlack))
{
}

void RasterSurface::FillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom)
{
    // Clipped to the raster first, so the row loop needs no tests: left -5 and right 10 become 0
    // and 10, which fills columns 0 to 9.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, width_);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t white = ToRgb(colorWhite);
    for (std::int64_t y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + y * width_ + x0, pixels_.begin() + y * width_ + x1, white);
}

void RasterSurface::TextOut(std::int64_t x, std::int64_t y, const std::string& text)
{
    DrawLabel(pixels_.data(), width_, height_, x, y, text, ToRgb(colorBlack));
    currentX_ = x + LabelWidth(text);
    currentY_ = y;
}

DrawingSurface& RasterPicture::Surface()
{
    // Later calls return the same surface, with what has been drawn on it.
    if (!surface_)
        surface_ = std::make_unique<RasterSurface>(width_, height_);
    return *surface_;
}
