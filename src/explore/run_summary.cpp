#include "explore/run_summary.h"

#include "explore/exponents.h"
#include "run/number_text.h"

RunSummary SummaryOf(const SweepResult& result)
{
    return {result.runClass, result.rotation, result.run.lyapunov, result.run.lyapunov2,
            ExponentsResolved(result.run)};
}

std::string ClassText(const RunSummary& summary, const std::optional<std::string>& failure)
{
    switch (summary.runClass.kind) {
    case RunClass::Kind::periodic:
        // With the ratio it is locked to, reduced.
        if (const std::optional<Ratio> ratio = summary.rotation.ratio)
            return "период " + std::to_string(summary.runClass.period) + ", захват " + std::to_string(ratio->p) +
                   ":" + std::to_string(ratio->q);
        return "период " + std::to_string(summary.runClass.period);
    case RunClass::Kind::converging:
        return "сходится к периоду " + std::to_string(summary.runClass.period) +
               (summary.rotation.ratio ? ", захват " + std::to_string(summary.rotation.ratio->p) + ":" +
                                             std::to_string(summary.rotation.ratio->q)
                                       : std::string()) +
               ", множитель " + GeneralNumber(summary.runClass.factor.value_or(0), 6);
    case RunClass::Kind::notPeriodic:
        return "не периодичен" +
               (summary.rotation.number ? ", вращение " + GeneralNumber(*summary.rotation.number, 6) : std::string()) +
               (summary.rotation.winding ? ", вокруг центра " + GeneralNumber(*summary.rotation.winding, 6)
                                         : std::string());
    case RunClass::Kind::failed:
        break;
    }
    return failure ? "сбой: " + *failure : "сбой";
}

std::string ExponentsText(const RunSummary& summary)
{
    if (!summary.lyapunov)
        return "";
    return ", λ1 = " + GeneralNumber(*summary.lyapunov, 6) +
           (summary.lyapunov2 ? ", λ2 = " + GeneralNumber(*summary.lyapunov2, 6) : std::string()) +
           (summary.resolved == false ? " (шаг их не разрешает)" : "");
}

std::string ValuesText(const SweepInputs& sweep, const SweepPoint& point)
{
    std::string text = std::string(VariedName(sweep.varied[0].field)) + " = " + GeneralNumber(point.v1, 17);
    if (point.v2)
        text += ", " + std::string(VariedName(sweep.varied[1].field)) + " = " + GeneralNumber(*point.v2, 17);
    return text;
}

std::string SummaryText(const SweepInputs& sweep, std::int64_t index, const RunSummary& summary)
{
    return ValuesText(sweep, PointOfSweep(sweep, index)) + ": " + ClassText(summary, std::nullopt) +
           ExponentsText(summary);
}
