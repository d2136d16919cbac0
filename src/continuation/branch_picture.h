#pragma once
// The bifurcation diagram of branches (a branch, or a cascade's), on the project's raster, with the
// orbit diagram's size and frame: the input across, x of the orbit's points
// up (each of its q points a curve), stable solid and unstable dashed, and
// each bifurcation marked with a square and its kind.

#include <string>
#include <vector>

#include "continuation/branch.h"
#include "plot/raster_surface.h"

RasterSurface BranchPicture(const std::vector<Branch>& branches, Field along, const std::string& caption);
