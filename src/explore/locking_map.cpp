#include "explore/locking_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "explore/picture_frame.h"
#include "explore/saturating.h"
#include "plot/label_font.h"

namespace {

// Sixteen colours told apart at a glance, none of them on the grading's
// yellow-to-red way nor grey.
constexpr std::array<Color, longestPeriod> periodColors{
    0x1F77B4, 0x2CA02C, 0xFF7F0E, 0x9467BD, 0x17BECF, 0xE377C2, 0xBCBD22, 0x393B79,
    0x98DF8A, 0xAEC7E8, 0xC5B0D5, 0x637939, 0x7B4173, 0x9EDAE5, 0xFFBB78, 0x006D2C};
constexpr Color notPeriodicColor = 0xD9D9D9;
constexpr Color failedColor = 0x606060;
constexpr Color palest = 0xFFF5B0;
constexpr Color darkest = 0x5A0000;
constexpr Color unset = colorWhite;

// The margins around the cells: the axes' numbers on the left and below,
// the legend on the right.
constexpr int leftMargin = 90;
constexpr int topMargin = 20;
constexpr int bottomMargin = 40;
constexpr int legendWidth = 110;
constexpr int swatch = 12;
constexpr int legendRow = 13;
// The cells fill about this many pixels along the longer side.
constexpr int cellsExtent = 600;

Color Graded(double exponent)
{
    const double t = std::clamp(exponent / darkestExponent, 0.0, 1.0);
    Color color = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double a = (palest >> shift) & 0xFF;
        const double b = (darkest >> shift) & 0xFF;
        color |= static_cast<Color>(std::floor(a + (b - a) * t + 0.5)) << shift;
    }
    return color;
}

void Fill(RasterSurface& surface, int left, int top, int width, int height, Color color)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            surface.SetPixel(x, y, color);
}

}  // namespace

Color CellColor(const SweepResult& result)
{
    switch (result.runClass.kind) {
    case RunClass::Kind::periodic:
        return periodColors[static_cast<std::size_t>(result.runClass.period - 1)];
    case RunClass::Kind::notPeriodic:
        return result.run.lyapunov ? Graded(*result.run.lyapunov) : notPeriodicColor;
    case RunClass::Kind::failed:
        break;
    }
    return failedColor;
}

namespace {

// The side of a cell in pixels.
int CellSide(const Variation& across, const Variation& up)
{
    return std::max(1, cellsExtent / std::max(across.count, up.count));
}

}  // namespace

LockingMap::LockingMap(const Variation& across, const Variation& up, bool lyapunov)
    : across_(across), up_(up), lyapunov_(lyapunov), cell_(CellSide(across, up)),
      cells_(static_cast<std::size_t>(across.count) * static_cast<std::size_t>(up.count), unset)
{
}

std::int64_t LockingMap::Width(const Variation& across, const Variation& up)
{
    return leftMargin + std::int64_t{CellSide(across, up)} * across.count + 20 + legendWidth;
}

std::int64_t LockingMap::Height(const Variation& across, const Variation& up)
{
    return topMargin + std::max<std::int64_t>(std::int64_t{CellSide(across, up)} * up.count, (longestPeriod + 7) * legendRow) +
           bottomMargin;
}

std::uint64_t LockingMap::Memory(const SweepInputs& sweep)
{
    // A colour a run, and the picture drawn once and encoded beside itself.
    const Variation& across = sweep.varied[0];
    const Variation& up = sweep.varied[1];
    const std::uint64_t pixels =
        Times(static_cast<std::uint64_t>(Width(across, up)), static_cast<std::uint64_t>(Height(across, up)));
    return Plus(Times(static_cast<std::uint64_t>(sweep.RunCount()), sizeof(Color)), Times(pixels, 2 * 4));
}

void LockingMap::Add(const SweepResult& result)
{
    cells_[static_cast<std::size_t>(result.point.index)] = CellColor(result);
}

std::optional<std::int64_t> LockingMap::RunAt(int x, int y) const
{
    const int i = (x - leftMargin) / cell_;
    const int j = (topMargin + cell_ * up_.count - 1 - y) / cell_;
    if (x < leftMargin || y < topMargin || i >= across_.count || j < 0 || j >= up_.count)
        return std::nullopt;
    return std::int64_t{j} * across_.count + i;
}

void LockingMap::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    const PlotArea area{leftMargin, topMargin, leftMargin + cell_ * across_.count, topMargin + cell_ * up_.count};
    for (std::int32_t j = 0; j < up_.count; ++j)
        for (std::int32_t i = 0; i < across_.count; ++i)
            Fill(surface, area.left + i * cell_, area.bottom - (j + 1) * cell_, cell_, cell_,
                 cells_[static_cast<std::size_t>(j) * static_cast<std::size_t>(across_.count) + i]);
    DrawFrame(surface, area, across_.from, across_.to, up_.from, up_.to, AxisName(VariedName(across_.field)),
              AxisName(VariedName(up_.field)));

    // The legend: the periods, then not periodic, then failed.
    const int left = area.right + 20;
    int top = area.top;
    const auto entry = [&](Color color, const std::string& text) {
        Fill(surface, left, top, swatch, swatch - 1, color);
        surface.TextOut(left + swatch + 4, top, text);
        top += legendRow;
    };
    surface.TextOut(left, top, "p");
    top += legendRow;
    for (int p = 1; p <= longestPeriod; ++p)
        entry(periodColors[static_cast<std::size_t>(p - 1)], std::to_string(p));
    if (lyapunov_) {
        // The grading as a bar from 0 down to its darkest, the exponent beside.
        surface.TextOut(left, top, "\xCE\xBB");  // λ
        top += legendRow;
        const int bar = 3 * legendRow;
        for (int y = 0; y < bar; ++y)
            Fill(surface, left, top + y, swatch, 1, Graded(darkestExponent * y / (bar - 1)));
        surface.TextOut(left + swatch + 4, top, "0");
        surface.TextOut(left + swatch + 4, top + bar - labelCellHeight, AxisNumber(darkestExponent));
        top += bar + 2;
    } else {
        entry(notPeriodicColor, "n/p");
    }
    entry(failedColor, "fail");
}
