#include "plot/plot_renderer.h"

#include <algorithm>

#include "numeric/checked.h"
#include "plot/pixel_coordinate.h"
#include "plot/raster_surface.h"

namespace {

constexpr double timePlotMargin = 30.0;
// Taken off every scale that rests on a data range.
constexpr double scaleReduction = 0.3;
constexpr int arrowLength = 10;
constexpr int arrowHalfWidth = 5;

// A stroke includes both ends: line to leaves out its end pixel, so that
// pixel is set first.
void Stroke(DrawingSurface& s, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
            Color color)
{
    s.MoveTo(x0, y0);
    s.SetPixel(x1, y1, color);
    s.LineTo(x1, y1);
}

// range / span − reduction, with span the width of the data: the quotient
// is formed and stored as a double before anything is drawn.
double RangeScale(int pixels, double maxValue, double minValue)
{
    const long double span = static_cast<long double>(maxValue) - minValue;
    return RoundToDouble(CheckedDivide(pixels, span) - scaleReduction);
}

struct Pixel {
    std::int64_t x;
    std::int64_t y;
};

// Draws the curve through the samples' pixels: each segment in the curve
// colour, with both of its ends set. The pixels of a batch of samples are
// worked out before the batch is drawn, so that their long extended
// arithmetic overlaps instead of waiting between the lines; a sample whose
// pixel fails stops the drawing right there, after the samples before it.
template <typename Surface, typename PixelOf>
void DrawCurveOn(Surface& s, std::int32_t k, Color color, PixelOf pixelOf)
{
    constexpr std::int32_t batch = 256;
    Pixel pixels[batch];
    for (std::int32_t start = 0; start < k; start += batch) {
        const std::int32_t end = std::min(k, start + batch);
        std::int32_t ready = start;
        while (ready < end && pixelOf(ready, pixels[ready - start]))
            ++ready;
        for (std::int32_t i = start; i < ready; ++i) {
            const Pixel& p = pixels[i - start];
            if (i == 0) {
                s.MoveTo(p.x, p.y);
                continue;
            }
            s.SetPenColor(color);
            s.SetPixel(p.x, p.y, color);
            s.LineTo(p.x, p.y);
        }
        if (ready < end)
            throw EInvalidOp();
    }
}

// The same primitives, called directly on the raster surface: a curve of
// millions of samples would otherwise spend much of its time in the calls.
template <typename PixelOf>
void DrawCurve(DrawingSurface& s, std::int32_t k, Color color, PixelOf pixelOf)
{
    if (auto* raster = dynamic_cast<RasterSurface*>(&s))
        DrawCurveOn(*raster, k, color, pixelOf);
    else
        DrawCurveOn(s, k, color, pixelOf);
}

}  // namespace

void ClearPlots(PlotPicture& iimg, PlotPicture& iimg2)
{
    for (PlotPicture* picture : {&iimg, &iimg2}) {
        DrawingSurface& s = picture->Surface();
        s.FillRect(0, 0, s.Width(), s.Height());
    }
}

void DrawTimePlot(DrawingSurface& s, const SamplePoint* XT, std::int32_t k, double h, double minX,
                  double maxX)
{
    using L = long double;
    const double cy = s.Height() / 2;
    const double ox = timePlotMargin;
    const double sx = RoundToDouble(CheckedDivide(s.Width() - static_cast<L>(ox), static_cast<L>(k) * h));
    const double sy = RangeScale(s.Height(), maxX, minX);

    DrawCurve(s, k, colorRed, [&](std::int32_t i, Pixel& p) {
        return PixelCoordinate(XT[i].T, sx, ox, false, p.x) &&
               PixelCoordinate(XT[i].X, sy, cy, true, p.y);
    });
    DrawAxes(s, static_cast<std::int32_t>(ox), "T", "X");
}

void DrawPhasePlot(DrawingSurface& s, const SamplePoint* XY, std::int32_t k, double minX,
                   double maxX, double minY, double maxY)
{
    const double cy = s.Height() / 2;
    const double cx = s.Width() / 2;
    const double sx = RangeScale(s.Width(), maxX, minX);
    const double sy = RangeScale(s.Height(), maxY, minY);

    DrawCurve(s, k, colorBlue, [&](std::int32_t i, Pixel& p) {
        return PixelCoordinate(XY[i].X, sx, cx, false, p.x) &&
               PixelCoordinate(XY[i].Y, sy, cy, true, p.y);
    });
    DrawAxes(s, s.Width() / 2, "X", "X'");
}

void DrawAxes(DrawingSurface& s, std::int32_t a, const std::string& horizontalLabel,
              const std::string& verticalLabel)
{
    const std::int64_t w = s.Width();
    const std::int64_t h = s.Height();
    const std::int64_t m = h / 2;
    s.SetPenColor(colorBlack);
    Stroke(s, 0, m, w, m, colorBlack);
    Stroke(s, w, m, w - arrowLength, m - arrowHalfWidth, colorBlack);
    Stroke(s, w, m, w - arrowLength, m + arrowHalfWidth, colorBlack);
    s.TextOut(w - 10, m - 20, horizontalLabel);
    Stroke(s, a, 0, a, h, colorBlack);
    Stroke(s, a, 0, a + arrowHalfWidth, arrowLength, colorBlack);
    Stroke(s, a, 0, a - arrowHalfWidth, arrowLength, colorBlack);
    s.TextOut(a + 7, 0, verticalLabel);
}
