#include "plot/qt/raster_image.h"

#include <QBuffer>

QImage ViewOf(const RasterSurface& surface)
{
    // The format fits the buffer's opaque 0xFFRRGGBB words, and the stride is given in bytes.
    return QImage(reinterpret_cast<const uchar*>(surface.Pixels()), surface.Width(), surface.Height(),
                  surface.Width() * static_cast<qsizetype>(sizeof(std::uint32_t)), QImage::Format_RGB32);
}

QImage ImageOf(const RasterSurface& surface)
{
    return ViewOf(surface).copy();
}

QImage ImageOf(const RasterPicture& picture)
{
    return ImageOf(picture.Drawn());
}

std::optional<QByteArray> PngOf(const RasterSurface& surface)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The resolution written is 96 dpi, whatever screen the process has
    // (Qt takes it from the screen, or from none): one picture, one file.
    QImage image = ViewOf(surface);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}
