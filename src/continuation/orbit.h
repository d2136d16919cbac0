#pragma once
// A periodic orbit of the stroboscopic map found by Newton's method: a
// fixed point of P^q, its q points, its multipliers and its type.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "continuation/multipliers.h"
#include "continuation/period_map.h"

struct Orbit {
    std::int32_t period = 1;  // q, the least: a fixed point of P^q found for a q it divides
    // p, the turns (x, y) makes around the origin in the q periods, where
    // they come out whole.
    std::optional<std::int32_t> turns;
    // u, P(u), …, P^(q−1)(u).
    std::vector<StrobePoint> points;
    Multipliers multipliers{};
    OrbitType type = OrbitType::stableNode;
    int newtonSteps = 0;
    // |P^q(u) − u| at the end; solved point by point, the largest gap
    // |P(u_j) − u_(j+1)| between its points.
    double residual = 0;
    // Converged within the tolerance, or where rounding stopped the steps
    // short of it (the next step would not move u).
    bool roundingStopped = false;
};

// Why no orbit was found, as the tools say it.
struct OrbitFailure {
    std::string message;
};

// What the tolerances are relative to: 1 + |u|.
Extended OrbitScale(StrobePoint u);

// The residual counted converged: |P^q(u) − u| ≤ tolerance·(1 + |u|).
inline constexpr double orbitTolerance = 1e-12;
// Where rounding stops Newton's steps above it, the residual must be
// within what the map's own rounding leaves there (RoundingLevel). A
// table's point and the map's image of it within this of each other,
// relative to 1 + |u|, are one: the table was made with these inputs (and
// the branch's corrector in pieces takes a gap within it as rounding's).
inline constexpr double roundingTolerance = 1e-8;
// Steps within this of u, relative to 1 + |u|, move it by rounding only.
inline constexpr double roundingStep = 1e-15;
inline constexpr int mostNewtonSteps = 50;
// A multiplier of P^q beyond this, q > 1: P^q's rounding, that multiplier
// times a few units of u's last place, passes the tolerance, and Newton's
// steps on P^q(u) − u stop short or land anywhere; the orbit is solved as
// its q points at once.
inline constexpr double multipleShootingBeyond = 1e3;
// A step halved at most this many times while the map fails where it lands
// or the gaps grow.
inline constexpr int mostHalvings = 10;
// Steps that must at least halve the residual: Newton's method creeping
// down a valley of the gaps, with a step shortened at every turn, finds no
// orbit in the steps it has left.
inline constexpr int headwaySteps = 10;

// u, P(u), …, P^(q−1)(u): each from the one before with the next period's
// steps (the very steps of P^q, the state being all they carry).
std::vector<StrobePoint> PointsOfOrbit(const MapInputs& inputs, StrobePoint u, std::int32_t period);

// The least d dividing q (the points' count) whose point P^d(u) is u
// within what the orbit's residual (|P^q(u) − u|, or its largest gap
// solved in pieces) and the map's rounding of P^d at u leave: a fixed
// point of P^q that is one of P^d is an orbit of period d. q where there
// is none.
std::int32_t LeastPeriod(const MapInputs& inputs, const std::vector<StrobePoint>& points, double residual);

// Newton's method on G(u) = P^q(u) − u from `start`, the Jacobian the
// tangent matrix's minus the identity, solved in extended precision; where
// P^q's multiplier passes multipleShootingBeyond, on the q points at once
// (P(u_j) − u_(j+1) = 0, each from its own period), their multipliers those
// of the product of the periods' Jacobians. A step is halved where the map
// fails at its end or the gaps grow; headwaySteps steps must halve the
// residual. The orbit found with its least period (a divisor of q). Throws
// OrbitFailure where it does not converge, or its steps fail.
Orbit FindOrbit(const MapInputs& inputs, StrobePoint start, std::int32_t period);

// Whether two orbits are one: the same period, and a point of the one
// within this, relative to 1 + |u|, of the other's first. Two orbits may lie
// closer than rounding's tolerance: at A1 = 8, A2 = 2, A3 = 0.8492 a flip
// saddle and a saddle of period 3, 2e-8 apart.
inline constexpr double sameOrbitWithin = 1e-10;
bool SameOrbit(const Orbit& a, const Orbit& b);
