#pragma once
// What the explorer's pictures share: a plot area framed in black, with the
// ranges of its axes written at five ticks along each and the axes' names.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// The range of the values a picture draws up; [0, 0] while it has none.
struct ValueRange {
    double low = 0;
    double high = 0;
    bool any = false;
    void Include(double value)
    {
        low = any && low < value ? low : value;
        high = any && high > value ? high : value;
        any = true;
    }
};

// The run whose column is nearest the pixel (x, y), within three pixels,
// inside the area's height: `count` runs, run i with its index and its
// value across (`columnOf(i)`), across from `low` to `high`.
std::optional<std::int64_t> NearestColumn(const PlotArea& area, double low, double high, int x, int y,
                                          std::size_t count,
                                          const std::function<std::pair<std::int64_t, double>(std::size_t)>& columnOf);

// The frame around `area`, the ticks and their values (across from `lowX` to
// `highX`, up from `lowY` to `highY`), the across name under the frame and
// the up name over its top-left corner.
void DrawFrame(RasterSurface& surface, const PlotArea& area, double lowX, double highX, double lowY,
               double highY, std::string_view nameX, std::string_view nameY);

// The name an input has on an axis: A1, A2, A3, x0, y0.
std::string AxisName(std::string_view variedName);
