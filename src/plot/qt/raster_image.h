#pragma once
// The pictures as Qt images, for the edges that need them: painting,
// the clipboard, PNG files.

#include <string>

#include <QImage>

#include "plot/raster_surface.h"

// A copy of the picture as it stands, which later drawing leaves alone.
QImage ImageOf(const RasterSurface& surface);
QImage ImageOf(const RasterPicture& picture);

// The picture itself, valid until the next drawing: for painting it.
QImage ViewOf(const RasterSurface& surface);

class OutputFile;

// Writes the picture as a PNG file (an OutputFile, opened here or already
// open); returns why it could not be written, or nothing. It is encoded in
// memory first, so that only plain writes can fail.
std::string WritePng(const RasterSurface& surface, const std::string& path);
std::string WritePng(const RasterSurface& surface, OutputFile& file);
