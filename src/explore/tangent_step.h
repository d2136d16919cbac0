#pragma once
// The linearised oscillator carried along a Runge–Kutta step: the step's
// Jacobian applied to the columns of a tangent matrix, small displacements
// (dx, dy) of its start, so that they grow or shrink as nearby runs part or
// meet (the Lyapunov exponents; with both columns, the Jacobian of the
// period's map). The slopes are taken at the step's own stage points, which
// the state's step computes once for both; the columns are worked out in
// extended precision and rounded to double once a step, the same on every
// machine.

#include <array>
#include <cstddef>
#include <span>

#include "model/right_side.h"
#include "model/runge_kutta_step.h"

struct Displacement {
    double dx;
    double dy;
};

// N columns of the tangent matrix: 1 for the largest exponent, 2 for the
// area they span (both exponents) and the period map's Jacobian.
template <std::size_t N>
using Tangent = std::array<Displacement, N>;

// The Jacobians of the oscillator at a step's four stage points: their
// second rows (the first is (0, 1)), and the step.
struct StageSlopes {
    std::array<Extended, 4> dfdx;
    std::array<Extended, 4> dfdy;
    double h;
};

// A displacement (dx, dy) of the step's start carried through its stages:
// the step's Jacobian applied to it, in extended precision, not rounded.
inline std::array<Extended, 2> ThroughStages(const StageSlopes& s, Extended startX, Extended startY)
{
    using L = Extended;
    const double h = s.h;
    // (a · 0.5) · h is a · (h · 0.5) to the bit: halving is exact.
    const L halfStep = L(h) * 0.5;
    // Each stage's slope, the displacement of the stage's point being the
    // start's plus the slope before times its part of the step; the slopes
    // summed in the order of the final combination.
    L kx = startY;
    L ky = s.dfdx[0] * startX + s.dfdy[0] * startY;
    L sx = kx, sy = ky;
    L dx = kx * halfStep + startX, dy = ky * halfStep + startY;
    kx = dy;
    ky = s.dfdx[1] * dx + s.dfdy[1] * dy;
    sx = 2 * kx + sx;
    sy = 2 * ky + sy;
    dx = kx * halfStep + startX;
    dy = ky * halfStep + startY;
    kx = dy;
    ky = s.dfdx[2] * dx + s.dfdy[2] * dy;
    sx = sx + 2 * kx;
    sy = sy + 2 * ky;
    dx = kx * h + startX;
    dy = ky * h + startY;
    kx = dy;
    ky = s.dfdx[3] * dx + s.dfdy[3] * dy;
    sx = sx + kx;
    sy = sy + ky;
    return {(sx * h) * sixth + startX, (sy * h) * sixth + startY};
}

// The determinant of the step's Jacobian from its own columns in extended
// precision. The step is near the identity (its entries near 1 and h), so
// the two products do not cancel: where the map of a period contracts one
// direction to nothing, the product of its steps' determinants keeps the
// digits that the period's entries have lost.
inline Extended StepDeterminant(const StageSlopes& s)
{
    const std::array<Extended, 2> first = ThroughStages(s, 1, 0), second = ThroughStages(s, 0, 1);
    return first[0] * second[1] - second[0] * first[1];
}

// One step of the state and of the tangent with it. The state's digits are
// RungeKuttaStep's; its stage points' Jacobians are kept for the tangent,
// whose columns go through the stages after it, one after the other. Where
// `divergence` is given, the flow's divergence (the Jacobian's trace) at the
// four stage points is added to it with the step's weights 1, 2, 2, 1: six
// times the step's mean of it, the flow's own, which the map's area follows
// only where the step resolves the flow. Where `determinant` is given, it
// is multiplied by the step's Jacobian's determinant (StepDeterminant).
template <std::size_t N>
inline StepResult StepWithTangent(double x, double y, std::span<Displacement, N> tangent, const OscillatorParams& p,
                                  const StepForcing& f, Extended* divergence = nullptr,
                                  Extended* determinant = nullptr)
{
    using L = Extended;
    // The Jacobian of (y, A1·(1 − x²)·y − x + forcing) at each stage point,
    // kept as the state's step passes it.
    const L minusTwoA1 = L(-2) * p.A1;
    StageSlopes slopes{{}, {}, p.h};
    const StepResult state = RungeKuttaStepThrough(x, y, p, f, [&](int stage, double xs, double ys) {
        slopes.dfdx[static_cast<std::size_t>(stage)] = minusTwoA1 * xs * ys - 1;
        slopes.dfdy[static_cast<std::size_t>(stage)] = (1 - L(xs) * xs) * p.A1;
    });
    if (divergence)
        *divergence = *divergence + slopes.dfdy[0] + 2 * slopes.dfdy[1] + 2 * slopes.dfdy[2] + slopes.dfdy[3];
    if (determinant)
        *determinant = *determinant * StepDeterminant(slopes);
    for (Displacement& d : tangent) {
        const std::array<L, 2> carried = ThroughStages(slopes, d.dx, d.dy);
        d = {RoundToDouble(carried[0]), RoundToDouble(carried[1])};
    }
    return state;
}

template <std::size_t N>
inline StepResult StepWithTangent(double x, double y, Tangent<N>& tangent, const OscillatorParams& p,
                                  const StepForcing& f, Extended* divergence = nullptr,
                                  Extended* determinant = nullptr)
{
    return StepWithTangent(x, y, std::span<Displacement, N>(tangent), p, f, divergence, determinant);
}
