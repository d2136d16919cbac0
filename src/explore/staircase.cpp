/*
 * Collects one step for each run and draws them all as dots against the varied input. Add only
 * stores; Draw first finds the range of the stored numbers, then builds the axes from it, then
 * sets dots, frame and plateau labels. The flag `winding_`, set once from the sweep, decides which
 * number Add keeps, how the axis is named and whether plateaus are labelled.
 */
#include "explore/staircase.h"

#include <algorithm>
#include <string>

#include "explore/picture_frame.h"
#include "explore/saturating.h"
#include "plot/label_font.h"

namespace {

const PlotArea& area = orbitDiagramArea;

// A plateau is marked once it spans this many runs.
constexpr std::size_t markedPlateau = 3;

}  // namespace

Staircase::Staircase(const SweepInputs& sweep)
    : ColumnPicture(sweep), winding_(sweep.plotted == Coordinate::winding)
{
}

// The arithmetic saturates, so an enormous run count gives the largest figure instead of wrapping
// to a small one.
std::uint64_t Staircase::Memory(const SweepInputs& sweep)
{
    return Plus(Times(static_cast<std::uint64_t>(sweep.RunCount()), sizeof(Step)), PixelMemory());
}

void Staircase::Add(const SweepResult& result)
{
    steps_.push_back({result.point.index, result.point.v1, winding_ ? result.rotation.winding : result.rotation.number,
                      LockedOrbitOf(result.runClass, result.rotation),
                      result.runClass.kind == RunClass::Kind::converging});
}

void Staircase::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    ValueRange range;
    for (const Step& step : steps_)
        if (step.rotation)
            range.Include(*step.rotation);
    range = range.Margined();
    const Axis acrossAxis = AcrossAxis(area, varied_);
    const Axis upAxis{range.low, range.high, 0, area.Height() - 1,
                      winding_ ? "winding number: turns about the centre a forcing period"
                               : "rotation number: turns a forcing period"};
    const auto across = [&](double value) { return area.left + acrossAxis.At(value); };
    // Pixel rows count downwards, so the axis position is taken from the bottom: position 0 falls
    // on row `area.bottom` - 1.
    const auto up = [&](double rotation) { return area.bottom - 1 - upAxis.At(rotation); };
    for (const Step& step : steps_) {
        if (!step.rotation)
            continue;
        surface.SetPixel(across(step.value), up(*step.rotation), colorBlack);
        // With the dot itself this makes a vertical tick five pixels high.
        if (step.converging)
            for (const int dy : {-2, -1, 1, 2})
                surface.SetPixel(across(step.value), up(*step.rotation) + dy, colorBlack);
    }
    DrawFrame(surface, area, acrossAxis, upAxis, caption_);
    // Winding numbers belong to no plateau: the locked runs have none.
    if (winding_)
        return;
    // Each plateau, consecutive runs locked (or converging) to one orbit,
    // marked above its
    // middle (runs are added in the order of the runs, one after another
    // along the values).
    for (std::size_t first = 0; first < steps_.size();) {
        const std::optional<LockedOrbit>& orbit = steps_[first].orbit;
        std::size_t end = first + 1;
        // A gap in the indices ends the plateau, even if the orbit is the same on both sides. A
        // run without an orbit stands alone, so the outer loop moves on by one.
        while (end < steps_.size() && orbit && steps_[end].orbit == orbit &&
               steps_[end].index == steps_[end - 1].index + 1)
            ++end;
        if (orbit && end - first >= markedPlateau) {
            // `end` is one past the plateau: runs 4 to 8 give (4 + 9 - 1) / 2 = 6, and runs 4 to 7
            // give 5, the left of the two in the middle.
            const Step& middle = steps_[(first + end - 1) / 2];
            const std::string label = OrbitLabel(*orbit);
            // Centred on the run, but pushed inwards at the sides so that the label stays in the
            // plot; it must be no wider than the plot, or the clamp's bounds would cross.
            const int x = std::clamp(across(middle.value) - LabelWidth(label) / 2, area.left, area.right - LabelWidth(label));
            // Two pixels clear of the dot, or at the plot's top edge when there is no room above.
            const int y = std::max(area.top, up(*middle.rotation) - labelCellHeight - 2);
            surface.TextOut(x, y, label);
        }
        first = end;
    }
}
