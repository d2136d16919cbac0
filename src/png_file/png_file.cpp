/*
 * Encodes the picture fully in memory before handing over any bytes, so a failed encoding returns
 * its message with the output file neither written to nor committed.
 */
#include "png_file/png_file.h"

#include <optional>

#include "platform/qt/output_file.h"
#include "plot/qt/raster_image.h"

std::string WritePng(const RasterSurface& surface, const std::string& path)
{
    OutputFile file(path);
    return WritePng(surface, file);
}

std::string WritePng(const RasterSurface& surface, OutputFile& file)
{
    const std::optional<QByteArray> png = PngOf(surface);
    if (!png)
        return "the picture cannot be encoded";
    file.Write(std::string_view(png->constData(), static_cast<std::size_t>(png->size())));
    return file.Commit();
}
