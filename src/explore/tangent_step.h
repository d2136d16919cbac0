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

#include "model/right_side.h"
#include "model/runge_kutta_step.h"

struct Displacement {
    double dx;
    double dy;
};

// N columns of the tangent matrix: 1 for the largest exponent, 2 for all.
template <std::size_t N>
using Tangent = std::array<Displacement, N>;

// One step of the state and of the tangent with it. The state's digits are
// RungeKuttaStep's; the tangent is rounded (and may fail) before the state's
// last sums are.
template <std::size_t N>
inline StepResult StepWithTangent(double x, double y, Tangent<N>& tangent, const OscillatorParams& p,
                                  const StepForcing& f)
{
    using L = Extended;
    const double h = p.h;
    // (a · 0.5) · h is a · (h · 0.5) to the bit: halving is exact.
    const L halfStep = L(h) * 0.5;
    // Each column's slope at the stage before, and the sum of the slopes so
    // far in the order of the final combination, ((2·a2 + a1) + 2·a3) + a4.
    std::array<L, N> ax, ay, sx, sy;
    const auto atStage = [&](int stage, double xs, double ys) {
        const L dfdx = (L(-2) * p.A1) * xs * ys - 1;
        const L dfdy = (1 - L(xs) * xs) * p.A1;
        for (std::size_t c = 0; c < N; ++c) {
            const Displacement& d = tangent[c];
            // The displacement of this stage's point, as the stage's point
            // is displaced from the start.
            L dx = d.dx;
            L dy = d.dy;
            if (stage == 1 || stage == 2) {
                dx = ax[c] * halfStep + d.dx;
                dy = ay[c] * halfStep + d.dy;
            } else if (stage == 3) {
                dx = ax[c] * h + d.dx;
                dy = ay[c] * h + d.dy;
            }
            const L kx = dy;
            const L ky = dfdx * dx + dfdy * dy;
            if (stage == 1) {
                sx[c] = 2 * kx + ax[c];
                sy[c] = 2 * ky + ay[c];
            } else if (stage == 2) {
                sx[c] = sx[c] + 2 * kx;
                sy[c] = sy[c] + 2 * ky;
            } else if (stage == 3) {
                sx[c] = sx[c] + kx;
                sy[c] = sy[c] + ky;
            }
            ax[c] = kx;
            ay[c] = ky;
        }
        if (stage == 3)
            for (std::size_t c = 0; c < N; ++c)
                tangent[c] = {RoundToDouble((sx[c] * h) * sixth + tangent[c].dx),
                              RoundToDouble((sy[c] * h) * sixth + tangent[c].dy)};
    };
    return RungeKuttaStepThrough(x, y, p, f, atStage);
}
