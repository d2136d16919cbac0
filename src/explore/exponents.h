#pragma once
// What a run's Lyapunov exponents can be trusted to say.

#include <optional>

#include "explore/stroboscopic_run.h"

// Within this of zero an exponent is zero's, whatever the run's length.
inline constexpr double aboutZero = 0.005;

// A not periodic run's largest exponent, read against what its finite time
// leaves unsettled: over P recorded periods of length T the exponent carries
// a term of order 1/(P·T) (a torus's tangent grows and shrinks as it goes
// round, by as much as e^3 on a relaxation oscillation), which its spread
// (StroboscopicRun::lyapunovSpread) measures. Within the larger of that
// spread and aboutZero the run is quasi-periodic; beyond it above zero
// chaotic, below it contracting.
enum class ExponentGrade { contracting, quasiPeriodic, chaotic };
ExponentGrade GradeOf(double lyapunov, double spread);

// The largest relative gap between λ1 + λ2 and the flow's mean divergence
// at which the exponents count as resolved: the gap is the error of λ2
// (their sum is the period map's area, which follows the flow's only where
// the step resolves its fastest contraction), and over random runs the gap
// and λ2's departure from its value at 4096 steps a period agree to a few
// per cent; one part in a thousand is the grade's own resolution and more.
inline constexpr double resolvedGap = 1e-3;

// Whether the run's exponents are the oscillator's: |λ1 + λ2 − divergence|
// within resolvedGap of the divergence (of 1 a unit of time, where the
// divergence is smaller); none without exponents.
std::optional<bool> ExponentsResolved(const StroboscopicRun& run);
