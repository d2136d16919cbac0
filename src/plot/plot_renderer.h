#pragma once
// The time plot and the phase portrait, drawn from a run's series.

#include <cstdint>
#include <string>
#include <vector>

#include "model/sample_point.h"
#include "plot/drawing_surface.h"

// Fills both pictures white; the first call creates their surfaces.
void ClearPlots(PlotPicture& timePlot, PlotPicture& phasePortrait);

// X against T in red, then the axes. Divides by k·h and by the X range.
void DrawTimePlot(DrawingSurface& surface, const SamplePoint* XT, std::int32_t k, double h,
                  double minX, double maxX);

// Y against X in blue, then the axes. Divides by the X range and the Y range.
void DrawPhasePlot(DrawingSurface& surface, const SamplePoint* XY, std::int32_t k, double minX,
                   double maxX, double minY, double maxY);

struct PhasePoint {
    double x;
    double y;
};

// Marks points on a phase portrait drawn with these extreme values: a 3 × 3
// square in `color` around the pixel the portrait gives each point (the
// stroboscopic points of a run over its portrait).
void MarkPhasePoints(DrawingSurface& surface, const std::vector<PhasePoint>& points, double minX, double maxX,
                     double minY, double maxY, Color color);

// The horizontal axis through the middle row and the vertical one at column
// a, with arrowheads and labels, in black over whatever is there.
void DrawAxes(DrawingSurface& surface, std::int32_t a, const std::string& horizontalLabel,
              const std::string& verticalLabel);
