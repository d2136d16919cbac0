/*
 * Maps values to pixels and back, picks round axis marks and draws the black frame with its ticks,
 * names and caption. Ticks, column strips and the search for the column under a point go through
 * PixelAlong, so they agree to the pixel. RoundTicks and RoundedValue count in whole multiples of
 * a power of ten and turn them into doubles through Decimal, which keeps rounding from piling up.
 * A range chosen on screen goes back to values through AcrossWithin, RoundedValue and Between. The
 * functions keep no state between calls.
 */
#include "explore/picture_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "explore/sweep_inputs.h"

#include "plot/label_font.h"
#include "run/fewest_digits.h"
#include "run/number_text.h"

std::string AxisNumber(double value)
{
    return GeneralNumber(value, 6);
}

// Rounds to the nearest pixel, halves up: 0.25 in [0, 1] over 101 pixels gives floor(25.5) = 25.
// Values outside the range land on the first or last pixel, so a caller that must not draw them
// there has to test or clip first.
int PixelAlong(double value, double low, double high, int count)
{
    if (!(high > low))
        return count / 2;
    // A range wider than the doubles hold (-1e308 to 1e308) in halves, which
    // are exact and give the same pixels.
    const bool wide = !std::isfinite(high - low);
    const double from = wide ? value / 2 - low / 2 : value - low;
    const double width = wide ? high / 2 - low / 2 : high - low;
    const double at = std::floor(from / width * (count - 1) + 0.5);
    // Clamped while still a double, since a value far outside the range would not fit an int.
    return at < 0 ? 0 : at > count - 1 ? count - 1 : static_cast<int>(at);
}

// Looks at every column, so the runs may come in any order; of two equally near, the first met
// stays. x is not held to the area, so a point just beside it still finds a column at its edge.
std::optional<std::int64_t> NearestColumn(const PlotArea& area, double low, double high, int x, int y,
                                          std::size_t count,
                                          const std::function<std::pair<std::int64_t, double>(std::size_t)>& columnOf)
{
    if (y < area.top || y >= area.bottom)
        return std::nullopt;
    std::optional<std::int64_t> nearest;
    int distance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [index, value] = columnOf(i);
        const int d = std::abs(area.left + PixelAlong(value, low, high, area.Width()) - x);
        if (!nearest || d < distance) {
            nearest = index;
            distance = d;
        }
    }
    // Without runs the distance is still 0 but nearest is empty, so the answer is none.
    return distance <= 3 ? nearest : std::nullopt;
}

std::string AxisName(std::string_view variedName)
{
    std::string name(variedName);
    if (!name.empty() && name[0] == 'a')
        name[0] = 'A';
    return name;
}

ValueRange ValueRange::Margined() const
{
    if (!any)
        return {0, 1, true};
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    // The ends are divided before they are subtracted, so that a very wide range does not
    // overflow. [2, 4] gets a pad of 0.1 and becomes [1.9, 4.1]; a lone 3 gets 0.15.
    const double pad = high > low ? std::max(high / 20 - low / 20, magnitude * 1e-9) : magnitude > 0 ? magnitude / 20 : 1;
    return {low - pad, high + pad, true};
}

namespace {

// m · 10^e, worked out as the nearest double to that decimal.
double Decimal(double m, int e)
{
    double power = 1;
    for (int i = 0; i < std::abs(e); ++i)
        power *= 10;
    // A negative power divides by a whole number instead of multiplying by an inexact 0.1: 3 ·
    // 10^-1 is 3 / 10, the same double as a typed 0.3.
    return e >= 0 ? m * power : m / power;
}

// The multiples n of m · 10^e with n · m · 10^e within [low, high]: the
// first and the last n. None where n would pass 2^50, beyond which the
// doubles no longer hold every such multiple apart.
std::optional<std::pair<double, double>> MultiplesWithin(double low, double high, double m, int e)
{
    constexpr double largest = 1125899906842624.0;  // 2^50
    const double step = Decimal(m, e);
    double first = std::ceil(low / step);
    double last = std::floor(high / step);
    // Worded so that a NaN is refused too, as 0 / 0 gives where a tiny step has come out as zero.
    if (!(std::fabs(first) <= largest && std::fabs(last) <= largest))
        return std::nullopt;
    // The quotient is rounded; the decimal itself decides.
    while (Decimal(first * m, e) < low)
        ++first;
    while (Decimal((first - 1) * m, e) >= low)
        --first;
    while (Decimal(last * m, e) > high)
        --last;
    // 0.3 / 0.1 comes out just below 3 and floors to 2; 3 / 10 is not above a high of 0.3, so this
    // loop brings the 3 back.
    while (Decimal((last + 1) * m, e) <= high)
        ++last;
    // Where no multiple lies in the range, last is first - 1, which callers count as zero.
    return std::pair{first, last};
}

// The decimal digits of a whole number's magnitude.
int DigitsOf(double whole)
{
    int digits = 1;
    for (double bound = 10; std::fabs(whole) >= bound && digits < 400; bound *= 10)
        ++digits;
    return digits;
}

}  // namespace

