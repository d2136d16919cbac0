#include "plot/qt/raster_image.h"

QImage ViewOf(const RasterSurface& surface)
{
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
