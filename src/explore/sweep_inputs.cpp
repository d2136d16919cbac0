/*
 * Turns a sweep's description into its single runs: a run's index is split into a position for
 * each varied input, the position gives a value, and the value takes the place of the base input.
 * Nothing is kept between calls, so the runs can be worked out in any order.
 */
#include "explore/sweep_inputs.h"

#include <array>
#include <utility>

#include "numeric/checked.h"

namespace {

constexpr std::array<std::pair<std::string_view, Field>, 5> variedFields{{
    {"x0", Field::ex0}, {"y0", Field::ey0}, {"a1", Field::ea1}, {"a2", Field::ea2}, {"a3", Field::ea3}}};

// Any field but the first four lands on A3, so only one of the five in variedFields may be passed.
double& InputOf(StroboscopicInputs& inputs, Field field)
{
    switch (field) {
    case Field::ex0:
        return inputs.x0;
    case Field::ey0:
        return inputs.y0;
    case Field::ea1:
        return inputs.A1;
    case Field::ea2:
        return inputs.A2;
    default:
        return inputs.A3;
    }
}

}  // namespace

std::optional<Field> VariedField(std::string_view name)
{
    for (const auto& [text, field] : variedFields)
        if (text == name)
            return field;
    return std::nullopt;
}

std::string_view VariedName(Field field)
{
    for (const auto& [text, known] : variedFields)
        if (known == field)
            return text;
    return {};
}

bool IsParameter(Field field)
{
    return field == Field::ea1 || field == Field::ea2 || field == Field::ea3;
}

PictureKind PictureOf(std::optional<PictureKind> named, std::size_t varied)
{
    return named.value_or(varied == 1 ? PictureKind::orbitDiagram : PictureKind::lockingMap);
}

double VariedValue(const Variation& variation, std::int32_t i)
{
    // Also keeps the divisor count − 1 below from being zero.
    if (variation.count <= 1)
        return variation.from;
    const Extended from(variation.from);
    // From 0 to 1 with 5 values, i = 3 gives 0 + 3 · 1 / 4 = 0.75.
    return RoundToDouble(from + Extended(i) * (Extended(variation.to) - from) / Extended(variation.count - 1));
}

std::int64_t SweepInputs::RunCount() const
{
    std::int64_t count = 1;
    for (const Variation& v : varied)
        count *= v.count;
    return count;
}

SweepPoint PointOfSweep(const SweepInputs& sweep, std::int64_t index)
{
    SweepPoint point;
    point.index = index;
    point.inputs = sweep.base;
    const Variation& first = sweep.varied.at(0);
    // With 3 values in a row, run 7 takes position 7 % 3 = 1 of the first variation and 7 / 3 = 2
    // of the second.
    point.v1 = VariedValue(first, static_cast<std::int32_t>(index % first.count));
    InputOf(point.inputs, first.field) = point.v1;
    if (sweep.varied.size() > 1) {
        const Variation& second = sweep.varied[1];
        point.v2 = VariedValue(second, static_cast<std::int32_t>(index / first.count));
        InputOf(point.inputs, second.field) = *point.v2;
    }
    return point;
}

SweepCheck CheckSweep(const SweepInputs& sweep)
{
    for (std::size_t i = 0; i < sweep.varied.size(); ++i) {
        if (i > 0 && sweep.varied[i].field == sweep.varied[0].field)
            return {SweepProblem::variedTwice, i};
    }
    if (sweep.follow && (sweep.varied[0].field == Field::ex0 || sweep.varied[0].field == Field::ey0))
        return {SweepProblem::followsStart, 0};
    const StroboscopicInputs& b = sweep.base;
    if (b.stepsPerPeriod < 1 || b.periods < 1 || b.transientPeriods < 0)
        return {SweepProblem::noPeriods, 0};
    // Asked of the base alone: a variation changes only x0, y0, A1, A2 or A3, so all runs
    // integrate the same number of points.
    if (!StroboscopicPointCount(b))
        return {SweepProblem::tooManySteps, 0};
    return {};
}
