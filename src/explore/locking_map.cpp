#include "explore/locking_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <string>

#include "explore/exponents.h"
#include "explore/picture_frame.h"
#include "explore/ratio_colours.h"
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
constexpr Color palest = quasiPeriodicColour;
constexpr Color darkest = 0x5A0000;
constexpr Color unset = colorWhite;

// The margins around the cells: the axes' numbers on the left and below,
// the legend on the right.
constexpr int leftMargin = 90;
constexpr int topMargin = 20;
constexpr int bottomMargin = 40;
constexpr int legendWidth = 120;
constexpr int swatch = 12;
constexpr int legendRow = 13;
// The cells fill about this many pixels along the longer side.
constexpr int cellsExtent = 600;

constexpr Color coldest = 0x08306B;
constexpr Color palestWarm = 0xFDBE85;
constexpr Color palestCold = 0x9ECAE1;
constexpr Color otherLockedColor = 0x8C6D31;
constexpr Color markInk = 0x404040;

// From `from` at t = 0 to `to` at t = 1.
Color Between(Color from, Color to, double t)
{
    Color color = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        color |= static_cast<Color>(std::floor(a + (b - a) * t + 0.5)) << shift;
    }
    return color;
}

// Pale about zero, or within what the run's finite time leaves unsettled
// (GradeOf); above it from a pale orange to dark red at the darkest
// exponent, below it from a pale blue to dark blue.
Color Graded(double exponent, double spread)
{
    if (GradeOf(exponent, spread) == ExponentGrade::quasiPeriodic)
        return palest;
    const double t = std::clamp((std::fabs(exponent) - aboutZero) / (darkestExponent - aboutZero), 0.0, 1.0);
    return exponent > 0 ? Between(palestWarm, darkest, t) : Between(palestCold, coldest, t);
}

void Fill(RasterSurface& surface, int left, int top, int width, int height, Color color)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            surface.SetPixel(x, y, color);
}

// A mark's ink on a cell: dark grey on a light colour, white on a dark one
// (never black, the colour of the curves drawn over the map).
Color InkOn(Color color)
{
    const int luma = 299 * static_cast<int>((color >> 16) & 0xFF) + 587 * static_cast<int>((color >> 8) & 0xFF) +
                     114 * static_cast<int>(color & 0xFF);
    return luma >= 128000 ? markInk : colorWhite;
}

// The marks of a cell of `side` pixels at (left, top) on its colour: a
// converging run's hatch, the diagonal from the lower left to the upper
// right; the dot of a run whose exponents the step does not resolve, in the
// middle (two pixels square where the cell holds it).
void Mark(RasterSurface& surface, int left, int top, int side, Color color, bool converging, bool unresolved)
{
    const Color ink = InkOn(color);
    if (converging)
        for (int i = 0; i < side; ++i)
            surface.SetPixel(left + i, top + side - 1 - i, ink);
    if (unresolved) {
        const int dot = side >= 4 ? 2 : 1;
        Fill(surface, left + (side - dot) / 2, top + (side - dot) / 2, dot, dot, ink);
    }
}

}  // namespace

namespace {

// The colour of a run's cell but for its ratio.
Color CellColor(const SweepResult& result)
{
    switch (result.runClass.kind) {
    case RunClass::Kind::periodic:
    case RunClass::Kind::converging:
        return periodColors[static_cast<std::size_t>(result.runClass.period - 1)];
    case RunClass::Kind::notPeriodic:
        return result.run.lyapunov ? Graded(*result.run.lyapunov, result.run.lyapunovSpread.value_or(0))
                                   : notPeriodicColor;
    case RunClass::Kind::failed:
        break;
    }
    return failedColor;
}

}  // namespace

namespace {

// The side of a cell in pixels.
int CellSide(const Variation& across, const Variation& up)
{
    // Whole pixels only: 200 values give cells of 3, while 250 give 2 and a side of 500. Beyond
    // 600 values the minimum of 1 lets the map outgrow cellsExtent.
    return std::max(1, cellsExtent / std::max(across.count, up.count));
}

}  // namespace

namespace {

// The legend's rows: its header (two for ratios), sixteen periods or ratios,
// "other", "converging", the exponents' header, bar of five rows, the
// quasi-periodic rule's two and "step unresolved", or "not periodic"; and
// "failed".
std::int64_t LegendRows(bool lyapunov, MapColouring colouring)
{
    const bool byRatio = colouring == MapColouring::ratio;
    return (byRatio ? 2 : 1) + longestPeriod + (byRatio ? 1 : 0) + 1 + (lyapunov ? 9 : 1) + 1;
}

}  // namespace

