#include "explore/run_class.h"

#include <algorithm>
#include <cmath>

#include "numeric/checked.h"

namespace {

// The tolerance, relative to the size of the orbit: its largest coordinate,
// but at least 1, so that a small orbit is held to 10^-6 absolutely. A
// locked orbit's points repeat up to what is left of the transient, which
// decays geometrically (after 100 periods, far below 10^-6 but near a
// bifurcation, where the decay is slow) and to rounding (some 10^-15); a
// quasi-periodic orbit's points are spread over a closed curve, and a point
// and the one p periods before it lie apart by some fraction of that curve,
// far above 10^-6 for the hundred points recorded; a chaotic orbit's wander
// over its attractor.
constexpr double relativeTolerance = 1e-6;

// Gaps below this, relative to the orbit's size, are rounding's: the
// geometric approach is read only above it.
constexpr double roundingGap = 1e-12;

// A steady approach: the recorded gaps, up to the last, from where the run
// turns alike in every period of the orbit, whole turns (a slow burst away
// and back, near a tongue's edge, turns otherwise; so does the transient
// before the run comes near the orbit), cut into four windows of whole
// periods of the orbit (what does not fill a window left out at the start),
// each window's largest gap (a focus's
// gaps swing within a window) below the one before by a factor, the
// smallest of the three factors at least the square of the largest (their
// rates within a factor of two), and the whole closing by at least ten; the
// smallest gaps shrinking too, the last window's at most half the first's
// (on a torus near a resonance the largest gaps shrink as its transient
// dies while the smallest stay, the gaps of the torus itself).
constexpr int windows = 4;
constexpr double leastClosing = 0.1;
constexpr double leastSmallestClosing = 0.5;
// How far the gaps of a divisor of a found period must close over the
// windows (Classify).
constexpr double divisorClosing = 0.5;
// The fewest recorded periods the windows may cover where they leave out
// the first: enough that a chaotic run's gaps do not fall steadily by
// chance.
constexpr int leastWindowed = 48;

double Gap(const StrobePoint& a, const StrobePoint& b)
{
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// The n-th root of a value within (0, 1), by Newton's method from 1, which
// falls to it without passing it: the last step that still lowers it.
double Root(Extended value, int n)
{
    Extended root = 1;
    for (;;) {
        Extended power = 1;
        for (int i = 1; i < n; ++i)
            power = power * root;
        const Extended next = (Extended(n - 1) * root + CheckedDivide(value, power)) / Extended(n);
        if (!(next < root))
            return RoundToDouble(root);
        root = next;
    }
}

// Whether the gaps of the `windows` windows of `span` periods of the orbit
// from `first` fall steadily, by `closingAtMost` at least over the windows;
// the factor they close by in q periods.
std::optional<double> Steady(const std::vector<StrobePoint>& points, int q, int first, int span, double closingAtMost)
{
    double largest[windows] = {};
    double smallest[windows];
    for (int w = 0; w < windows; ++w) {
        smallest[w] = Gap(points[static_cast<std::size_t>(first + w * span * q)],
                          points[static_cast<std::size_t>(first + w * span * q - q)]);
        for (int j = first + w * span * q; j < first + (w + 1) * span * q; ++j) {
            const double gap = Gap(points[static_cast<std::size_t>(j)], points[static_cast<std::size_t>(j - q)]);
            largest[w] = std::max(largest[w], gap);
            smallest[w] = std::min(smallest[w], gap);
        }
    }
    double lowest = 1, highest = 0;
    for (int w = 1; w < windows; ++w) {
        if (!(largest[w] < largest[w - 1]))
            return std::nullopt;
        const double factor = largest[w] / largest[w - 1];
        lowest = std::min(lowest, factor);
        highest = std::max(highest, factor);
    }
    const double closing = largest[windows - 1] / largest[0];
    if (highest * highest > lowest || closing > closingAtMost ||
        smallest[windows - 1] > leastSmallestClosing * smallest[0])
        return std::nullopt;
    return Root(closing, (windows - 1) * span);
}

// The factor a period-q approach closes by in q periods, where the points
// approach a period-q recurrence steadily.
std::optional<double> Approach(const StroboscopicRun& run, int q, double size, double closingAtMost)
{
    const std::vector<StrobePoint>& points = run.points;
    const std::vector<std::int32_t>& quarters = run.quarterTurns;
    if (quarters.size() != points.size())
        return std::nullopt;  // without its turns a point's recurrence is not told
    // The gaps that are the transient's, not rounding's: up to the first
    // that is rounding's.
    const auto count = static_cast<int>(points.size());
    int end = q;
    while (end < count && Gap(points[static_cast<std::size_t>(end)], points[static_cast<std::size_t>(end - q)]) >
                              roundingGap * size)
        ++end;
    if (end == q)
        return std::nullopt;
    const auto turnsBefore = [&](int j) {
        return quarters[static_cast<std::size_t>(j)] - quarters[static_cast<std::size_t>(j - q)];
    };
    if (turnsBefore(end - 1) % 4 != 0)
        return std::nullopt;
    int alike = end - 1;  // the first of the gaps whose periods turn as the last
    while (alike > q && turnsBefore(alike - 1) == turnsBefore(end - 1))
        --alike;
    // The windows over as many periods as the stretch holds, or, where the
    // run comes near the orbit only later in it (spiralling in, its gaps
    // first growing), over fewer, the last ones, down to leastWindowed (or
    // all the gaps, where there are fewer).
    const int fewest = std::min(leastWindowed, (end - q) / (windows * q) * windows * q);
    for (int span = (end - alike) / (windows * q); span >= 1 && windows * span * q >= fewest; --span)
        if (const std::optional<double> factor = Steady(points, q, end - windows * span * q, span, closingAtMost))
            return factor;
    return std::nullopt;
}

}  // namespace

RunClass Classify(const StroboscopicRun& run)
{
    if (run.failure)
        return {RunClass::Kind::failed, 0, std::nullopt};
    const std::vector<StrobePoint>& points = run.points;
    double size = 1;
    for (const StrobePoint& point : points)
        size = std::max({size, std::fabs(point.x), std::fabs(point.y)});
    const double tolerance = relativeTolerance * size;
    const auto count = static_cast<int>(points.size());
    for (int p = 1; p <= longestPeriod && p < count; ++p) {
        bool repeats = true;
        for (int j = p; j < count && repeats; ++j)
            repeats = std::fabs(points[j].x - points[j - p].x) <= tolerance &&
                      std::fabs(points[j].y - points[j - p].y) <= tolerance;
        if (!repeats)
            continue;
        // Points closing in on an orbit of a period q that divides p, by a
        // multiplier near -1 (at a doubling's edge), repeat after p periods
        // within the tolerance before they do after q: such a run converges
        // to that orbit, it is not locked with period p. Its points q apart
        // need only fall steadily, not by ten: a doubled orbit's stand
        // apart, their gaps levelling off.
        for (int q = 1; q < p; ++q)
            if (p % q == 0)
                if (const std::optional<double> factor = Approach(run, q, size, divisorClosing))
                    return {RunClass::Kind::converging, q, factor};
        return {RunClass::Kind::periodic, p, std::nullopt};
    }
    for (int q = 1; q <= longestPeriod && q < count; ++q)
        if (const std::optional<double> factor = Approach(run, q, size, leastClosing))
            return {RunClass::Kind::converging, q, factor};
    return {RunClass::Kind::notPeriodic, 0, std::nullopt};
}
