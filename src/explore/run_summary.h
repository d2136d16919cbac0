#pragma once
// What a run of a sweep is, kept for each run while its picture is shown
// (its points are not): its class, its ratio and rotation number, its
// exponents; and the texts the explorer says it in.

#include <cstdint>
#include <optional>
#include <string>

#include "explore/sweep_result.h"

struct RunSummary {
    RunClass runClass;
    Rotation rotation;
    std::optional<double> lyapunov;
    std::optional<double> lyapunov2;
    std::optional<bool> resolved;  // with the exponents (exponents.h)
};

RunSummary SummaryOf(const SweepResult& result);

// The class as the explorer says it: "период 3, захват 1:3", "период 8,
// захват 1:4 ×2" (turning 2 times in 8 periods), "сходится к периоду 3,
// захват 1:3, множитель 0.853", "не периодичен, вращение 0.345678, вокруг
// центра 0.201234", "сбой" (with ": " and the failure's text where given).
std::string ClassText(const RunSummary& summary, const std::optional<std::string>& failure);

// ", λ1 = …, λ2 = …" where the exponents were worked out, six digits each,
// and " (шаг их не разрешает)" where the step does not resolve them.
std::string ExponentsText(const RunSummary& summary);

// The run's varied values: "a3 = 1.95" or "a3 = 1.95, a2 = 4", 17 digits.
std::string ValuesText(const SweepInputs& sweep, const SweepPoint& point);

// What the pointer is over: "a3 = 1.95: период 3, захват 1:3, λ1 = …".
std::string SummaryText(const SweepInputs& sweep, std::int64_t index, const RunSummary& summary);
