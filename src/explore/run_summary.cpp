/*
 * Reduces a sweep's result to a small summary and words it for the explorer. SummaryOf copies the
 * few figures the texts need, so the points need not be kept. SummaryText joins the other pieces:
 * the varied values, the class, then the exponents.
 */
#include "explore/run_summary.h"

#include "explore/exponents.h"
#include "explore/locked_orbit.h"
#include "run/number_text.h"

RunSummary SummaryOf(const SweepResult& result)
{
    return {result.runClass, result.rotation, result.run.lyapunov, result.run.lyapunov2,
            ExponentsResolved(result.run)};
}

std::string ClassText(const RunSummary& summary, const std::optional<std::string>& failure)
{
    // The orbit it is locked or converging to: the ratio reduced, and the
    // multiple of its period where it is one.
    const std::optional<LockedOrbit> orbit = LockedOrbitOf(summary.runClass, summary.rotation);
    switch (summary.runClass.kind) {
    case RunClass::Kind::periodic:
        // Without an orbit to name, the period stands alone.
        if (orbit)
            return "период " + std::to_string(summary.runClass.period) + ", захват " + OrbitLabel(*orbit);
        return "период " + std::to_string(summary.runClass.period);
    case RunClass::Kind::converging:
        return "сходится к периоду " + std::to_string(summary.runClass.period) +
               (orbit ? ", захват " + OrbitLabel(*orbit) : std::string()) +
               ", множитель " + GeneralNumber(summary.runClass.factor.value_or(0), 6);
    case RunClass::Kind::notPeriodic:
        return "не периодичен" +
               (summary.rotation.number ? ", вращение " + GeneralNumber(*summary.rotation.number, 6) : std::string()) +
               (summary.rotation.winding ? ", вокруг центра " + GeneralNumber(*summary.rotation.winding, 6)
                                         : std::string());
    // Leaves the switch for the return below it, which words a failure.
    case RunClass::Kind::failed:
        break;
    }
    return failure ? "сбой: " + *failure : "сбой";
}

std::string ExponentsText(const RunSummary& summary)
{
    if (!summary.lyapunov)
        return "";
    // Comparing the optional with false holds only when it has a value and that value is false; an
    // empty one adds no remark.
    return ", λ1 = " + GeneralNumber(*summary.lyapunov, 6) +
           (summary.lyapunov2 ? ", λ2 = " + GeneralNumber(*summary.lyapunov2, 6) : std::string()) +
           (summary.resolved == false ? " (шаг их не разрешает)" : "");
}

// The sweep must vary at least one input, and a second one wherever the point has a `v2`.
std::string ValuesText(const SweepInputs& sweep, const SweepPoint& point)
{
    std::string text = std::string(VariedName(sweep.varied[0].field)) + " = " + GeneralNumber(point.v1, 17);
    if (point.v2)
        text += ", " + std::string(VariedName(sweep.varied[1].field)) + " = " + GeneralNumber(*point.v2, 17);
    return text;
}

// The values are worked out again from the index, as the summary does not hold them. No failure
// text is passed on, so a failed run reads just "сбой".
std::string SummaryText(const SweepInputs& sweep, std::int64_t index, const RunSummary& summary)
{
    return ValuesText(sweep, PointOfSweep(sweep, index)) + ": " + ClassText(summary, std::nullopt) +
           ExponentsText(summary);
}
