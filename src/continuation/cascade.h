#pragma once
// A period-doubling cascade: at a branch's period doubling (a multiplier
// through −1) the orbit of twice the period branches off it, a fixed point
// of P^(2q) on either side of the first orbit along the multiplier's
// eigenvector; that branch is followed to its own doubling, and so on.

#include <string>
#include <vector>

#include "continuation/branch.h"

// The eigenvector of −1 of the 2 × 2 matrix whose columns are `jacobian`:
// across the larger row of J + I.
Vector<2> EigenvectorOfMinusOne(const Tangent<2>& jacobian);

// Where the doubled branch starts: the inputs, its point, its period, and
// the way away from the doubling.
struct DoubledStart {
    MapInputs map;
    StrobePoint start;
    std::int32_t period;
    Vector<3> away;
};

// The stable orbit of twice the period just past `doubling`, where the
// first orbit has lost its stability: a share of the next interval between
// doublings past it, as `interval`, the last one, foretells it, so that the
// doubled orbit's own doubling lies ahead (nearer where it is not stable
// there), found by Newton's method from beyond it along the eigenvector of
// −1. Throws OrbitFailure where none is found or none is stable.
DoubledStart StartOfDoubled(const BranchInputs& inputs, const Bifurcation& doubling, double interval);

struct Cascade {
    // The first branch to `to`, then each doubled branch from its doubling
    // to its own first doubling.
    std::vector<Branch> branches;
    // Why fewer doublings were followed than asked for: a branch without
    // one, or a doubled branch that could not be started.
    std::optional<std::string> stopped;
};

// The branch from `inputs`, then `doublings` doubled branches, each born at
// the doubling the one before ended at.
Cascade FollowCascade(const BranchInputs& inputs, int doublings);
