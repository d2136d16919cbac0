/*
 * Turns branches and bifurcation curves into overlays, polylines and marks in the axes' own units,
 * and draws the branches' overlay as a picture of its own. BranchPicture gets its curves from
 * BranchOverlay and takes both axes' ranges from that overlay, so the ranges must be complete
 * before the axes are built and the curves drawn. No orbit is computed here; the points are used
 * as the continuation left them.
 */
#include "continuation/branch_picture.h"

#include "explore/orbit_diagram.h"
#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"

Overlay BranchOverlay(const std::vector<Branch>& branches)
{
    Overlay overlay;
    for (const Branch& branch : branches) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(branch.period); ++k) {
            OverlayCurve curve;
            bool stableBefore = false;
            for (const BranchPoint& p : branch.points) {
                // A point that holds fewer x values than the period is left out of this curve, and
                // its neighbours are joined directly.
                if (k >= p.xs.size())
                    continue;
                // One entry per segment, so one fewer than the points. A segment is solid only
                // where both its ends are stable: stable, stable, unstable gives solid, dashed.
                if (!curve.points.empty())
                    curve.dashed.push_back(!(p.stable && stableBefore));
                curve.points.push_back({p.value, p.xs[k]});
                stableBefore = p.stable;
            }
            overlay.curves.push_back(std::move(curve));
        }
        for (const Bifurcation& f : branch.bifurcations)
            for (std::size_t k = 0; k < f.at.xs.size(); ++k)
                overlay.marks.push_back({{f.at.value, f.at.xs[k]}, k == 0 ? KindName(f.kind) : ""});
    }
    return overlay;
}

Overlay CurveOverlay(const std::vector<BifurcationCurve>& curves)
{
    Overlay overlay;
    for (const BifurcationCurve& c : curves) {
        OverlayCurve curve;
        for (const CurvePoint& p : c.points) {
            // These curves carry no stability, so each segment is solid, but the entry per segment
            // is still needed.
            if (!curve.points.empty())
                curve.dashed.push_back(false);
            curve.points.push_back({p.first, p.second});
        }
        overlay.curves.push_back(std::move(curve));
    }
    return overlay;
}

RasterSurface BranchPicture(const std::vector<Branch>& branches, Field along, const std::string& caption)
{
    RasterSurface surface(orbitDiagramWidth, orbitDiagramHeight);
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    const PlotArea& area = orbitDiagramArea;
    const Overlay overlay = BranchOverlay(branches);
    ValueRange values, xs;
    for (const OverlayCurve& curve : overlay.curves)
        for (const OverlayPoint& p : curve.points)
            values.Include(p[0]);
    IncludeUp(overlay, xs);
    // Without a single point the range would be empty; zero gives the axis a value to stand on.
    if (!values.any)
        values.Include(0);
    xs = xs.Margined();
    const Axis across{values.low, values.high, 0, area.Width() - 1, AxisName(VariedName(along))};
    const Axis up{xs.low, xs.high, 0, area.Height() - 1, xOnceAPeriod};
    DrawOverlay(surface, area, across, up, overlay);
    DrawFrame(surface, area, across, up, caption);
    return surface;
}
