/*
 * Turns a transient's end into Newton's start, refusing one that stayed put in x or y, and passes
 * that start on to a branch.
 */
#include "continuation/orbit_start.h"

#include <utility>

OrbitStart StartOfRunsOrbit(MapInputs map, const TransientEnd& end, std::int32_t period)
{
    if (end.stayed != TransientEnd::Stayed::neither)
        throw PeriodLeftAsItWas(map, end.stayed == TransientEnd::Stayed::x, end.point);
    return {std::move(map), end.point, period};
}

BranchInputs BranchFrom(const OrbitStart& start, Field along, double to)
{
    return BranchOf(start.map, along, to, start.period, start.start);
}
