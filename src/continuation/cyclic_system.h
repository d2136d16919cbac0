#pragma once
// The Newton system of an orbit solved as its points at once (multiple
// shooting): J_j·d_j − d_(j+1) = −g_j, j = 0 … n−1, with d_n = d_0, each J_j
// the 2 × 2 Jacobian of the map from point j to the next and g_j that map's
// gap to the next point. A row block holds J_j and −I only; its condition
// is that of the pieces, where the one system of P^n's Jacobian less I
// (their product) loses a digit to every digit of the largest multiplier.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "explore/tangent_step.h"

using Gap = std::array<Extended, 2>;

// Solves a·x = r by elimination with the largest pivot of each column, in
// extended precision, visiting only the rows that hold that column (a
// sparse system stays cheap); none where a is singular.
std::optional<std::vector<Extended>> SolveSparse(std::vector<std::vector<Extended>> a, std::vector<Extended> r);

// The matrix of the cyclic system in the first 2n rows and columns of a
// size × size one (size ≥ 2n, the rest zero, for a system that borders it):
// rows 2j and 2j + 1 hold J_j in columns 2j, 2j + 1 and −I in those of j + 1.
std::vector<std::vector<Extended>> CyclicMatrix(const std::vector<Tangent<2>>& jacobians, std::size_t size);

// The steps d_j; none where the system is singular (a multiplier of 1). One
// piece is (J − I)·d = −g by the 2 × 2 inverse; more by SolveSparse (the
// rows holding a column are a few: the matrix stays sparse but for the last
// row block, which fills in).
std::optional<std::vector<Gap>> SolveCyclic(const std::vector<Tangent<2>>& jacobians, const std::vector<Gap>& gaps);
