#pragma once
// What the map's own rounding leaves of P^q(u) − u at a point: the floor
// below which no residual means anything there, and so the measure of a
// residual that Newton's steps, stopped by rounding, cannot reduce.

#include <cstdint>
#include <functional>

#include "continuation/period_map.h"

// The spread of P^q's image under a change of u's x, and of its y, by
// 1024 units in their last place, less what the Jacobian makes of each
// change (the errors of the steps' roundings, grown along the orbit as any
// change of the state is), plus what the Jacobian of P^q(u) − u makes of one unit in
// the last place of u (how near a point of doubles comes to the orbit).
// `image` is P^q's at u, its periods from period `firstPeriod`.
Extended RoundingLevel(const MapInputs& inputs, StrobePoint u, std::int32_t period, const MapImage& image,
                       std::int64_t firstPeriod = 0);
// The same of any map of the plane (the symmetric half-period map's, for
// one), `image` its image at u.
Extended RoundingLevelOf(const std::function<StrobePoint(StrobePoint)>& map, StrobePoint u, const MapImage& image);

// One unit in the last place of a double.
double UnitInTheLastPlace(double value);

// A residual within this many rounding levels is rounding's: the spread of
// two samples of the steps' errors may fall a few times short of their
// size.
inline constexpr double roundingMargin = 10;
