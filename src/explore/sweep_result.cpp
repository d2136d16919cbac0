/*
 * Completes a run with what its index and record determine.
 */
#include "explore/sweep_result.h"

#include <utility>

SweepResult ResultOfRun(const SweepInputs& sweep, std::int64_t index, StroboscopicRun run)
{
    SweepResult result;
    result.point = PointOfSweep(sweep, index);
    result.run = std::move(run);
    // Reads result.run because `run` has been moved from; RotationOf needs this class.
    result.runClass = Classify(result.run);
    result.rotation = RotationOf(result.run, result.runClass);
    return result;
}
