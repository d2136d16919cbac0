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

// One step of the state and of the tangent with it. The state's digits are
// RungeKuttaStep's; its stage points' Jacobians are kept for the tangent,
// whose columns go through the stages after it, one after the other. Where
// `divergence` is given, the flow's divergence (the Jacobian's trace) at the
// four stage points is added to it with the step's weights 1, 2, 2, 1: six
// times the step's mean of it, the flow's own, which the map's area follows
// only where the step resolves the flow.
template <std::size_t N>
inline StepResult StepWithTangent(double x, double y, std::span<Displacement, N> tangent, const OscillatorParams& p,
                                  const StepForcing& f, Extended* divergence = nullptr)
{
    using L = Extended;
    // The Jacobian of (y, A1·(1 − x²)·y − x + forcing) at each stage point,
    // kept as the state's step passes it: its second row (the first is
    // (0, 1)).
    const L minusTwoA1 = L(-2) * p.A1;
    std::array<L, 4> dfdx, dfdy;
    const StepResult state = RungeKuttaStepThrough(x, y, p, f, [&](int stage, double xs, double ys) {
        dfdx[static_cast<std::size_t>(stage)] = minusTwoA1 * xs * ys - 1;
        dfdy[static_cast<std::size_t>(stage)] = (1 - L(xs) * xs) * p.A1;
    });
    if (divergence)
        *divergence = *divergence + dfdy[0] + 2 * dfdy[1] + 2 * dfdy[2] + dfdy[3];
    const double h = p.h;
    // (a · 0.5) · h is a · (h · 0.5) to the bit: halving is exact.
    const L halfStep = L(h) * 0.5;
    for (Displacement& d : tangent) {
        // Each stage's slope, the displacement of the stage's point being
        // the start's plus the slope before times its part of the step; the
        // slopes summed in the order of the final combination.
        L kx = d.dy;
        L ky = dfdx[0] * d.dx + dfdy[0] * d.dy;
        L sx = kx, sy = ky;
        L dx = kx * halfStep + d.dx, dy = ky * halfStep + d.dy;
        kx = dy;
        ky = dfdx[1] * dx + dfdy[1] * dy;
        sx = 2 * kx + sx;
        sy = 2 * ky + sy;
        dx = kx * halfStep + d.dx;
        dy = ky * halfStep + d.dy;
        kx = dy;
        ky = dfdx[2] * dx + dfdy[2] * dy;
        sx = sx + 2 * kx;
        sy = sy + 2 * ky;
        dx = kx * h + d.dx;
        dy = ky * h + d.dy;
        kx = dy;
        ky = dfdx[3] * dx + dfdy[3] * dy;
        sx = sx + kx;
        sy = sy + ky;
        d = {RoundToDouble((sx * h) * sixth + d.dx), RoundToDouble((sy * h) * sixth + d.dy)};
    }
    return state;
}

template <std::size_t N>
inline StepResult StepWithTangent(double x, double y, Tangent<N>& tangent, const OscillatorParams& p,
                                  const StepForcing& f, Extended* divergence = nullptr)
{
    return StepWithTangent(x, y, std::span<Displacement, N>(tangent), p, f, divergence);
}
