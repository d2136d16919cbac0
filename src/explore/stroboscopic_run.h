#pragma once
// The explorer's stroboscopic run: the state at the end of each forcing
// period, after some periods let pass. Its points are the points of the
// window's own integration with the period's step, to the last bit: the same
// step with the same forcing, read once a period.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/stop_request.h"

struct StroboscopicInputs {
    double x0 = 0;
    double y0 = 0;
    double A1 = 0;
    double A2 = 0;
    double A3 = 0;
    std::int32_t stepsPerPeriod = 256;
    std::int32_t transientPeriods = 100;
    std::int32_t periods = 100;
    // Whether the Lyapunov exponents are worked out.
    bool lyapunov = false;
};

// The step of m steps a forcing period T = 2π/A3: 2π/(A3·m) worked out in
// extended precision and rounded to double once. A3 = 0 is the division by
// zero failure; a step too large for a double the overflow.
double StroboscopicStep(double A3, std::int32_t stepsPerPeriod);

// The points a run integrates: (transient + recorded periods) · m steps and
// the first point; empty when that passes the largest point count.
std::optional<std::int32_t> StroboscopicPointCount(const StroboscopicInputs& inputs);

struct StrobePoint {
    double x;
    double y;
};

// Whether a forcing period whose steps changed x or not (`xMoved`), and y,
// left the state `end` as it was in x or y, `end` being no rest point of the
// oscillator (the origin without forcing): its step too small for the state.
inline bool LeftAsItWas(bool xMoved, bool yMoved, double A2, StrobePoint end)
{
    return !(xMoved && yMoved) && !(A2 == 0 && end.x == 0 && end.y == 0);
}

// Where a run is at the end of its transient periods: the state after their
// steps (x0, y0 where there are none); or, where one of them left the state
// as it was in x or y (LeftAsItWas), the state at the end of the first such
// period, and which of the two stayed.
struct TransientEnd {
    enum class Stayed : std::uint8_t { neither, x, y };
    StrobePoint point;
    Stayed stayed = Stayed::neither;
};

struct StroboscopicRun {
    // None when the step itself failed (A3 = 0, say).
    std::optional<double> h;
    // Once the run got there (a run read back from its record, run_records.h,
    // has none): where Newton's method starts on the orbit the run settles
    // on, kept so that finding the start takes no second integration of the
    // transient.
    std::optional<TransientEnd> transientEnd;
    // The state after step (transient + j)·m, j = 1 … periods, as far as the
    // run got.
    std::vector<StrobePoint> points;
    // The quarter turns (x, y) made around the origin from the end of the
    // transient to that of recorded period j, clockwise counted positive
    // (the way x' = y turns), one a point: counted exactly, step by step,
    // from the signs of x and y.
    std::vector<std::int32_t> quarterTurns;
    // The two Lyapunov exponents, λ1 ≥ λ2, per unit of time, when asked for
    // and the run completed: Benettin's method, a tangent matrix carried by
    // the linearised step (StepWithTangent), its first column from the first
    // step on and scaled back at the end of every period, its second from
    // the end of the transient on and made orthogonal to the first at the
    // end of every recorded period (Gram–Schmidt), the recorded periods'
    // growth averaged: one from the first column's, their sum from the area
    // the two span.
    std::optional<double> lyapunov;
    std::optional<double> lyapunov2;
    // With them: the flow's divergence A1·(1 − x²) averaged over the
    // recorded periods (the step's own weights at its stage points), which
    // λ1 + λ2 equals where the step resolves the flow; and the spread of the
    // first column's log growth about its straight course from the first
    // recorded period's end to the last one's (the largest less the least
    // departure, period by period), per unit of time: what the run's
    // finite time leaves of λ1 unsettled, on a torus all of it.
    std::optional<double> divergence;
    std::optional<double> lyapunovSpread;
    // The failure box's text of a run that failed (an overflow, say); the
    // points before it stay.
    std::optional<std::string> failure;
};

// Runs one stroboscopic run; its failure is a result, not a throw.
// StroboscopicPointCount must have a value for the inputs.
StroboscopicRun RunStroboscopic(const StroboscopicInputs& inputs);

// Whether two runs take the same steps with the same forcing: the same A3,
// steps per period and period counts (their other inputs may differ).
bool SharesForcing(const StroboscopicInputs& a, const StroboscopicInputs& b);

// The largest group of runs run together.
inline constexpr std::size_t largestGroup = 8;

// Runs up to largestGroup runs that share their forcing together: the
// forcing worked out once a step for all of them, their steps interleaved.
// Each run's result is the one RunStroboscopic gives it, bit for bit. The
// stop is looked at the end of every forcing period and every 2^16 steps,
// so that even a run of a billion steps a period ends promptly (RunStopped).
std::vector<StroboscopicRun> RunStroboscopicGroup(const std::vector<StroboscopicInputs>& group,
                                                  StopToken stop = {});