std::vector<Tick> RoundTicks(double low, double high, int most)
{
    most = std::max(2, most);
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (!(high > low))
        return {{low, AxisNumber(low)}};
    // The power of ten below the range's share of a tick, then 1, 2 and 5
    // times each power up, until no more than `most` fit; at least two.
    const double share = high / most - low / most;
    int e = 0;
    while (Decimal(1, e + 1) <= share && e < 300)
        ++e;
    while (Decimal(1, e) > share && e > -320)
        --e;
    // One power lower, so that the first steps tried are too dense and leave one to fall back on.
    --e;
    const double mantissas[] = {1, 2, 5};
    struct Step {
        double m;
        int e;
        double first;
        double last;
    };
    std::optional<Step> denser;
    // An empty span, so that no ticks come out if every step is refused.
    Step chosen{1, e, 0, -1};
    for (int i = 0; i < 3 * 700; ++i) {
        const double m = mantissas[i % 3];
        const int power = e + i / 3;
        const std::optional<std::pair<double, double>> multiples = MultiplesWithin(low, high, m, power);
        if (!multiples)
            continue;
        chosen = {m, power, multiples->first, multiples->second};
        if (chosen.last - chosen.first + 1 <= most)
            break;
        denser = chosen;
    }
    // Two marks matter more than the limit: [1, 3] with most = 2 holds three multiples of 1 but
    // one of 2, so the step goes back to 1.
    if (chosen.last - chosen.first + 1 < 2 && denser)
        chosen = *denser;
    // Enough digits for the largest tick to show the step's last one, and
    // its whole part where 17 digits hold it.
    int largest = -400;
    for (double n = chosen.first; n <= chosen.last; ++n)
        if (n != 0)
            largest = std::max(largest, DigitsOf(n * chosen.m) - 1 + chosen.e);
    // Steps of 0.5 just above 1000 have largest = 3 and e = -1, hence 5 digits, enough for 1000.5.
    // Steps of 1000 up to 2000 get 4 digits instead of 1, so that 2000 is written out.
    const int digits = std::clamp(std::max(largest - chosen.e, largest < 17 ? largest : 0) + 1, 1, 17);
    std::vector<Tick> ticks;
    for (double n = chosen.first; n <= chosen.last; ++n) {
        // Zero is 0, not the -0 of a multiple counted up from below.
        const double value = n == 0 ? 0 : Decimal(n * chosen.m, chosen.e);
        ticks.push_back({value, GeneralNumber(value, digits)});
    }
    return ticks;
}

double RoundedValue(double low, double high, double fraction, double resolution)
{
    const double value = low + fraction * (high - low);
    if (!(resolution > 0) || !std::isfinite(value))
        return value;
    // Finds the largest power of ten not above a tenth of the resolution: 0.0125 gives e = -3, and
    // 1.23456 becomes 1235 units, or 1.235.
    int e = 0;
    while (Decimal(1, e) > resolution / 10 && e > -320)
        --e;
    while (Decimal(1, e + 1) <= resolution / 10 && e < 300)
        ++e;
    const double units = std::round(e >= 0 ? value / Decimal(1, e) : value * Decimal(1, -e));
    // From 2^52 units on, a double has no fraction left to round, so the value is returned as it
    // is.
    return std::fabs(units) < 4503599627370496.0 ? Decimal(units, e) : value;  // 2^52
}

// Takes the two pixels in either order, in the surface's coordinates, and pulls them into the
// area. The result keeps the direction and count of the varied input.
std::optional<std::vector<Variation>> AcrossWithin(const PlotArea& area, const Variation& varied, int x0, int x1)
{
    const int last = area.Width() - 1;
    const int a = std::clamp(std::min(x0, x1) - area.left, 0, last);
    const int b = std::clamp(std::max(x0, x1) - area.left, 0, last);
    const double low = varied.Lowest();
    const double high = varied.Highest();
    // Ends less than two pixels apart choose nothing; passing this test also means last is at
    // least 2, so the divisions below are sound.
    if (b - a < 2 || !(high > low))
        return std::nullopt;
    const double pixel = (high - low) / last;
    const double from = RoundedValue(low, high, static_cast<double>(a) / last, pixel);
    const double to = RoundedValue(low, high, static_cast<double>(b) / last, pixel);
    if (!(to > from))
        return std::nullopt;
    return std::vector<Variation>{Between(varied, from, to)};
}

