#include "continuation/asymmetric_branches.h"

#include <algorithm>
#include <string>

#include "continuation/cascade.h"
#include "continuation/orbit.h"
#include "continuation/symmetry.h"
#include "numeric/checked.h"

namespace {

using L = Extended;

// The offset from the pitchfork's point, relative to the orbit's scale:
// well beyond symmetricWithin, so that the orbit found is told from the
// symmetric one, and small enough that the asymmetric branch crosses the
// offset plane close to the pitchfork (within about the offset's square in
// the input, while the symmetric branch crosses it about the offset away).
constexpr double offset = 1e-5;

}  // namespace

AsymmetricStart StartOffPitchfork(const BranchInputs& inputs, const Bifurcation& pitchfork, double way)
{
    MapInputs map = inputs.map;
    InputOf(map, inputs.along) = pitchfork.at.value;
    const StrobePoint u = pitchfork.at.point;
    const Vector<2> e = EigenvectorOfMinusOne(HalfShiftImage(map, u, pitchfork.period).jacobian);
    const Vector<2> v{e[0] * way, e[1] * way};
    const L size = L(offset) * OrbitScale(u);
    BranchInputs off = inputs;
    off.map = map;
    off.period = pitchfork.period;
    const BranchState predicted{RoundToDouble(v[0] * size + u.x), RoundToDouble(v[1] * size + u.y),
                                pitchfork.at.value};
    const std::optional<BranchState> s = CorrectOnBranch(off, predicted, {v[0], v[1], 0});
    const std::string where = InputText(inputs.along, pitchfork.at.value);
    if (!s)
        throw OrbitFailure{"no asymmetric orbit branches off the pitchfork at " + where};
    InputOf(map, inputs.along) = (*s)[2];
    const StrobePoint start{(*s)[0], (*s)[1]};
    if (IsSymmetricOrbit(map, start, pitchfork.period))
        throw OrbitFailure{"the orbit off the pitchfork at " + where + " is the symmetric one"};
    return {map, start, {v[0], v[1], 0}};
}

std::vector<Branch> FollowAsymmetricBranches(const BranchInputs& inputs, const Bifurcation& pitchfork)
{
    const double from = InputOf(inputs.map, inputs.along);
    std::vector<Branch> branches;
    for (const double way : {1.0, -1.0}) {
        const AsymmetricStart start = StartOffPitchfork(inputs, pitchfork, way);
        BranchInputs next = inputs;
        next.map = start.map;
        next.start = start.start;
        next.period = pitchfork.period;
        next.until.reset();
        next.setOut = start.away;
        next.symmetric = false;
        // The two orbits split off on one side of the pitchfork: the range's
        // end on that side.
        const double at = InputOf(start.map, inputs.along);
        next.to = at > pitchfork.at.value   ? std::max(from, inputs.to)
                  : at < pitchfork.at.value ? std::min(from, inputs.to)
                                            : inputs.to;
        branches.push_back(FollowBranch(next));
    }
    return branches;
}
