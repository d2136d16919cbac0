#include "explore/picture_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plot/label_font.h"
#include "run/number_text.h"

std::string AxisNumber(double value)
{
    return GeneralNumber(value, 6);
}

int PixelAlong(double value, double low, double high, int count)
{
    if (!(high > low))
        return count / 2;
    const double at = std::floor((value - low) / (high - low) * (count - 1) + 0.5);
    return at < 0 ? 0 : at > count - 1 ? count - 1 : static_cast<int>(at);
}

std::optional<std::int64_t> NearestColumn(const PlotArea& area, double low, double high, int x, int y,
                                          std::size_t count,
                                          const std::function<std::pair<std::int64_t, double>(std::size_t)>& columnOf)
{
    if (y < area.top || y >= area.bottom)
        return std::nullopt;
    std::optional<std::int64_t> nearest;
    int distance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [index, value] = columnOf(i);
        const int d = std::abs(area.left + PixelAlong(value, low, high, area.Width()) - x);
        if (!nearest || d < distance) {
            nearest = index;
            distance = d;
        }
    }
    return distance <= 3 ? nearest : std::nullopt;
}

std::string AxisName(std::string_view variedName)
{
    std::string name(variedName);
    if (!name.empty() && name[0] == 'a')
        name[0] = 'A';
    return name;
}

namespace {

constexpr int ticks = 5;
constexpr int tickLength = 4;

void Text(RasterSurface& surface, std::int64_t x, std::int64_t y, std::string_view text)
{
    surface.TextOut(x, y, std::string(text));
}

}  // namespace

void DrawFrame(RasterSurface& surface, const PlotArea& area, double lowX, double highX, double lowY,
               double highY, std::string_view nameX, std::string_view nameY)
{
    surface.SetPenColor(colorBlack);
    const int l = area.left - 1;
    const int t = area.top - 1;
    const int r = area.right;
    const int b = area.bottom;
    surface.MoveTo(l, t);
    surface.LineTo(r, t);
    surface.LineTo(r, b);
    surface.LineTo(l, b);
    surface.LineTo(l, t);
    for (int i = 0; i < ticks; ++i) {
        const double fraction = static_cast<double>(i) / (ticks - 1);
        const int x = area.left + PixelAlong(fraction, 0, 1, area.Width());
        const int y = area.bottom - 1 - PixelAlong(fraction, 0, 1, area.Height());
        surface.SetPenColor(colorBlack);
        surface.MoveTo(x, b);
        surface.LineTo(x, b + tickLength);
        surface.MoveTo(l, y);
        surface.LineTo(l - tickLength, y);
        const std::string across = AxisNumber(lowX + fraction * (highX - lowX));
        const std::string up = AxisNumber(lowY + fraction * (highY - lowY));
        const int acrossWidth = LabelWidth(across);
        const int acrossLeft = std::max(0, std::min(x - acrossWidth / 2, surface.Width() - acrossWidth));
        Text(surface, acrossLeft, b + tickLength + 2, across);
        Text(surface, l - tickLength - 2 - LabelWidth(up), y - labelCellHeight / 2, up);
    }
    Text(surface, area.left + (area.Width() - LabelWidth(nameX)) / 2, b + tickLength + 4 + labelCellHeight, nameX);
    Text(surface, std::max(0, l - LabelWidth(nameY) / 2), t - 3 - labelCellHeight, nameY);
}
