/*
 * Draws curves and marks over a finished picture, using the same axes as the picture so that both
 * line up. IncludeUp belongs before the vertical axis is made, since it widens the range that axis
 * is built from; DrawOverlay comes after. Each curve segment is clipped in values first and only
 * then turned into pixels, because the pixel mapping would press outside points onto the edge and
 * bend the line.
 */
#include "explore/picture_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "plot/label_font.h"

namespace {

// Unstable parts are drawn this many pixels on, as many off.
constexpr int dash = 4;

// A segment, whole or dashed: dashes along its longer side, so that they
// stay the same length whatever its slope.
void Segment(RasterSurface& surface, Color colour, int x0, int y0, int x1, int y1, bool dashed, int& phase)
{
    // The end pixel is set separately, so it is coloured whether or not LineTo reaches it. A whole
    // segment leaves the phase alone.
    if (!dashed) {
        surface.MoveTo(x0, y0);
        surface.LineTo(x1, y1);
        surface.SetPixel(x1, y1, colour);
        return;
    }
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // The phase carries on from segment to segment, so that many short ones still form even
    // dashes: phases 0 to 3 are drawn, 4 to 7 skipped, 8 drawn again.
    for (int i = 0; i <= steps; ++i, ++phase) {
        if (phase % (2 * dash) >= dash)
            continue;
        // Ends on the same pixel give zero steps, which must not be divided by.
        const int x = steps == 0 ? x0 : x0 + static_cast<int>(std::lround(static_cast<double>(x1 - x0) * i / steps));
        const int y = steps == 0 ? y0 : y0 + static_cast<int>(std::lround(static_cast<double>(y1 - y0) * i / steps));
        surface.SetPixel(x, y, colour);
    }
}

bool Within(const OverlayPoint& p, const Axis& across, const Axis& up)
{
    return p[0] >= across.low && p[0] <= across.high && p[1] >= up.low && p[1] <= up.high;
}

// The part of the segment from a to b within the axes' ranges
// (Liang–Barsky), none where it misses them.
std::optional<std::pair<OverlayPoint, OverlayPoint>> Clipped(OverlayPoint a, OverlayPoint b, const Axis& across,
                                                             const Axis& up)
{
    // The part kept runs from enter to leave, as fractions of the way from a to b. Across [0, 10],
    // a segment from -5 to 15 enters at 5 / 20 = 0.25 and leaves at 15 / 20 = 0.75.
    double enter = 0, leave = 1;
    const double d[2] = {b[0] - a[0], b[1] - a[1]};
    const double low[2] = {across.low, up.low}, high[2] = {across.high, up.high};
    for (int k = 0; k < 2; ++k) {
        for (const auto& [p, q] : {std::pair{-d[k], a[k] - low[k]}, std::pair{d[k], high[k] - a[k]}}) {
            // The segment runs parallel to this edge: it is wholly outside, or the edge does not
            // limit it.
            if (p == 0) {
                if (q < 0)
                    return std::nullopt;
                continue;
            }
            const double t = q / p;
            if (p < 0)
                enter = std::max(enter, t);
            else
                leave = std::min(leave, t);
        }
    }
    if (!(enter <= leave))
        return std::nullopt;
    const auto at = [&](double t) {
        // An end that was not cut is returned exactly, so neighbouring segments meet on one pixel.
        return t == 0 ? a : t == 1 ? b : OverlayPoint{a[0] + t * d[0], a[1] + t * d[1]};
    };
    return std::pair{at(enter), at(leave)};
}

}  // namespace

// Counts every point and mark, even those beyond the range across.
void IncludeUp(const Overlay& overlay, ValueRange& range)
{
    for (const OverlayCurve& curve : overlay.curves)
        for (const OverlayPoint& p : curve.points)
            range.Include(p[1]);
    for (const OverlayMark& mark : overlay.marks)
        range.Include(mark.at[1]);
}

void DrawOverlay(RasterSurface& surface, const PlotArea& area, const Axis& across, const Axis& up,
                 const Overlay& overlay)
{
    const auto X = [&](double value) { return area.left + across.At(value); };
    const auto Y = [&](double value) { return area.bottom - 1 - up.At(value); };
    surface.SetPenColor(overlay.colour);
    for (const OverlayCurve& curve : overlay.curves) {
        // Dashes start afresh with each curve.
        int phase = 0;
        for (std::size_t i = 1; i < curve.points.size(); ++i) {
            const auto part = Clipped(curve.points[i - 1], curve.points[i], across, up);
            if (!part)
                continue;
            // dashed needs an entry for each segment, one fewer than the points.
            Segment(surface, overlay.colour, X(part->first[0]), Y(part->first[1]), X(part->second[0]),
                    Y(part->second[1]), curve.dashed[i - 1], phase);
        }
    }
    std::vector<std::array<int, 4>> written;  // left, top, right, bottom
    for (const OverlayMark& mark : overlay.marks) {
        if (!Within(mark.at, across, up))
            continue;
        const int cx = X(mark.at[0]), cy = Y(mark.at[1]);
        surface.MoveTo(cx - 3, cy - 3);
        surface.LineTo(cx + 3, cy - 3);
        surface.LineTo(cx + 3, cy + 3);
        surface.LineTo(cx - 3, cy + 3);
        surface.LineTo(cx - 3, cy - 3);
        if (mark.label.empty())
            continue;
        const int width = LabelWidth(mark.label);
        const int x = std::clamp(cx + 6, area.left, area.right - width);
        const int y = std::clamp(cy - labelCellHeight - 4, area.top, area.bottom - labelCellHeight);
        const std::array<int, 4> box{x, y, x + width, y + labelCellHeight};
        // Earlier marks win the room, so their order decides which labels show; boxes that only
        // touch do not count as overlapping. The square is drawn even where the label is dropped.
        if (std::any_of(written.begin(), written.end(), [&](const std::array<int, 4>& w) {
                return box[0] < w[2] && w[0] < box[2] && box[1] < w[3] && w[1] < box[3];
            }))
            continue;
        written.push_back(box);
        surface.TextOut(x, y, mark.label);
    }
    // Leaves the pen black for whatever is drawn next.
    surface.SetPenColor(colorBlack);
}