LockingMap::LockingMap(const SweepInputs& sweep)
    : across_(sweep.varied[0]), up_(sweep.varied[1]), lyapunov_(sweep.base.lyapunov), colouring_(sweep.colouring),
      caption_(FixedInputsCaption(sweep)), cell_(CellSide(across_, up_)), width_(static_cast<int>(Width(sweep))),
      height_(static_cast<int>(Height(sweep))),
      cells_(static_cast<std::size_t>(across_.count) * static_cast<std::size_t>(up_.count),
             Cell{unset, 0, 0, 0, false, false})
{
}

std::int64_t LockingMap::Width(const SweepInputs& sweep)
{
    const Variation& across = sweep.varied[0];
    const std::int64_t cells = leftMargin + std::int64_t{CellSide(across, sweep.varied[1])} * across.count;
    // Room for the caption over a narrow map.
    return std::max(cells + 20 + legendWidth, leftMargin + 40 + std::int64_t{LabelWidth(FixedInputsCaption(sweep))});
}

std::int64_t LockingMap::Height(const SweepInputs& sweep)
{
    const Variation& up = sweep.varied[1];
    return topMargin +
           std::max<std::int64_t>(std::int64_t{CellSide(sweep.varied[0], up)} * up.count,
                                  LegendRows(sweep.base.lyapunov, sweep.colouring) * legendRow) +
           bottomMargin;
}

std::uint64_t LockingMap::Memory(const SweepInputs& sweep)
{
    // A cell a run, and the picture drawn once and encoded beside itself.
    const std::uint64_t pixels = Times(static_cast<std::uint64_t>(Width(sweep)), static_cast<std::uint64_t>(Height(sweep)));
    return Plus(Times(static_cast<std::uint64_t>(sweep.RunCount()), sizeof(Cell)), Times(pixels, 2 * 4));
}

void LockingMap::Add(const SweepResult& result)
{
    const bool converging = result.runClass.kind == RunClass::Kind::converging;
    const bool unresolved = ExponentsResolved(result.run) == false;
    Cell cell{CellColor(result), 0, 0, 0, converging, unresolved};
    if (colouring_ == MapColouring::ratio && HasPeriod(result.runClass)) {
        // A locked or converging run whose turns did not come out whole, or
        // whose orbit has no colour of its own, is "other".
        cell.color = otherLockedColor;
        if (const std::optional<LockedOrbit> orbit = LockedOrbitOf(result.runClass, result.rotation))
            if (const std::optional<Color> colour = OrbitColour(*orbit))
                cell = {*colour, static_cast<std::int16_t>(orbit->ratio.p), static_cast<std::uint8_t>(orbit->ratio.q),
                        static_cast<std::uint8_t>(orbit->multiple), converging, unresolved};
    }
    cells_[static_cast<std::size_t>(result.point.index)] = cell;
}

std::optional<std::int64_t> LockingMap::RunAt(int x, int y) const
{
    const int i = (x - leftMargin) / cell_;
    const int j = (topMargin + cell_ * up_.count - 1 - y) / cell_;
    if (x < leftMargin || y < topMargin || i >= across_.count || j < 0 || j >= up_.count)
        return std::nullopt;
    return std::int64_t{up_.Rank(j)} * across_.count + across_.Rank(i);
}

std::optional<std::vector<Variation>> LockingMap::Within(int x0, int y0, int x1, int y1) const
{
    // The columns and rows of cells the rectangle covers, as ranks from the
    // left and from the bottom; a variation of one value stays as it is.
    const auto covered = [&](const Variation& v, int a, int b) -> std::optional<Variation> {
        const int first = std::clamp(a / cell_, 0, v.count - 1);
        const int last = std::clamp(b / cell_, 0, v.count - 1);
        if (v.count == 1)
            return v;
        if (last - first < 1)
            return std::nullopt;
        const double step = (v.Highest() - v.Lowest()) / (v.count - 1);
        const auto value = [&](int rank) {
            return RoundedValue(v.Lowest(), v.Highest(), static_cast<double>(rank) / (v.count - 1), step);
        };
        return Between(v, value(first), value(last));
    };
    const int bottom = topMargin + cell_ * up_.count - 1;
    const std::optional<Variation> across =
        covered(across_, std::min(x0, x1) - leftMargin, std::max(x0, x1) - leftMargin);
    const std::optional<Variation> up = covered(up_, bottom - std::max(y0, y1), bottom - std::min(y0, y1));
    if (!across || !up || (across->count == 1 && up->count == 1))
        return std::nullopt;
    return std::vector<Variation>{*across, *up};
}

std::optional<PlotArea> LockingMap::PlaceOf(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(cells_.size()))
        return std::nullopt;
    const int i = across_.Rank(static_cast<std::int32_t>(index % across_.count));
    const int j = up_.Rank(static_cast<std::int32_t>(index / across_.count));
    const int left = leftMargin + i * cell_;
    const int top = topMargin + (up_.count - 1 - j) * cell_;
    return PlotArea{left, top, left + cell_, top + cell_};
}

