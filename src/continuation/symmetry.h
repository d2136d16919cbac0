#pragma once
// The oscillator's symmetry: (x, y, t) → (−x, −y, t + T/2) leaves it as it
// is, the forcing changing sign over half a period T/2. With S(x, y) =
// (−x, −y) and H = S∘(the first half period's steps), the second half's
// steps are S∘(the first half's)∘S, so P = H∘H (M even, half a period being
// M/2 steps; the forcing's cosines agree to their rounding).
//
// H commutes with P, so it maps an orbit onto an orbit: onto itself where
// the orbit is symmetric. An orbit of least period q through u is
// symmetric where H(u) = P^k(u) for some k; then P(u) = H²(u) = P^(2k)(u),
// so q divides 2k − 1: q is odd, k = (q + 1)/2, and an orbit of even
// period is never symmetric (its image is another orbit, its partner). The
// points of a symmetric orbit are fixed points of G = H^q = S∘(q half
// periods), with P^q = G∘G: P^q's multipliers are the squares of G's.
// - G's multiplier through +1 is a fold of the symmetric orbits (P^q's
//   through +1, the branch turning back);
// - G's multiplier through −1 is a pitchfork: P^q's through +1 while the
//   branch of symmetric orbits goes on, and two asymmetric orbits split off
//   there, partners of each other (G's period doubling: the fixed points of
//   P^q that G exchanges), along the eigenvector of G's −1 (P^q's +1);
// - P^q's multiplier at −1 needs G's at ±i together (the trace 0 and the
//   determinant 1 at once): two conditions, which a branch in one input
//   does not meet, so a symmetric orbit does not double.

#include <cstdint>
#include <optional>

#include "continuation/period_map.h"

// Whether orbits of period q may be symmetric at these inputs: q odd, M
// even.
bool SymmetryApplies(const MapInputs& inputs, std::int32_t period);

// G(u) = S∘(q half periods from u), with its Jacobian (the half periods'
// product, negated) and determinant (the same as the product's: the
// matrix is 2 × 2). Fails as the map does.
MapImage HalfShiftImage(const MapInputs& inputs, StrobePoint u, std::int32_t period);
// The same, none where the map fails (an overflow, an invalid operation, a
// division by zero, a step too small).
std::optional<MapImage> HalfShiftImageWhereItHolds(const MapInputs& inputs, StrobePoint u, std::int32_t period);

// What the map's rounding leaves of G(u) − u (RoundingLevel's measure, of
// G), `image` G's at u.
Extended HalfShiftRounding(const MapInputs& inputs, StrobePoint u, std::int32_t period, const MapImage& image);

// The fixed point of G near u by Newton's method (G's multipliers are the
// square roots of P^q's, so it converges where P^q's +1 would stall it, at
// a pitchfork): none where it does not converge, or the map fails.
std::optional<StrobePoint> SymmetricPoint(const MapInputs& inputs, StrobePoint u, std::int32_t period);

// Within this of G's fixed point, relative to 1 + |u|, a point is on a
// symmetric orbit: where a multiplier of P^q nears +1 (at a pitchfork),
// P^q's equations leave a point off its orbit along that multiplier's
// eigenvector by their residual over |μ − 1| (measured: 4e-6 at a
// pitchfork located to 1e-10), while an asymmetric orbit that close to the
// symmetric one lies within about 1e-9 of its pitchfork in the input (the
// input moves with the square of the distance: 7e-8 at 2e-5 measured).
inline constexpr double symmetricWithin = 1e-6;

// G's fixed point near u where the orbit of period q through u is
// symmetric (within symmetricWithin); none where it is not, or the
// symmetry does not apply.
std::optional<StrobePoint> SymmetricPointOf(const MapInputs& inputs, StrobePoint u, std::int32_t period);

// Whether the orbit of period q through u is symmetric.
bool IsSymmetricOrbit(const MapInputs& inputs, StrobePoint u, std::int32_t period);
