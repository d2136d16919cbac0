#include "continuation/branch_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "explore/orbit_diagram.h"
#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"
#include "plot/label_font.h"

namespace {

// Unstable parts are drawn this many pixels on, as many off.
constexpr int dash = 4;

// A segment, whole or dashed: dashes along its longer side, so that they
// stay the same length whatever its slope.
void Segment(RasterSurface& surface, int x0, int y0, int x1, int y1, bool dashed, int& phase)
{
    if (!dashed) {
        surface.MoveTo(x0, y0);
        surface.LineTo(x1, y1);
        surface.SetPixel(x1, y1, colorBlack);
        return;
    }
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i, ++phase) {
        if (phase % (2 * dash) >= dash)
            continue;
        const int x = steps == 0 ? x0 : x0 + static_cast<int>(std::lround(static_cast<double>(x1 - x0) * i / steps));
        const int y = steps == 0 ? y0 : y0 + static_cast<int>(std::lround(static_cast<double>(y1 - y0) * i / steps));
        surface.SetPixel(x, y, colorBlack);
    }
}

}  // namespace

RasterSurface BranchPicture(const std::vector<Branch>& branches, Field along, const std::string& caption)
{
    RasterSurface surface(orbitDiagramWidth, orbitDiagramHeight);
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    const PlotArea& area = orbitDiagramArea;
    ValueRange values, xs;
    for (const Branch& branch : branches)
        for (const BranchPoint& p : branch.points) {
            values.Include(p.value);
            for (const double x : p.xs)
                xs.Include(x);
        }
    if (!values.any)
        values.Include(0);
    xs = xs.Margined();
    const Axis across{values.low, values.high, 0, area.Width() - 1, AxisName(VariedName(along))};
    const Axis up{xs.low, xs.high, 0, area.Height() - 1, xOnceAPeriod};
    const auto X = [&](double value) { return area.left + across.At(value); };
    const auto Y = [&](double x) { return area.bottom - 1 - up.At(x); };
    surface.SetPenColor(colorBlack);
    for (const Branch& branch : branches)
        for (std::size_t k = 0; k < static_cast<std::size_t>(branch.period); ++k) {
            int phase = 0;
            for (std::size_t i = 1; i < branch.points.size(); ++i) {
                const BranchPoint& a = branch.points[i - 1];
                const BranchPoint& b = branch.points[i];
                if (k >= a.xs.size() || k >= b.xs.size())
                    continue;
                Segment(surface, X(a.value), Y(a.xs[k]), X(b.value), Y(b.xs[k]), !(a.stable && b.stable), phase);
            }
        }
    DrawFrame(surface, area, across, up, caption);
    // The marks over the curves: a square about each of the orbit's points,
    // the kind beside the first where it does not cover a kind already
    // written (a cascade's doublings crowd together).
    std::vector<std::array<int, 4>> written;  // left, top, right, bottom
    for (const Branch& branch : branches)
        for (const Bifurcation& f : branch.bifurcations) {
            for (const double x : f.at.xs) {
                const int cx = X(f.at.value), cy = Y(x);
                surface.MoveTo(cx - 3, cy - 3);
                surface.LineTo(cx + 3, cy - 3);
                surface.LineTo(cx + 3, cy + 3);
                surface.LineTo(cx - 3, cy + 3);
                surface.LineTo(cx - 3, cy - 3);
            }
            if (!f.at.xs.empty()) {
                const std::string kind = KindName(f.kind);
                const int x = std::clamp(X(f.at.value) + 6, area.left, area.right - LabelWidth(kind));
                const int y = std::clamp(Y(f.at.xs.front()) - labelCellHeight - 4, area.top, area.bottom - labelCellHeight);
                const std::array<int, 4> box{x, y, x + LabelWidth(kind), y + labelCellHeight};
                if (std::any_of(written.begin(), written.end(), [&](const std::array<int, 4>& w) {
                        return box[0] < w[2] && w[0] < box[2] && box[1] < w[3] && w[1] < box[3];
                    }))
                    continue;
                written.push_back(box);
                surface.TextOut(x, y, kind);
            }
        }
    return surface;
}
