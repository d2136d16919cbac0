#include "explore/rotation.h"

#include <numeric>

#include "explore/winding.h"
#include "numeric/checked.h"

Rotation RotationOf(const StroboscopicRun& run, const RunClass& runClass)
{
    Rotation rotation;
    const std::vector<std::int32_t>& quarters = run.quarterTurns;
    if (run.failure || quarters.empty())
        return rotation;
    // A locked run over the whole periods of its own within the recorded
    // ones, so that its rotation number is p/q exactly; any other over all.
    auto periods = static_cast<std::int64_t>(quarters.size());
    if (HasPeriod(runClass)) {
        const std::int64_t whole = periods / runClass.period;
        std::int64_t counted = quarters[static_cast<std::size_t>(whole * runClass.period - 1)];
        // A converging run turns as its orbit does only once near it: its
        // last period of the orbit, whose turns its approach saw repeat.
        std::int64_t over = whole;
        if (runClass.kind == RunClass::Kind::converging && whole > 1) {
            counted -= quarters[static_cast<std::size_t>((whole - 1) * runClass.period - 1)];
            over = 1;
        }
        if (counted % (4 * over) == 0) {
            rotation.turns = static_cast<std::int32_t>(counted / (4 * over));
            const int common = std::gcd(*rotation.turns, runClass.period);
            rotation.ratio = Ratio{*rotation.turns / common, runClass.period / common};
            periods = whole * runClass.period;
        }
    }
    rotation.winding = WindingOf(run, runClass);
    rotation.number = RoundToDouble(Extended(quarters[static_cast<std::size_t>(periods - 1)]) / (4 * periods));
    return rotation;
}
