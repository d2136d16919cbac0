/*
 * Passes each result to the gatherer and keeps its summary, so that a run's index is also its
 * place in summaries_. This holds only if results are taken in run order from 0.
 */
#include "explore/gathered_sweep.h"

GatheredSweep::GatheredSweep(const SweepInputs& sweep) : sweep_(sweep), gathered_(sweep, Gathered{true, true, true})
{
    summaries_.reserve(static_cast<std::size_t>(sweep.RunCount()));
}

void GatheredSweep::Take(const SweepResult& result)
{
    gathered_.Take(result);
    summaries_.push_back(SummaryOf(result));
}

std::optional<std::int64_t> GatheredSweep::RunAt(int x, int y) const
{
    const std::optional<std::int64_t> run = Picture().RunAt(x, y);
    // A map's cell has an index before its run comes in; an index at or past Taken() has no
    // summary yet and gives none.
    return run && *run < Taken() ? run : std::nullopt;
}

std::optional<std::string> GatheredSweep::TextAt(int x, int y) const
{
    const std::optional<std::int64_t> run = RunAt(x, y);
    if (!run)
        return std::nullopt;
    return SummaryText(sweep_, *run, summaries_[static_cast<std::size_t>(*run)]);
}

std::optional<std::int32_t> GatheredSweep::LockedPeriod(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(summaries_.size()))
        return std::nullopt;
    const RunClass& runClass = summaries_[static_cast<std::size_t>(index)].runClass;
    return runClass.kind == RunClass::Kind::periodic ? std::optional<std::int32_t>(runClass.period) : std::nullopt;
}
