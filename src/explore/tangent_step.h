#pragma once
// The linearised oscillator carried along a Runge–Kutta step: the derivative
// of the step's map applied to a small displacement (dx, dy) of its start, so
// that the displacement grows or shrinks as nearby runs part or meet (the
// largest Lyapunov exponent). The stage points are the step's own, formed
// as RungeKuttaStep forms them; the displacement is worked out in extended
// precision and rounded to double once a step, the same on every machine.

#include "model/right_side.h"
#include "model/runge_kutta_step.h"

struct Displacement {
    double dx;
    double dy;
};

namespace tangent_detail {

// The Jacobian of (y, A1·(1 − x²)·y − x + forcing) at (x, y) applied to d.
inline void Apply(double x, double y, const OscillatorParams& p, Extended dx, Extended dy, Extended& kx,
                  Extended& ky)
{
    using L = Extended;
    kx = dy;
    const L dfdx = (L(-2) * p.A1) * x * y - 1;
    const L dfdy = (1 - L(x) * x) * p.A1;
    ky = dfdx * dx + dfdy * dy;
}

}  // namespace tangent_detail

inline Displacement TangentStep(double x, double y, Displacement d, const OscillatorParams& p,
                                const StepForcing& f)
{
    using L = Extended;
    using tangent_detail::Apply;
    const double h = p.h;
    // The stage points of the step.
    const double kx1 = y;
    const double ky1 = RightSide(f.cStart, x, y, p.A1, p.A2);
    const double x2 = RoundToDouble((L(kx1) * 0.5) * h + x);
    const double y2 = RoundToDouble((L(ky1) * 0.5) * h + y);
    const double ky2 = RightSide(f.cMid, x2, y2, p.A1, p.A2);
    const double x3 = RoundToDouble((L(y2) * 0.5) * h + x);
    const double y3 = RoundToDouble((L(ky2) * 0.5) * h + y);
    const double ky3 = RightSide(f.cMid, x3, y3, p.A1, p.A2);
    const double x4 = RoundToDouble(static_cast<L>(y3) * h + x);
    const double y4 = RoundToDouble(static_cast<L>(ky3) * h + y);
    // The displacement through the same stages.
    L ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4;
    Apply(x, y, p, d.dx, d.dy, ax1, ay1);
    Apply(x2, y2, p, (ax1 * 0.5) * h + d.dx, (ay1 * 0.5) * h + d.dy, ax2, ay2);
    Apply(x3, y3, p, (ax2 * 0.5) * h + d.dx, (ay2 * 0.5) * h + d.dy, ax3, ay3);
    Apply(x4, y4, p, ax3 * h + d.dx, ay3 * h + d.dy, ax4, ay4);
    return {RoundToDouble(((((2 * ax2 + ax1) + 2 * ax3) + ax4) * h) * sixth + d.dx),
            RoundToDouble(((((2 * ay2 + ay1) + 2 * ay3) + ay4) * h) * sixth + d.dy)};
}
