#pragma once
// An orbit's equations in pieces: its points u_0 … u_(n−1) the unknowns, the
// map over each piece's periods from one point to the next the equations,
// P_j(u_j) − u_(j+1) = 0 with u_n = u_0. One piece of q periods is
// P^q(u) − u (single shooting); q pieces of a period each (multiple
// shooting) keep Newton's method within one period's nonlinearity, where a
// large multiplier of P^q leaves its Newton steps no room to land.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "continuation/cyclic_system.h"
#include "continuation/period_map.h"

struct OrbitPieces {
    std::int32_t periodsEach = 1;
    // u_j, at the start of period j·periodsEach.
    std::vector<StrobePoint> points;
    // P_j(u_j), with its Jacobian.
    std::vector<MapImage> images;
};

// "(x, y)", as the failures name a point.
std::string PointText(StrobePoint u);

// The image of u under `periods` periods from period `firstPeriod`, the
// map's failure (but a stop requested) thrown as an OrbitFailure naming u.
MapImage OrbitImage(const MapInputs& inputs, StrobePoint u, std::int32_t periods, std::int64_t firstPeriod = 0);

// The pieces of `periodsEach` periods at `points`, each point's image.
OrbitPieces PiecesAt(const MapInputs& inputs, std::vector<StrobePoint> points, std::int32_t periodsEach);

// q pieces of a period from u, each point the image of the one before: the
// very steps of P^q, so that only the last gap is open, P^q(u) − u itself.
OrbitPieces ChainedPieces(const MapInputs& inputs, StrobePoint u, std::int32_t period);

// Each piece's Jacobian.
std::vector<Tangent<2>> JacobiansOf(const OrbitPieces& pieces);

// The gaps P_j(u_j) − u_(j+1), in extended precision.
std::vector<Gap> GapsOf(const OrbitPieces& pieces);

// The product of the first `count` pieces' Jacobians, rows by columns, in
// extended precision.
using JacobianMatrix = std::array<std::array<Extended, 2>, 2>;
JacobianMatrix JacobianProduct(const OrbitPieces& pieces, std::size_t count);

// The image of u_0 under the first `count` pieces: the last one's point,
// JacobianProduct, the product of their determinants, their quarter turns
// added.
MapImage ComposedImage(const OrbitPieces& pieces, std::size_t count);

// Whether the larger multiplier of the image's Jacobian passes `bound` in
// magnitude.
bool MultiplierBeyond(const MapImage& image, double bound);
