#include "plot/raster_surface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

#include "plot/segment_raster.h"

namespace {

QRgb ToRgb(Color color)
{
    return 0xFF000000u | color;
}

}  // namespace

RasterSurface::RasterSurface(int width, int height)
    : image_(width, height, QImage::Format_RGB32), font_(QGuiApplication::font())
{
    image_.fill(Qt::white);
    // The user-interface face at 8 points, which is 11 pixels at 96 pixels per
    // inch; pixels keep the labels the same size whatever the screen says.
    font_.setPixelSize(11);
}

void RasterSurface::FillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom)
{
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, Width());
    const std::int64_t y1 = std::min<std::int64_t>(bottom, Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const QRgb white = ToRgb(colorWhite);
    for (std::int64_t y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(line + x0, line + x1, white);
    }
}

void RasterSurface::MoveTo(std::int64_t x, std::int64_t y)
{
    currentX_ = x;
    currentY_ = y;
}

void RasterSurface::LineTo(std::int64_t x, std::int64_t y)
{
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const QRgb rgb = ToRgb(pen_);
    RasterizeSegment(currentX_, currentY_, x, y, Width(), Height(),
                     [&](std::int64_t px, std::int64_t py) {
                         reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
                     });
    currentX_ = x;
    currentY_ = y;
}

void RasterSurface::SetPixel(std::int64_t x, std::int64_t y, Color color)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = ToRgb(color);
}

void RasterSurface::TextOut(std::int64_t x, std::int64_t y, const std::string& text)
{
    const QString label = QString::fromStdString(text);
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(label);
    // Labels are drawn at the fixed spots of the axes, well inside int range.
    const QRect cell(static_cast<int>(x), static_cast<int>(y), width, metrics.height());
    QPainter painter(&image_);
    painter.setFont(font_);
    // A glyph may overhang its advance; nothing of the label leaves its cell.
    painter.setClipRect(cell);
    painter.fillRect(cell, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, label);
    painter.end();
    currentX_ = x + width;
    currentY_ = y;
}

DrawingSurface& RasterPicture::Surface()
{
    if (!surface_)
        surface_ = std::make_unique<RasterSurface>(width_, height_);
    return *surface_;
}
