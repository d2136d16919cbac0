#pragma once
// Curves and marks drawn over a picture in its own coordinates (the input
// across and x up for an orbit diagram, the two inputs for a map): a branch
// of periodic orbits, stable solid and unstable dashed, its bifurcations
// marked and named; a bifurcation's curve over a map.

#include <array>
#include <string>
#include <vector>

#include "explore/picture_frame.h"
#include "plot/drawing_surface.h"
#include "plot/raster_surface.h"

using OverlayPoint = std::array<double, 2>;  // across, up

struct OverlayCurve {
    std::vector<OverlayPoint> points;
    // Whether the segment from point i to point i + 1 is dashed (unstable).
    std::vector<bool> dashed;
};

struct OverlayMark {
    OverlayPoint at;
    std::string label;  // written beside the mark; none where empty
};

struct Overlay {
    std::vector<OverlayCurve> curves;
    std::vector<OverlayMark> marks;
    Color colour = colorBlack;
    bool Empty() const { return curves.empty() && marks.empty(); }
};

// The overlay's values up, for a picture whose vertical range it widens.
void IncludeUp(const Overlay& overlay, ValueRange& range);

// Draws the overlay within `area`: what lies beyond the axes' ranges is cut
// off where it crosses them; a mark is a square of 7 pixels, its label
// beside it unless it would cover a label already written.
void DrawOverlay(RasterSurface& surface, const PlotArea& area, const Axis& across, const Axis& up,
                 const Overlay& overlay);
