#pragma once
// A branch's corrector on its orbit's q points at once (multiple shooting),
// for saddles whose multiplier makes P^q(u) − u too ill-conditioned for
// Newton's steps to land from a prediction more than a few units of the
// last place off: the unknowns u_0 … u_(q−1) and the input, the equations
// each period's gap P_j(u_j) − u_(j+1) and the plane across the branch
// through the prediction (in u_0 and the input).

#include <optional>
#include <string>
#include <vector>

#include "continuation/arclength.h"
#include "continuation/branch.h"

struct PiecesCorrected {
    BranchState state;  // u_0 and the input
    // P^q(u) − u's Jacobian rows, from the product of the periods'
    // Jacobians and their derivatives by the input (the branch's direction
    // from them); their values the closing gap.
    Equations<3> equations;
    MapImage image;  // of P^q, composed of the periods'
    int steps;
    std::vector<StrobePoint> points;  // u_0 … u_(q−1)
    // Each period's Jacobian and derivative by the input there (none for
    // points that were only chained from u_0).
    std::vector<Tangent<2>> jacobians;
    std::vector<std::array<Extended, 2>> byInput;
};

// The points of a corrected one-shot state, chained from u_0, to start the
// corrections in pieces from.
PiecesCorrected ChainedFrom(const BranchInputs& b, const BranchState& state);

// From the branch's last correction, its points moved to the prediction by
// the periods' linearisation there (the change of u_0 and of the input
// carried from period to period), at most ten Newton steps; none where they
// do not converge or the map fails (`failure`, where given, says why).
std::optional<PiecesCorrected> CorrectInPieces(const BranchInputs& b, const BranchState& predicted,
                                               const Vector<3>& normal, const PiecesCorrected& last,
                                               std::string* failure);
