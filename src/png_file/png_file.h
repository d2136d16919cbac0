#pragma once
// A picture saved as a PNG file: the plot layer encodes it, the platform's
// output file writes it. For the front ends that save pictures.

#include <string>

#include "plot/raster_surface.h"

class OutputFile;

// Writes the picture as a PNG file (an OutputFile, opened here or already
// open); returns why it could not be written, or nothing.
std::string WritePng(const RasterSurface& surface, const std::string& path);
std::string WritePng(const RasterSurface& surface, OutputFile& file);
