#include "explore/orbit_diagram.h"

#include <algorithm>
#include <cstdlib>

#include "explore/picture_frame.h"
#include "explore/saturating.h"

std::uint64_t OrbitDiagram::Memory(const SweepInputs& sweep)
{
    // The recorded x of every run, and the picture drawn once and encoded
    // beside itself.
    const auto points = Times(static_cast<std::uint64_t>(sweep.RunCount()), static_cast<std::uint64_t>(sweep.base.periods));
    return Plus(Times(points, sizeof(double)), Times(2, std::uint64_t{orbitDiagramWidth} * orbitDiagramHeight * 4));
}

void OrbitDiagram::Add(const SweepResult& result)
{
    Column column{result.point.index, result.point.v1, {}};
    column.xs.reserve(result.run.points.size());
    for (const StrobePoint& p : result.run.points)
        column.xs.push_back(p.x);
    columns_.push_back(std::move(column));
}

namespace {

const PlotArea area{90, 20, orbitDiagramWidth - 20, orbitDiagramHeight - 40};

}  // namespace

std::optional<std::int64_t> OrbitDiagram::RunAt(int x, int y) const
{
    if (y < area.top || y >= area.bottom)
        return std::nullopt;
    std::optional<std::int64_t> nearest;
    int distance = 0;
    for (const Column& column : columns_) {
        const int d = std::abs(area.left + PixelAlong(column.value, varied_.from, varied_.to, area.Width()) - x);
        if (!nearest || d < distance) {
            nearest = column.index;
            distance = d;
        }
    }
    return distance <= 3 ? nearest : std::nullopt;
}

void OrbitDiagram::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    // The points' range; a sweep without points has [0, 0].
    bool any = false;
    double low = 0;
    double high = 0;
    for (const Column& column : columns_)
        for (double x : column.xs) {
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
    for (const Column& column : columns_) {
        const int across = area.left + PixelAlong(column.value, varied_.from, varied_.to, area.Width());
        for (double x : column.xs)
            surface.SetPixel(across, area.bottom - 1 - PixelAlong(x, low, high, area.Height()), colorBlack);
    }
    DrawFrame(surface, area, varied_.from, varied_.to, low, high, AxisName(VariedName(varied_.field)), "x");
}
