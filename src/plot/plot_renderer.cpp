#include "plot/plot_renderer.h"

#include <algorithm>

#include "numeric/checked.h"
#include "plot/pixel.h"
#include "plot/pixel_coordinate.h"
#include "plot/sample_scan.h"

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
    const Extended span = Extended(maxValue) - minValue;
    return RoundToDouble(CheckedDivide(pixels, span) - scaleReduction);
}

// Draws the curve through the samples' pixels. The pixels of a batch of
// samples are worked out before the batch is drawn, so that their long
// extended arithmetic overlaps instead of waiting between the lines. A sample
// whose pixel fails stops the drawing right there, after the samples before it.
// `shortcut` may stand in for a batch after the first: it gives the pixels of
// fewer samples that draw the same, or none to have the batch drawn in full.
template <typename PixelOf, typename Shortcut>
void DrawCurveWith(Curve& curve, std::int32_t k, PixelOf pixelOf, Shortcut shortcut)
{
    constexpr std::int32_t batch = Curve::batch;
    Pixel pixels[batch];
    for (std::int32_t start = 0; start < k; start += batch) {
        const std::int32_t end = std::min(k, start + batch);
        if (start > 0) {
            if (const int count = shortcut(start, end, pixels)) {
                curve.Extend(pixels, count);
                continue;
            }
        }
        std::int32_t ready = start;
        while (ready < end && pixelOf(ready, pixels[ready - start]))
            ++ready;
        // Sample 0 only sets the start.
        const int first = start == 0 && ready > 0 ? 1 : 0;
        if (first == 1)
            curve.Start(pixels[0]);
        curve.Extend(pixels + first, ready - start - first);
        if (ready < end) {
            curve.Finish();
            throw EInvalidOp();
        }
    }
    curve.Finish();
}

// For curves without a short cut: every batch is drawn in full.
constexpr auto noShortcut = [](std::int32_t, std::int32_t, Pixel*) { return 0; };

// A surface that counts only the pixels the curve sets takes the short cut
// (a curve of millions of samples on a raster); others get every sample.
template <typename PixelOf, typename Shortcut>
void DrawCurve(DrawingSurface& s, std::int32_t k, Color color, PixelOf pixelOf, Shortcut shortcut)
{
    const std::unique_ptr<Curve> curve = s.BeginCurve(color, k - 1);
    if (curve->PixelsOnly())
        DrawCurveWith(*curve, k, pixelOf, shortcut);
    else
        DrawCurveWith(*curve, k, pixelOf, noShortcut);
}

// A batch of the time plot whose times run one way and whose first and last
// samples fall in one column lies in that column all along, as a pixel
// coordinate never decreases, or never increases, with its value. In the
// column only the highest and the lowest pixel count, which come from the
// largest and the smallest X: the batch draws the same as its first sample,
// those two pixels and its last sample. Values between two that give pixels
// give pixels too, so no sample in such a batch fails; NaN is not between.
template <typename PixelOf>
int ColumnBatch(const SamplePoint* XT, std::int32_t start, std::int32_t end, double sy, double cy,
                PixelOf pixelOf, Pixel* pixels)
{
    const SampleScan scan = ScanSamples(XT + start, end - start);
    Pixel first, last, low, high;
    if (!(scan.forward || scan.backward) || scan.nanX || !pixelOf(start, first) || !pixelOf(end - 1, last) ||
        first.x != last.x || !PixelCoordinate(scan.lowestX, sy, cy, true, low.y) ||
        !PixelCoordinate(scan.highestX, sy, cy, true, high.y))
        return 0;
    low.x = high.x = first.x;
    pixels[0] = first;
    pixels[1] = low;
    pixels[2] = high;
    pixels[3] = last;
    return 4;
}

}  // namespace

void ClearPlots(PlotPicture& timePlot, PlotPicture& phasePortrait)
{
    for (PlotPicture* picture : {&timePlot, &phasePortrait}) {
        DrawingSurface& s = picture->Surface();
        s.FillRect(0, 0, s.Width(), s.Height());
    }
}

void DrawTimePlot(DrawingSurface& s, const SamplePoint* XT, std::int32_t k, double h, double minX,
                  double maxX)
{
    using L = Extended;
    const double cy = s.Height() / 2;
    const double ox = timePlotMargin;
    const double sx = RoundToDouble(CheckedDivide(s.Width() - static_cast<L>(ox), static_cast<L>(k) * h));
    const double sy = RangeScale(s.Height(), maxX, minX);

    const auto pixelOf = [&](std::int32_t i, Pixel& p) {
        return PixelOfSample(XT[i].T, XT[i].X, sx, sy, ox, cy, p.x, p.y);
    };
    DrawCurve(s, k, colorRed, pixelOf, [&](std::int32_t start, std::int32_t end, Pixel* pixels) {
        return ColumnBatch(XT, start, end, sy, cy, pixelOf, pixels);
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

    DrawCurve(
        s, k, colorBlue,
        [&](std::int32_t i, Pixel& p) {
            return PixelOfSample(XY[i].X, XY[i].Y, sx, sy, cx, cy, p.x, p.y);
        },
        noShortcut);
    DrawAxes(s, s.Width() / 2, "X", "X'");
}

void MarkPhasePoints(DrawingSurface& s, const std::vector<PhasePoint>& points, double minX, double maxX,
                     double minY, double maxY, Color color)
{
    const double cy = s.Height() / 2;
    const double cx = s.Width() / 2;
    const double sx = RangeScale(s.Width(), maxX, minX);
    const double sy = RangeScale(s.Height(), maxY, minY);
    for (const PhasePoint& point : points) {
        std::int64_t x = 0, y = 0;
        if (!PixelOfSample(point.x, point.y, sx, sy, cx, cy, x, y))
            continue;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                s.SetPixel(x + dx, y + dy, color);
    }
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
