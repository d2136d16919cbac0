#pragma once
// The colours of the locking map's meanings. A locked orbit's colour is a
// function of the orbit alone, its ratio's place in one fixed order, so that
// a ratio has the same colour in every map, in the window and the page and
// throughout a sweep. Every two colours the legend can hold lie at least
// 20 apart in CIE76 ΔE: the ratios', their shades', "other locked", failed,
// not periodic, quasi-periodic and the exponent grade's (pale orange to
// dark red above zero, pale to dark blue below it), and a ratio's from the
// white of a cell not computed yet.

#include <array>
#include <iterator>
#include <optional>
#include <span>

#include "explore/locked_orbit.h"
#include "plot/drawing_surface.h"

// The multiples of a ratio's period that have shades of their own: the
// orbit itself, doubled and doubled twice.
inline constexpr int shadedMultiples[] = {1, 2, 4};

// A ratio with colours: a shade for each of the shaded multiples (×1, ×2,
// ×4), lighter with each doubling, so that a cascade shows; the first
// eight ratios have all three, the others the first alone (0 where there is
// none).
struct RatioColours {
    Ratio ratio;
    std::array<Color, std::size(shadedMultiples)> shades;
};

// The ratios with colours, in the fixed order: by the larger of p and q,
// then by p/q (1:1, 1:2, 2:1, 1:3, 2:3, 3:2, 3:1, 1:4, 3:4, …), every ratio
// of p and q up to 7.
std::span<const RatioColours> ColouredRatios();

// The orbit's colour; none for an orbit the palette has no colour for (a
// ratio beyond it, or a multiple it has no shade for), which the map draws
// as "other locked".
std::optional<Color> OrbitColour(const LockedOrbit& orbit);

// Kept for the quasi-periodic runs: a pale yellow no ratio comes near.
inline constexpr Color quasiPeriodicColour = 0xFFF5B0;
