#pragma once
// The locking map: one cell per run of a two-input sweep, the first input
// across and the second up, coloured by the run's class: a locked run by its
// orbit, the ratio p:q it is locked to and the multiple of its period (each
// its own colour, the same in every map: ratio_colours.h; the legend lists
// those present, the largest in area first), or by its period alone; not
// periodic graded by its Lyapunov exponent, below zero blue, about zero pale
// yellow, above it red (or in one colour when it was not worked out); failed
// in dark grey; a legend beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/locked_orbit.h"
#include "explore/sweep_picture.h"
#include "plot/drawing_surface.h"

// The Lyapunov exponent at which the grading of not periodic runs reaches
// its darkest colour: pale yellow within 0.005 of zero or within the run's
// finite-time spread (quasi-periodic, exponents.h), above it pale orange to
// dark red (chaotic), below it pale blue to dark blue (runs locked beyond
// period 16, or converging too slowly to show it). A converging run is drawn
// in its ratio's (or period's) colour, hatched; a run whose exponents the
// step does not resolve gets a dot.
inline constexpr double darkestExponent = 0.25;

class LockingMap : public SweepPicture {
public:
    // The sweep's two variations, each from its lowest value to its
    // highest: the first across, the second up.
    explicit LockingMap(const SweepInputs& sweep);
    // The picture's size for such a map, before any memory is taken for it.
    static std::int64_t Width(const SweepInputs& sweep);
    static std::int64_t Height(const SweepInputs& sweep);
    // What the map of such a sweep takes: a colour a run and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // The run's cell; cells not added yet stay white.
    void Add(const SweepResult& result) override;
    void Draw(RasterSurface& surface) const override;
    // The run whose cell holds the pixel, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const override;
    std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const override;
    std::optional<PlotArea> PlaceOf(std::int64_t index) const override;

private:
    // A run's cell: its colour and, for a locked run coloured by its
    // orbit, that orbit (q 0 otherwise).
    struct Cell {
        Color color;
        std::int16_t p;
        std::uint8_t q;
        std::uint8_t multiple;
        bool converging;  // hatched
        bool unresolved;  // dotted: the step does not resolve its exponents
    };
    // The orbits present with a colour of their own, the largest areas
    // first.
    struct OrbitArea {
        LockedOrbit orbit;
        std::int64_t cells;
        Color color;
    };
    std::vector<OrbitArea> OrbitsPresent() const;

    Variation across_;
    Variation up_;
    bool lyapunov_;
    MapColouring colouring_;
    std::string caption_;
    int cell_;
    int width_;
    int height_;
    std::vector<Cell> cells_;
};
