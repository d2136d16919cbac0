#pragma once
// Every orbit of a period Newton's method reaches from a grid of starts
// over the part of the plane the oscillator's attracting region covers.

#include <cstdint>
#include <vector>

#include "continuation/orbit.h"
#include "explore/picture_frame.h"

struct PlaneBox {
    ValueRange x;
    ValueRange y;
};

// The box the path from `from` spans over `periods` periods from period
// `firstPeriod`, every step's point (not the stroboscopic ones only), with a
// quarter of its size more on each side: a run's attractor winds around and
// between the other orbits (an unstable focus inside its loop, the saddles
// beside its nodes), which its points at one phase need not surround.
PlaneBox StartsBox(const MapInputs& inputs, StrobePoint from, std::int64_t firstPeriod, std::int32_t periods);

// The orbits of least period q that Newton's method reaches from n × n
// starts over `box` (the middles of its cells), each once (SameOrbit),
// ordered by their first points (x, then y), each from its point of least
// x. A start from which it fails is passed over.
std::vector<Orbit> OrbitsFromStarts(const MapInputs& inputs, const PlaneBox& box, std::int32_t period, std::int32_t n);

// The orbit's points from its point of least x (then least y).
Orbit FromItsLeast(Orbit orbit);
