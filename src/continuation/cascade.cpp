#include "continuation/cascade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "continuation/orbit.h"
#include "explore/sweep_inputs.h"
#include "run/fewest_digits.h"

namespace {

using L = Extended;

// Each interval between doublings is about this many times the next
// (Feigenbaum's δ, which every such cascade approaches).
constexpr double feigenbaum = 4.6692;
// A doubled branch starts this share of the next interval, as the last
// one foretells it, past its doubling, so that its own doubling lies well
// ahead; where it is not stable there (its start past that doubling
// after all), a quarter as far, so many times at most.
constexpr double startShare = 0.1;
constexpr int closerStarts = 6;
// The probe of the doubled orbit's distance from the first, relative to
// the orbit's scale: the shape of P^(2q) along the eigenvector of −1 at
// that distance gives the doubled orbit's own (measured at A1 = 5, A2 = 5:
// Newton's method from up to a few times that distance finds it; from
// twenty-five times it wanders off).
constexpr double probe = 1e-6;

// The orbit's eigenvector of its multiplier μ near −1, and the row that
// measures along it (its left eigenvector, blind to the other's direction,
// whose multiplier is far smaller), scaled to measure it as 1.
struct Flip {
    Vector<2> along;
    Vector<2> measure;
};

Flip FlipOf(const MapInputs& map, const Orbit& orbit)
{
    const Tangent<2>& j = ApplyPeriods(map, orbit.points.front(), orbit.period).jacobian;
    const L mu = orbit.multipliers.re1;
    // J − μI, by rows: the eigenvector across its larger row, the left one
    // across its larger column.
    const L a = L(j[0].dx) - mu, b = j[1].dx, c = j[0].dy, d = L(j[1].dy) - mu;
    const Vector<2> v = Unit<2>(a * a + b * b >= c * c + d * d ? Vector<2>{b, -a} : Vector<2>{d, -c});
    const Vector<2> w = a * a + c * c >= b * b + d * d ? Vector<2>{c, -a} : Vector<2>{d, -b};
    const L scale = w[0] * v[0] + w[1] * v[1];
    return {v, {w[0] / scale, w[1] / scale}};
}

StrobePoint Moved(StrobePoint u, const Vector<2>& v, L by)
{
    return {RoundToDouble(v[0] * by + u.x), RoundToDouble(v[1] * by + u.y)};
}

// The doubled orbit's distance from the first along v, from P^(2q) either
// side: along v it moves a point m off the first orbit by about
// α·m + c·m² − β·m³, α = μ² − 1 (μ the first orbit's multiplier of −1, now
// past it; c from the bend of the orbit's slow curve across v), whose zero
// on the side of v is the doubled orbit. None where the shape is not that.
std::optional<L> DoubledDistance(const MapInputs& map, const Orbit& first, const Flip& flip)
{
    const StrobePoint u = first.points.front();
    const Vector<2>& v = flip.along;
    const Vector<2>& l = flip.measure;
    const L alpha = L(first.multipliers.re1) * first.multipliers.re1 - 1;
    L h = L(probe) * OrbitScale(u);
    std::optional<L> distance;
    // Probed once at the set distance, then at the distance found.
    for (int pass = 0; pass < 2; ++pass) {
        L m[2], r[2];
        for (int side = 0; side < 2; ++side) {
            const StrobePoint off = Moved(u, v, side == 0 ? h : -h);
            const StrobePoint image = ApplyPeriods(map, off, 2 * first.period).point;
            m[side] = (L(off.x) - u.x) * l[0] + (L(off.y) - u.y) * l[1];
            r[side] = (L(image.x) - off.x) * l[0] + (L(image.y) - off.y) * l[1] - alpha * m[side];
        }
        // r = c·m² − β·m³ on both sides.
        const L determinant = m[0] * m[0] * m[1] * m[1] * (m[0] - m[1]);
        const L beta = (m[0] * m[0] * r[1] - m[1] * m[1] * r[0]) / determinant;
        const L c = (r[0] + beta * m[0] * m[0] * m[0]) / (m[0] * m[0]);
        if (!(alpha > 0 && beta > 0 && determinant != 0))
            return distance;
        distance = (c + SquareRoot(c * c + 4 * alpha * beta)) / (2 * beta);
        h = *distance;
    }
    return distance;
}

}  // namespace

