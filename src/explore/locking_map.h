#pragma once
// The locking map: one cell per run of a two-input sweep, the first input
// across and the second up, coloured by the run's class: period 1 … 16 in
// sixteen colours, not periodic graded by its Lyapunov exponent (or in one
// colour when it was not worked out), failed in dark grey; a legend beside it.

#include <cstdint>
#include <optional>
#include <vector>

#include "explore/sweep_picture.h"
#include "plot/drawing_surface.h"

// The colour of a run's cell.
Color CellColor(const SweepResult& result);

// The Lyapunov exponent at which the grading of not periodic runs reaches
// its darkest colour; from 0 (and below: slowly settling runs) to there it
// goes from pale yellow to dark red.
inline constexpr double darkestExponent = 0.25;

class LockingMap : public SweepPicture {
public:
    // Two variations, each from its lowest value to its highest: the first
    // across, the second up.
    LockingMap(const Variation& across, const Variation& up, bool lyapunov);
    // The picture's size for such a map, before any memory is taken for it.
    static std::int64_t Width(const Variation& across, const Variation& up);
    static std::int64_t Height(const Variation& across, const Variation& up);
    // What the map of such a sweep takes: a colour a run and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    int Width() const override { return static_cast<int>(Width(across_, up_)); }
    int Height() const override { return static_cast<int>(Height(across_, up_)); }
    // The run's cell; cells not added yet stay white.
    void Add(const SweepResult& result) override;
    void Draw(RasterSurface& surface) const override;
    // The run whose cell holds the pixel, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const override;

private:
    Variation across_;
    Variation up_;
    bool lyapunov_;
    int cell_;
    std::vector<Color> cells_;
};
