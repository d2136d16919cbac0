#pragma once
// How a not periodic run turns about its own centre: on a torus, the
// stroboscopic points go round the closed curve they lie on, and the turns
// they make about its middle a forcing period are the torus's own rotation,
// which the turns about the origin (the rotation number, a whole 1 across a
// torus that circles the origin once a period) do not show.

#include <optional>

#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"

// The winding number of a not periodic run: the turns its recorded points
// make about their centroid from each point to the next, counter-clockwise
// counted positive (the angle's own sense, in which a torus's points go
// round here; the rotation number counts the other way, as x' = y turns),
// each step taken the shorter way round (the angle unwrapped period by
// period), over the periods between the first point and the last. The angle is measured by a
// pseudo-angle (y/(|x| + |y|) and its mirror, which turns through the same
// quarters and half-turns as the angle), so the count needs nothing but
// exact arithmetic; it differs from the angle's count by less than a
// quarter turn over the whole run. None for any other run, or one of fewer
// than two points.
std::optional<double> WindingOf(const StroboscopicRun& run, const RunClass& runClass);