Vector<2> EigenvectorOfMinusOne(const Tangent<2>& j)
{
    const L r00 = L(j[0].dx) + 1, r01 = j[1].dx, r10 = j[0].dy, r11 = L(j[1].dy) + 1;
    const bool first = r00 * r00 + r01 * r01 >= r10 * r10 + r11 * r11;
    return Unit<2>(first ? Vector<2>{r01, -r00} : Vector<2>{r11, -r10});
}

DoubledStart StartOfDoubled(const BranchInputs& inputs, const Bifurcation& doubling, double interval)
{
    MapInputs map = inputs.map;
    const double at = doubling.at.value;
    const std::int32_t period = 2 * doubling.period;
    const std::string where = InputText(inputs.along, at);
    std::string found = "none";
    double past = interval / feigenbaum * startShare;
    for (int k = 0; k < closerStarts; ++k, past /= 4) {
        // Past the doubling: where the first orbit has lost its stability.
        for (const double side : {1.0, -1.0}) {
            InputOf(map, inputs.along) = RoundToDouble(L(side) * past + at);
            Orbit first;
            try {
                first = FindOrbit(map, doubling.at.point, doubling.period);
            } catch (const OrbitFailure&) {
                continue;
            }
            if (first.period != doubling.period || !(first.multipliers.re1 < -1))
                continue;
            const Flip flip = FlipOf(map, first);
            const Vector<2>& v = flip.along;
            const std::optional<L> distance = DoubledDistance(map, first, flip);
            if (!distance)
                continue;
            // Newton's method from a little beyond the doubled orbit: from
            // nearer the first it would find that one.
            const StrobePoint start = Moved(first.points.front(), v, *distance * 1.5);
            try {
                const Orbit doubled = FindOrbit(map, start, period);
                const OrbitType type = TypeOf(doubled.multipliers);
                if (doubled.period == period && (type == OrbitType::stableNode || type == OrbitType::stableFocus)) {
                    const StrobePoint u = doubled.points.front();
                    const L away = (L(u.x) - first.points.front().x) * v[0] + (L(u.y) - first.points.front().y) * v[1];
                    const L way = away < 0 ? -1 : 1;
                    return {map, u, period, {v[0] * way, v[1] * way, 0}};
                }
                found = "an orbit of period " + std::to_string(doubled.period) + ", " + TypeName(type);
            } catch (const OrbitFailure& failure) {
                found = failure.message;
            }
        }
    }
    throw OrbitFailure{"no stable orbit of period " + std::to_string(period) + " starts within " +
                       FewestDigits(past * 4) + " past the doubling at " + where + " (the last found: " + found + ")"};
}

Cascade FollowCascade(const BranchInputs& inputs, int doublings)
{
    Cascade cascade;
    cascade.branches.push_back(FollowBranch(inputs));
    // Where the doublings were, for the steps and the start of the next
    // branch: each interval between doublings is a few times shorter than
    // the one before. Before the first there is none: a hundredth of the
    // way from the branch's start to it stands for one, well short of
    // where the next may lie.
    std::vector<double> at{InputOf(inputs.map, inputs.along)};
    for (int k = 0; k <= doublings && doublings > 0; ++k) {
        const Branch& last = cascade.branches.back();
        const auto doubling = std::find_if(last.bifurcations.begin(), last.bifurcations.end(),
                                           [](const Bifurcation& b) { return b.kind == BifurcationKind::doubling; });
        if (doubling == last.bifurcations.end()) {
            cascade.stopped = "the branch of period " + std::to_string(last.period) + " has no doubling before " +
                              InputText(inputs.along, inputs.to);
            break;
        }
        at.push_back(doubling->at.value);
        if (k == doublings)
            break;
        const double interval = std::fabs(at[at.size() - 1] - at[at.size() - 2]) / (at.size() == 2 ? 100 : 1);
        DoubledStart start;
        try {
            start = StartOfDoubled(inputs, *doubling, interval);
        } catch (const OrbitFailure& failure) {
            cascade.stopped = failure.message;
            break;
        }
        BranchInputs next = inputs;
        next.map = start.map;
        next.start = start.start;
        next.period = start.period;
        next.until = BifurcationKind::doubling;
        next.setOut = start.away;
        if (at.size() >= 3)
            next.longestInputStep = interval / 10;
        cascade.branches.push_back(FollowBranch(next));
    }
    return cascade;
}