Axis AcrossAxis(const PlotArea& area, const Variation& varied)
{
    return {varied.Lowest(), varied.Highest(), 0, area.Width() - 1, AxisName(VariedName(varied.field))};
}

// Three pixels wide with the column in the middle. At the lowest or highest value the strip takes
// in a side line of the frame as well.
PlotArea ColumnPlace(const PlotArea& area, const Variation& varied, double value)
{
    const int x = area.left + AcrossAxis(area, varied).At(value);
    return {x - 1, area.top, x + 2, area.bottom};
}

Variation Between(const Variation& like, double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    return like.from <= like.to ? Variation{like.field, low, high, like.count}
                                : Variation{like.field, high, low, like.count};
}

namespace {

constexpr int tickLength = 4;
// The least room between two ticks' values, across and up.
constexpr int acrossSpacing = 80;
constexpr int upSpacing = 40;
// The least room between a line over the frame and the picture's edge.
constexpr int captionMargin = 2;

void Text(RasterSurface& surface, std::int64_t x, std::int64_t y, std::string_view text)
{
    surface.TextOut(x, y, std::string(text));
}

}  // namespace

// The frame's lines run one pixel outside the area on each side, so they cover no plotted pixel.
void DrawFrame(RasterSurface& surface, const PlotArea& area, const Axis& across, const Axis& up,
               std::string_view caption)
{
    surface.SetPenColor(colorBlack);
    const int l = area.left - 1;
    const int t = area.top - 1;
    const int r = area.right;
    const int b = area.bottom;
    surface.MoveTo(l, t);
    surface.LineTo(r, t);
    surface.LineTo(r, b);
    surface.LineTo(l, b);
    surface.LineTo(l, t);
    // Spacing sets the limit: a side of 640 pixels gives 639 / 80 + 1 = 8 marks at most.
    for (const Tick& tick : RoundTicks(across.low, across.high, (across.last - across.first) / acrossSpacing + 1)) {
        const int x = area.left + across.At(tick.value);
        surface.SetPenColor(colorBlack);
        surface.MoveTo(x, b);
        surface.LineTo(x, b + tickLength);
        const int width = LabelWidth(tick.text);
        // Centred under its mark but pushed inwards at the picture's sides; a label wider than the
        // picture starts at 0.
        Text(surface, std::max(0, std::min(x - width / 2, surface.Width() - width)), b + tickLength + 2, tick.text);
    }
    for (const Tick& tick : RoundTicks(up.low, up.high, (up.last - up.first) / upSpacing + 1)) {
        // Pixels count downwards while the axis counts up from the bottom, hence the subtraction;
        // the lowest value falls on the area's last row.
        const int y = area.bottom - 1 - up.At(tick.value);
        surface.SetPenColor(colorBlack);
        surface.MoveTo(l, y);
        surface.LineTo(l - tickLength, y);
        Text(surface, l - tickLength - 2 - LabelWidth(tick.text), y - labelCellHeight / 2, tick.text);
    }
    Text(surface, area.left + (area.Width() - LabelWidth(across.name)) / 2, b + tickLength + 4 + labelCellHeight,
         across.name);
    // Centred over the frame's left side, but never closer to the picture's
    // edge than the caption keeps to the other.
    const int upLeft = std::max(captionMargin, l - LabelWidth(up.name) / 2);
    Text(surface, upLeft, t - 3 - labelCellHeight, up.name);
    // Starts 16 pixels after the up name, moved left where it would run past the right margin, but
    // not beyond the picture's left edge.
    const int captionLeft = std::max(0, std::min(upLeft + LabelWidth(up.name) + 16, surface.Width() - captionMargin - LabelWidth(caption)));
    Text(surface, captionLeft, t - 3 - labelCellHeight, caption);
}

// Leaves out each input the sweep varies; M, P_t and P are written in every case, after the
// others.
std::string FixedInputsCaption(const SweepInputs& sweep)
{
    const auto varied = [&](Field field) {
        return std::any_of(sweep.varied.begin(), sweep.varied.end(), [&](const Variation& v) { return v.field == field; });
    };
    const StroboscopicInputs& base = sweep.base;
    const std::pair<Field, double> inputs[] = {{Field::ea1, base.A1}, {Field::ea2, base.A2}, {Field::ea3, base.A3},
                                               {Field::ex0, base.x0}, {Field::ey0, base.y0}};
    std::string caption;
    const auto add = [&](std::string_view name, const std::string& value) {
        caption.append(caption.empty() ? "" : "  ").append(name).append(" = ").append(value);
    };
    for (const auto& [field, value] : inputs)
        if (!varied(field))
            add(AxisName(VariedName(field)), FewestDigits(value));
    add("M", std::to_string(base.stepsPerPeriod));
    add("P_t", std::to_string(base.transientPeriods));
    add("P", std::to_string(base.periods));
    return caption;
}
