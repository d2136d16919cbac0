#pragma once
// The two asymmetric orbits that split off a symmetric orbit at its
// pitchfork (symmetry.h), partners of each other: fixed points of P^q on
// either side of the symmetric orbit along the eigenvector of G's −1 (P^q's
// +1), which G maps one onto the other; and their branches.

#include <vector>

#include "continuation/branch.h"

// Where an asymmetric branch starts: the inputs, its point and the way
// away from the pitchfork.
struct AsymmetricStart {
    MapInputs map;
    StrobePoint start;
    Vector<3> away;
};

// The asymmetric orbit just past `pitchfork` on the side `way` (+1 or −1)
// of the eigenvector, on the plane a small offset along it from the
// pitchfork's point. Throws OrbitFailure where Newton's method finds none,
// or finds a symmetric orbit.
AsymmetricStart StartOffPitchfork(const BranchInputs& inputs, const Bifurcation& pitchfork, double way);

// Both asymmetric branches from `pitchfork`, a bifurcation of the branch of
// `inputs`, each followed to the end of that branch's range (from its
// input's value at `inputs.map` to `inputs.to`) it heads for.
std::vector<Branch> FollowAsymmetricBranches(const BranchInputs& inputs, const Bifurcation& pitchfork);
