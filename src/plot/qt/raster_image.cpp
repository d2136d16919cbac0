#include "plot/qt/raster_image.h"

#include <QBuffer>
#include <QByteArray>

#include "platform/qt/output_file.h"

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

std::string WritePng(const RasterSurface& surface, const std::string& path)
{
    OutputFile file(path);
    return WritePng(surface, file);
}

std::string WritePng(const RasterSurface& surface, OutputFile& file)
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
        return "the picture cannot be encoded";
    file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    return file.Commit();
}
