#pragma once
// The bifurcation diagram of a branch, on the project's raster, with the
// orbit diagram's size and frame: the input across, x of the orbit's points
// up (each of its q points a curve), stable solid and unstable dashed, and
// each bifurcation marked with a square and its kind.

#include <string>

#include "continuation/branch.h"
#include "plot/raster_surface.h"

RasterSurface BranchPicture(const Branch& branch, Field along, const std::string& caption);