std::vector<LockingMap::OrbitArea> LockingMap::OrbitsPresent() const
{
    std::map<std::tuple<int, int, int>, std::int64_t> areas;
    for (const Cell& cell : cells_)
        if (cell.q != 0)
            ++areas[{cell.p, cell.q, cell.multiple}];
    // In the palette's order, then the largest areas first.
    std::vector<OrbitArea> orbits;
    for (const RatioColours& entry : ColouredRatios())
        for (const int multiple : shadedMultiples)
            if (const auto area = areas.find({entry.ratio.p, entry.ratio.q, multiple}); area != areas.end()) {
                const LockedOrbit orbit{entry.ratio, multiple};
                orbits.push_back({orbit, area->second, *OrbitColour(orbit)});
            }
    std::stable_sort(orbits.begin(), orbits.end(), [](const OrbitArea& a, const OrbitArea& b) { return a.cells > b.cells; });
    return orbits;
}

void LockingMap::Draw(RasterSurface& surface) const
{
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    const PlotArea area{leftMargin, topMargin, leftMargin + cell_ * across_.count, topMargin + cell_ * up_.count};
    for (std::int32_t j = 0; j < up_.count; ++j)
        for (std::int32_t i = 0; i < across_.count; ++i) {
            const Cell& cell = cells_[static_cast<std::size_t>(j) * static_cast<std::size_t>(across_.count) + i];
            const int left = area.left + across_.Rank(i) * cell_;
            const int top = area.bottom - (up_.Rank(j) + 1) * cell_;
            Fill(surface, left, top, cell_, cell_, cell.color);
            Mark(surface, left, top, cell_, cell.color, cell.converging, cell.unresolved);
        }
    // The values at the cells' middles.
    const auto axis = [&](const Variation& v) {
        return Axis{v.Lowest(), v.Highest(), cell_ / 2, cell_ * (v.count - 1) + cell_ / 2, AxisName(VariedName(v.field))};
    };
    DrawOverlay(surface, area, axis(across_), axis(up_), overlay_);
    DrawFrame(surface, area, axis(across_), axis(up_), caption_);

    // The legend: the periods or the ratios present, then not periodic,
    // then failed.
    const int left = area.right + 20;
    int top = area.top;
    const auto entry = [&](Color color, const std::string& text) {
        Fill(surface, left, top, swatch, swatch - 1, color);
        surface.TextOut(left + swatch + 4, top, text);
        top += legendRow;
    };
    const auto header = [&](const std::string& text) {
        surface.TextOut(left, top, text);
        top += legendRow;
    };
    if (colouring_ == MapColouring::period) {
        header("locked, period");
        for (int p = 1; p <= longestPeriod; ++p)
            entry(periodColors[static_cast<std::size_t>(p - 1)], std::to_string(p));
    } else {
        header("locked p:q: p turns");
        header("in q forcing periods");
        // As many orbits as the legend has rows; a line says how many more.
        const std::vector<OrbitArea> orbits = OrbitsPresent();
        const std::size_t rows = longestPeriod;
        const std::size_t listed = orbits.size() <= rows ? orbits.size() : rows - 1;
        for (std::size_t i = 0; i < listed; ++i)
            entry(orbits[i].color, OrbitLabel(orbits[i].orbit));
        if (listed < orbits.size()) {
            std::string more(1, '+');
            more += std::to_string(orbits.size() - listed);
            more += " more";
            surface.TextOut(left + swatch + 4, top, more);
            top += legendRow;
        }
        if (std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.q == 0 && c.color == otherLockedColor; }))
            entry(otherLockedColor, "other locked");
    }
    const auto marked = [&](bool converging, bool unresolved, const std::string& text) {
        Mark(surface, left, top, swatch - 1, colorWhite, converging, unresolved);
        surface.TextOut(left + swatch + 4, top, text);
        top += legendRow;
    };
    marked(true, false, "converging");
    if (lyapunov_) {
        // The grading as a bar from the darkest above zero down to the
        // darkest below it, the exponents beside.
        header("\xCE\xBB" "1 a unit of time");  // λ1
        const int bar = 5 * legendRow;
        for (int y = 0; y < bar; ++y)
            Fill(surface, left, top + y, swatch, 1, Graded(darkestExponent * (1 - 2.0 * y / (bar - 1)), 0));
        surface.TextOut(left + swatch + 4, top, AxisNumber(darkestExponent));
        surface.TextOut(left + swatch + 4, top + (bar - labelCellHeight) / 2, "0");
        surface.TextOut(left + swatch + 4, top + bar - labelCellHeight, AxisNumber(-darkestExponent));
        top += bar + 2;
        entry(palest, "quasi-periodic: \xCE\xBB" "1");
        header("within its spread");
        marked(false, true, "step unresolved");
    } else {
        entry(notPeriodicColor, "not periodic");
    }
    entry(failedColor, "failed");
}
