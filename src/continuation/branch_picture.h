#pragma once
// The bifurcation diagram of branches (a branch, or a cascade's): the input
// across, x of the orbit's points up (each of its q points a curve), stable
// solid and unstable dashed, each bifurcation marked with a square about
// each of the orbit's points and its kind beside the first; on its own, with
// the orbit diagram's size and frame, or over an orbit diagram. And the
// curves of bifurcations over a map.

#include <string>
#include <vector>

#include "continuation/bifurcation_curve.h"
#include "continuation/branch.h"
#include "explore/picture_overlay.h"
#include "plot/raster_surface.h"

Overlay BranchOverlay(const std::vector<Branch>& branches);

// Bifurcations' curves over a map: the first input across, the second up.
Overlay CurveOverlay(const std::vector<BifurcationCurve>& curves);

RasterSurface BranchPicture(const std::vector<Branch>& branches, Field along, const std::string& caption);
