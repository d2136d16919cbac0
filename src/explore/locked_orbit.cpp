#include "explore/locked_orbit.h"

std::optional<LockedOrbit> LockedOrbitOf(const RunClass& runClass, const Rotation& rotation)
{
    if (!HasPeriod(runClass) || !rotation.ratio)
        return std::nullopt;
    // Period 8 with the ratio 1:4 gives 8 / 4 = 2, "1:4 ×2"; in lowest terms q divides the period.
    return LockedOrbit{*rotation.ratio, runClass.period / rotation.ratio->q};
}

std::string OrbitLabel(const LockedOrbit& orbit)
{
    std::string label = std::to_string(orbit.ratio.p) + ":" + std::to_string(orbit.ratio.q);
    if (orbit.multiple > 1)
        label += " \xC3\x97" + std::to_string(orbit.multiple);  // ×
    return label;
}
