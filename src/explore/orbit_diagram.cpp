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

const PlotArea& area = orbitDiagramArea;

}  // namespace

std::optional<std::int64_t> OrbitDiagram::RunAt(int x, int y) const
{
    return NearestColumn(area, varied_.from, varied_.to, x, y, columns_.size(), [&](std::size_t i) {
        return std::pair{columns_[i].index, columns_[i].value};
    });
}

void OrbitDiagram::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    ValueRange range;
    for (const Column& column : columns_)
        for (double x : column.xs)
            range.Include(x);
    const double low = range.low;
    const double high = range.high;
    for (const Column& column : columns_) {
        const int across = area.left + PixelAlong(column.value, varied_.from, varied_.to, area.Width());
        for (double x : column.xs)
            surface.SetPixel(across, area.bottom - 1 - PixelAlong(x, low, high, area.Height()), colorBlack);
    }
    DrawFrame(surface, area, varied_.from, varied_.to, low, high, AxisName(VariedName(varied_.field)), "x");
}
