#pragma once
// What a locked run is as the pictures and texts name it: a run turning p
// times in q periods with gcd(p, q) = d is the orbit of the ratio p/d:q/d
// with its period multiplied by d (doubled, for d = 2, in a cascade), named
// "1:4 ×2"; with d = 1 simply "1:4".

#include <optional>
#include <string>

#include "explore/rotation.h"
#include "explore/run_class.h"

struct LockedOrbit {
    Ratio ratio;       // in lowest terms
    int multiple = 1;  // d: the run's period over the ratio's q
};

inline bool operator==(const LockedOrbit& a, const LockedOrbit& b)
{
    return a.ratio.p == b.ratio.p && a.ratio.q == b.ratio.q && a.multiple == b.multiple;
}

// The orbit of a locked run whose turns came out whole; none for any other.
std::optional<LockedOrbit> LockedOrbitOf(const RunClass& runClass, const Rotation& rotation);

// "1:4", "1:4 ×2".
std::string OrbitLabel(const LockedOrbit& orbit);
