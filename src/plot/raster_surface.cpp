#include "plot/raster_surface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>


namespace {

QRgb ToRgb(Color color)
{
    return 0xFF000000u | color;
}

}  // namespace

RasterSurface::RasterSurface(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, ToRgb(colorWhite)),
      font_(QGuiApplication::font()),
      pen_(ToRgb(colorBlack))
{
    // The user-interface face at 8 points, which is 11 pixels at 96 pixels per
    // inch; pixels keep the labels the same size whatever the screen says.
    font_.setPixelSize(11);
}

QImage RasterSurface::View() const
{
    return QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                  width_ * static_cast<qsizetype>(sizeof(QRgb)), QImage::Format_RGB32);
}

QImage RasterSurface::Image() const
{
    return View().copy();
}

void RasterSurface::FillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom)
{
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, width_);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const QRgb white = ToRgb(colorWhite);
    for (std::int64_t y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + y * width_ + x0, pixels_.begin() + y * width_ + x1, white);
}

void RasterSurface::TextOut(std::int64_t x, std::int64_t y, const std::string& text)
{
    const QString label = QString::fromStdString(text);
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(label);
    // Labels are drawn at the fixed spots of the axes, well inside int range.
    const QRect cell(static_cast<int>(x), static_cast<int>(y), width, metrics.height());
    QImage target(reinterpret_cast<uchar*>(pixels_.data()), width_, height_,
                  width_ * static_cast<qsizetype>(sizeof(QRgb)), QImage::Format_RGB32);
    QPainter painter(&target);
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
