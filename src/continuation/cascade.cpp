#include "continuation/cascade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "continuation/orbit.h"
#include "explore/sweep_inputs.h"

namespace {

using L = Extended;

// The offset from the doubling's point, relative to the orbit's scale: the
// doubled branch crosses the offset plane within about its square of the
// doubling, the first branch within about the offset itself, so Newton's
// method from the doubling finds the doubled one; small, since P^(2q) bends
// sharply across the eigenvector (measured at A1 = 5, A2 = 5: from 3e-5 up
// the steps wander, at 1e-5 and below they converge), and far above the
// 1e-8 within which two points of an orbit count as one.
constexpr double offset = 1e-6;

}  // namespace

Vector<2> EigenvectorOfMinusOne(const Tangent<2>& j)
{
    const L r00 = L(j[0].dx) + 1, r01 = j[1].dx, r10 = j[0].dy, r11 = L(j[1].dy) + 1;
    const bool first = r00 * r00 + r01 * r01 >= r10 * r10 + r11 * r11;
    return Unit<2>(first ? Vector<2>{r01, -r00} : Vector<2>{r11, -r10});
}

DoubledStart StartOfDoubled(const BranchInputs& inputs, const Bifurcation& doubling)
{
    MapInputs map = inputs.map;
    InputOf(map, inputs.along) = doubling.at.value;
    const StrobePoint u = doubling.at.point;
    const Vector<2> v = EigenvectorOfMinusOne(ApplyPeriods(map, u, doubling.period).jacobian);
    const L size = L(offset) * OrbitScale(u);
    BranchInputs doubled = inputs;
    doubled.map = map;
    doubled.period = 2 * doubling.period;
    const BranchState predicted{RoundToDouble(v[0] * size + u.x), RoundToDouble(v[1] * size + u.y), doubling.at.value};
    const std::optional<BranchState> s = CorrectOnBranch(doubled, predicted, {v[0], v[1], 0});
    const std::string where = InputText(inputs.along, doubling.at.value);
    if (!s)
        throw OrbitFailure{"no orbit of period " + std::to_string(doubled.period) + " branches off at " + where};
    InputOf(map, inputs.along) = (*s)[2];
    const Orbit orbit = FindOrbit(map, {(*s)[0], (*s)[1]}, doubled.period);
    if (orbit.period != doubled.period)
        throw OrbitFailure{"the orbit of period " + std::to_string(doubled.period) + " at " + where +
                           " comes back to the orbit of period " + std::to_string(orbit.period)};
    return {map, {(*s)[0], (*s)[1]}, doubled.period, {v[0], v[1], 0}};
}

Cascade FollowCascade(const BranchInputs& inputs, int doublings)
{
    Cascade cascade;
    cascade.branches.push_back(FollowBranch(inputs));
    // Where the doublings were, for the steps of the next branch: each
    // interval between doublings is a few times shorter than the one before.
    std::vector<double> at;
    for (int k = 0; k < doublings; ++k) {
        const Branch& last = cascade.branches.back();
        const auto doubling = std::find_if(last.bifurcations.begin(), last.bifurcations.end(),
                                           [](const Bifurcation& b) { return b.kind == BifurcationKind::doubling; });
        if (doubling == last.bifurcations.end()) {
            cascade.stopped = "the branch of period " + std::to_string(last.period) + " has no doubling before " +
                              InputText(inputs.along, inputs.to);
            break;
        }
        at.push_back(doubling->at.value);
        const DoubledStart start = StartOfDoubled(inputs, *doubling);
        BranchInputs next = inputs;
        next.map = start.map;
        next.start = start.start;
        next.period = start.period;
        next.until = BifurcationKind::doubling;
        next.setOut = start.away;
        if (at.size() >= 2)
            next.longestInputStep = std::fabs(at[at.size() - 1] - at[at.size() - 2]) / 10;
        cascade.branches.push_back(FollowBranch(next));
    }
    return cascade;
}
