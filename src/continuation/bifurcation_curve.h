#pragma once
// The curve of a fold or of a period doubling in two inputs: the orbit's
// equations with det(J − I) = 0 (a fold) or det(J + I) = 0 (a doubling), J
// the Jacobian of P^q; of a pitchfork, G's (symmetry.h) with det(J + I) = 0,
// J G's Jacobian; continued by pseudo-arclength from a bifurcation
// located on a branch, both ways, within the second input's range. Where
// the curve turns back in the inputs' plane, a cusp is reported.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "continuation/branch.h"

struct CurveInputs {
    MapInputs map;  // both inputs at the bifurcation's values
    Field first = Field::ea3;
    Field second = Field::ea2;
    BifurcationKind kind = BifurcationKind::fold;
    std::int32_t period = 1;
    StrobePoint point{};  // the orbit's point there
    double from2 = 0;     // the second input's range, either way round
    double to2 = 0;
};

struct CurvePoint {
    double first;
    double second;
    StrobePoint point;
};

struct BifurcationCurve {
    // From one end to the other, the second input's range bounding both.
    std::vector<CurvePoint> points;
    std::vector<CurvePoint> cusps;
    // Why an end is not at the range's bound, where one is not.
    std::vector<std::string> stopped;
};

// Asked to stop (the map's stop), the curve ends where it is between its
// steps (said in `stopped`), and within one throws RunStopped.
BifurcationCurve FollowCurve(const CurveInputs& inputs);
