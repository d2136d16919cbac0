#pragma once
// What the explorer's pictures share: a plot area framed in black, its axes
// marked at round values and named, and a line of the inputs held fixed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/raster_surface.h"

struct SweepInputs;
struct Variation;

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
    // With a twentieth of the range more on each side, so that no dot lies
    // on the frame, and at least 10^-9 of the largest value's magnitude, so
    // that values equal but for their last digits are drawn as equal; a
    // twentieth of the value (or 1 at zero) where they are all one; [0, 1]
    // without values.
    ValueRange Margined() const;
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

// A mark on an axis: a round value (1, 2 or 5 × 10^k apart from the next)
// and its text, with just the digits that tell it from its neighbours.
struct Tick {
    double value;
    std::string text;
};

// The round values within [low, high], at most `most` of them (at least
// two): the closest together of which the range holds no more than that.
// The value itself where the range is empty, none where it is not finite.
// Exact decimal steps in plain double arithmetic, so the same ticks on
// every machine.
std::vector<Tick> RoundTicks(double low, double high, int most);

// An axis: `low` at pixel `first` and `high` at pixel `last` of the area's
// side (counted from its left or its bottom), and its name.
struct Axis {
    double low;
    double high;
    int first;
    int last;
    std::string name;
    // The pixel along the side a value falls on.
    int At(double value) const { return first + PixelAlong(value, low, high, last - first + 1); }
};

// The frame around `area`, the axes' round values, the across name under
// the frame, the up name over its top-left corner and the caption to the
// right of that.
void DrawFrame(RasterSurface& surface, const PlotArea& area, const Axis& across, const Axis& up,
               std::string_view caption);

// The inputs a sweep holds fixed, as a caption: "A1 = 3  A2 = 5 …  M = 256
// P_t = 100  P = 50", each value with the fewest digits that read back as
// it.
std::string FixedInputsCaption(const SweepInputs& sweep);

// The value a fraction of the way from `low` to `high` (0 at the one, 1 at
// the other), rounded to the decimal of the fewest digits within a tenth of
// `resolution` of it, so that a range chosen by pixels reads as typed.
double RoundedValue(double low, double high, double fraction, double resolution);

// A variation over the values `a` and `b` (in either order) with the
// direction and count of `like`.
Variation Between(const Variation& like, double a, double b);

// For the pictures with the varied input across the whole of `area` (from
// its lowest value to its highest): that axis, the variation over the
// columns from x0 to x1, and the strip of the column a value is drawn in.
Axis AcrossAxis(const PlotArea& area, const Variation& varied);
std::optional<std::vector<Variation>> AcrossWithin(const PlotArea& area, const Variation& varied, int x0, int x1);
PlotArea ColumnPlace(const PlotArea& area, const Variation& varied, double value);

// The name an input has on an axis: A1, A2, A3, x0, y0.
std::string AxisName(std::string_view variedName);
