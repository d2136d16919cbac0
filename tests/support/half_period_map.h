#pragma once
// The symmetry (x, y, t) → (−x, −y, t + T/2) worked out from the half
// periods' steps alone, for checks that do not go through the code's own
// symmetric orbits: the mirrored image, and the symmetric orbit with its
// half map's (λ1 + 1)(λ2 + 1) by Newton's method on central differences.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "continuation/period_map.h"

// (−x, −y) after `halves` half periods of the map's steps from u.
inline StrobePoint Mirrored(const MapInputs& map, StrobePoint u, std::int32_t halves)
{
    const StrobePoint v = ApplyHalfPeriods(map, u, halves).point;
    return {-v.x, -v.y};
}

inline double Distance(StrobePoint a, StrobePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How near u comes to the nearest of an orbit's points.
inline double DistanceToOrbit(StrobePoint u, const std::vector<StrobePoint>& points)
{
    double nearest = INFINITY;
    for (const StrobePoint& p : points)
        nearest = std::min(nearest, Distance(u, p));
    return nearest;
}

// The fixed point of Mirrored(·, q) near u, by Newton's method with the
// Jacobian by central differences, and (λ1 + 1)(λ2 + 1) of that Jacobian
// there.
inline std::pair<StrobePoint, double> SymmetricByDifferences(const MapInputs& map, StrobePoint u, std::int32_t q)
{
    double j[2][2] = {};
    const auto jacobian = [&](StrobePoint at) {
        const double d = 1e-7;
        for (int k = 0; k < 2; ++k) {
            StrobePoint up = at, down = at;
            (k == 0 ? up.x : up.y) += d;
            (k == 0 ? down.x : down.y) -= d;
            const StrobePoint a = Mirrored(map, up, q), b = Mirrored(map, down, q);
            j[0][k] = (a.x - b.x) / (2 * d);
            j[1][k] = (a.y - b.y) / (2 * d);
        }
    };
    for (int step = 0; step < 30; ++step) {
        jacobian(u);
        const StrobePoint g = Mirrored(map, u, q);
        const double fx = g.x - u.x, fy = g.y - u.y;
        const double a = j[0][0] - 1, b = j[0][1], c = j[1][0], d = j[1][1] - 1;
        const double det = a * d - b * c;
        u = {u.x - (d * fx - b * fy) / det, u.y - (a * fy - c * fx) / det};
    }
    jacobian(u);
    return {u, (j[0][0] + 1) * (j[1][1] + 1) - j[0][1] * j[1][0]};
}
