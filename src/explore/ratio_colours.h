#pragma once
// The colours of the locking map's meanings. A locked orbit's colour is a
// function of the orbit alone, its ratio's place in one fixed order, so that
// a ratio has the same colour in every map, in the window and the page and
// throughout a sweep. Every two colours the legend can hold lie at least
// 20 apart in CIE76 ΔE: the ratios', their shades', "other locked", failed,
// not periodic, quasi-periodic and the exponent grade's (pale orange to
// dark red above zero, pale to dark blue below it), and a ratio's from the
// white of a cell not computed yet.

#include <optional>
#include <span>

#include "explore/locked_orbit.h"
#include "plot/drawing_surface.h"

// A ratio with colours: the orbit's own (×1), and for the first eight
// ratios the doubled orbit's (×2) and the twice doubled's (×4), lighter
// with each doubling, so that a cascade shows; 0 where there is none.
struct RatioColours {
    Ratio ratio;
    Color own;
    Color doubled;
    Color twiceDoubled;
};

// The ratios with colours, in the fixed order: by the larger of p and q,
// then by p/q (1:1, 1:2, 2:1, 1:3, 2:3, 3:2, 3:1, 1:4, 3:4, …), every ratio
// of p and q up to 7.
std::span<const RatioColours> ColouredRatios();

// The orbit's colour; none for an orbit the palette has no colour for (a
// ratio beyond it, or a multiple other than 2 and 4 of the first eight),
// which the map draws as "other locked".
std::optional<Color> OrbitColour(const LockedOrbit& orbit);

// Kept for the quasi-periodic runs: a pale yellow no ratio comes near.
inline constexpr Color quasiPeriodicColour = 0xFFF5B0;
