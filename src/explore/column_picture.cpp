/*
 * Answers the questions of position for pictures that draw each run in a column, using only the
 * varied input's range and the columns a derived class reports.
 */
#include "explore/column_picture.h"

#include "explore/saturating.h"

namespace {

const PlotArea& area = orbitDiagramArea;

}  // namespace

ColumnPicture::ColumnPicture(const SweepInputs& sweep)
    : varied_(sweep.varied[0]), caption_(FixedInputsCaption(sweep))
{
}

// For 800 by 500 pixels at 4 bytes each, doubled, this is 3,200,000 bytes.
std::uint64_t ColumnPicture::PixelMemory()
{
    return Times(2, std::uint64_t{orbitDiagramWidth} * orbitDiagramHeight * 4);
}

std::optional<std::int64_t> ColumnPicture::RunAt(int x, int y) const
{
    return NearestColumn(area, varied_.Lowest(), varied_.Highest(), x, y, ColumnCount(),
                         [&](std::size_t i) { return ColumnOf(i); });
}

// The vertical bounds are ignored, since a column spans the whole height.
std::optional<std::vector<Variation>> ColumnPicture::Within(int x0, int, int x1, int) const
{
    return AcrossWithin(area, varied_, x0, x1);
}

std::optional<PlotArea> ColumnPicture::PlaceOf(std::int64_t index) const
{
    // Runs are added in order, from the first.
    if (index < 0 || index >= static_cast<std::int64_t>(ColumnCount()))
        return std::nullopt;
    return ColumnPlace(area, varied_, ColumnOf(static_cast<std::size_t>(index)).second);
}
