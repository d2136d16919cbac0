#pragma once
// The pictures as Qt images, for the edges that need them: painting,
// the clipboard, PNG files' bytes.

#include <optional>

#include <QByteArray>
#include <QImage>

#include "plot/raster_surface.h"

// A copy of the picture as it stands, which later drawing leaves alone.
QImage ImageOf(const RasterSurface& surface);
QImage ImageOf(const RasterPicture& picture);

// The picture itself, valid until the next drawing: for painting it.
QImage ViewOf(const RasterSurface& surface);

// The picture as a PNG file's bytes, at 96 dpi; none where it cannot be
// encoded. Encoded in memory, so that writing the file is plain writes,
// which the caller makes.
std::optional<QByteArray> PngOf(const RasterSurface& surface);
