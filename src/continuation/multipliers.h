#pragma once
// The multipliers of a periodic orbit, the eigenvalues of its map's
// Jacobian, and what they make of it.

#include "explore/tangent_step.h"

// A real pair or a complex pair (im1 = −im2 > 0), the larger in magnitude
// first.
struct Multipliers {
    double re1;
    double im1;
    double re2;
    double im2;
};

// The eigenvalues of the 2 × 2 matrix whose columns are `jacobian` and
// whose determinant is `determinant` (given: it may be known better than its
// entries tell), worked out in extended precision (the smaller of a real
// pair from their product, so that it keeps its digits).
Multipliers MultipliersOf(const Tangent<2>& jacobian, Extended determinant);

enum class OrbitType { stableNode, stableFocus, saddle, flipSaddle, unstableNode, unstableFocus, neutral };

// Inside the unit circle both: stable; outside both: unstable; one of each:
// a saddle (a flip saddle where the one outside is negative). A node has a
// real pair, a focus a complex one. A multiplier on the circle (of modulus
// 1 to the last bit) says neither: neutral.
OrbitType TypeOf(const Multipliers& multipliers);

// "stable-node", "stable-focus", "saddle", "flip-saddle", "unstable-node",
// "unstable-focus", "neutral".
const char* TypeName(OrbitType type);
