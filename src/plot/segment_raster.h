#pragma once
// The pixels of a straight segment, found without walking the parts that lie
// outside a clip rectangle.

#include <cstdint>

// The segment from (x0, y0) towards (x1, y1), its end pixel left out, clipped
// to 0 ≤ x < width, 0 ≤ y < height. Pixel i (0 ≤ i < n, n the longer of |dx|
// and |dy|) advances i along the major axis and, along the minor one, i·|d|/n
// rounded half away from the start. Only the visible pixels are visited;
// each is handed to `plot` as its index y·width + x in a raster of rows.
template <typename Plot>
void RasterizeSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                      std::int64_t width, std::int64_t height, Plot plot);

#include "plot/segment_raster_impl.h"
