/*
 * Grades an exponent and checks a run's exponents against its mean divergence, both within a
 * tolerance.
 */
#include "explore/exponents.h"

#include <algorithm>
#include <cmath>

#include "numeric/checked.h"

ExponentGrade GradeOf(double lyapunov, double spread)
{
    if (std::fabs(lyapunov) <= std::max(aboutZero, spread))
        return ExponentGrade::quasiPeriodic;
    return lyapunov > 0 ? ExponentGrade::chaotic : ExponentGrade::contracting;
}

std::optional<bool> ExponentsResolved(const StroboscopicRun& run)
{
    if (!run.lyapunov || !run.lyapunov2 || !run.divergence)
        return std::nullopt;
    const Extended sum = Extended(*run.lyapunov) + *run.lyapunov2;
    const Extended gap = sum - *run.divergence;
    // Relative above a divergence of magnitude 1, absolute below: at -5 the gap may reach 0.005,
    // at -0.2 it may reach 0.001.
    return (gap < 0 ? -gap : gap) <= Extended(resolvedGap) * std::max(1.0, std::fabs(*run.divergence));
}
