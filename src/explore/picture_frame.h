#pragma once
// What the explorer's pictures share: a plot area framed in black, with the
// ranges of its axes written at five ticks along each and the axes' names.

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/raster_surface.h"

// The area inside the frame, in pixels: [left, right) × [top, bottom).
struct PlotArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// A value as the axes write it: six significant digits, a point, no
// trailing zeros ("1.5", "-0.25", "1e-07").
std::string AxisNumber(double value);

// The pixel among `count` that a value between `low` and `high` falls on,
// `low` on the first and `high` on the last; the middle one when the range is
// empty. Plain double arithmetic, so the same pixel on every machine.
int PixelAlong(double value, double low, double high, int count);

// The frame around `area`, the ticks and their values (across from `lowX` to
// `highX`, up from `lowY` to `highY`), the across name under the frame and
// the up name over its top-left corner.
void DrawFrame(RasterSurface& surface, const PlotArea& area, double lowX, double highX, double lowY,
               double highY, std::string_view nameX, std::string_view nameY);

// The name an input has on an axis: A1, A2, A3, x0, y0.
std::string AxisName(std::string_view variedName);
