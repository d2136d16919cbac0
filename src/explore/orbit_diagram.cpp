/*
 * Keeps a column of recorded x or y values per run and plots them as dots above the run's varied
 * value. Add only stores; Draw works out the vertical range from the columns held at that moment,
 * so the scale can change as runs come in.
 */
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
    return Plus(Times(points, sizeof(double)), PixelMemory());
}

OrbitDiagram::OrbitDiagram(const SweepInputs& sweep) : ColumnPicture(sweep), plotted_(sweep.plotted) {}

void OrbitDiagram::Add(const SweepResult& result)
{
    // A run without recorded points leaves an empty column, which draws nothing and does not
    // affect the range.
    Column column{result.point.index, result.point.v1, {}};
    column.values.reserve(result.run.points.size());
    for (const StrobePoint& p : result.run.points)
        column.values.push_back(plotted_ == Coordinate::x ? p.x : p.y);
    columns_.push_back(std::move(column));
}

namespace {

const PlotArea& area = orbitDiagramArea;

}  // namespace

void OrbitDiagram::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    ValueRange range;
    for (const Column& column : columns_)
        for (double value : column.values)
            range.Include(value);
    // The overlay has to widen the range before the margin and the up axis are derived from it.
    IncludeUp(overlay_, range);
    range = range.Margined();
    const Axis across = AcrossAxis(area, varied_);
    const Axis up{range.low, range.high, 0, area.Height() - 1,
                  plotted_ == Coordinate::x ? xOnceAPeriod : "y once a forcing period"};
    for (const Column& column : columns_) {
        const int x = area.left + across.At(column.value);
        // Pixel rows count downwards, so the axis offset is subtracted: offset 0 falls on the
        // area's last row, area.bottom - 1.
        for (double value : column.values)
            surface.SetPixel(x, area.bottom - 1 - up.At(value), colorBlack);
    }
    DrawOverlay(surface, area, across, up, overlay_);
    DrawFrame(surface, area, across, up, caption_);
}
