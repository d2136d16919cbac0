/*
 * Adds each result of a sweep to the picture and the CSV tables that were asked for, counting the
 * runs to hold them to their order.
 */
#include "explore/sweep_gatherer.h"

#include <stdexcept>

#include "explore/sweep_csv.h"

SweepGatherer::SweepGatherer(const SweepInputs& sweep, Gathered wanted)
    : wanted_(wanted), picture_(wanted.picture ? MakeSweepPicture(sweep) : nullptr),
      points_(wanted.points ? pointsHeader : ""), runs_(wanted.runs ? runsHeader : "")
{
}

void SweepGatherer::Take(const SweepResult& result)
{
    // Checked before anything is added, so a skipped or repeated run leaves no trace.
    if (result.point.index != taken_)
        throw std::logic_error("SweepGatherer: run " + std::to_string(result.point.index) + " taken for run " +
                               std::to_string(taken_));
    if (picture_)
        picture_->Add(result);
    if (wanted_.points)
        AppendPointRows(points_, result);
    if (wanted_.runs)
        AppendRunRow(runs_, result);
    ++taken_;
}
