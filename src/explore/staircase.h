#pragma once
// The devil's staircase: for a sweep of one input, each run's rotation
// number (turns a forcing period) against the input, one black dot a run (a
// converging run's with a tick through it), and the plateaus where the
// response locks, or converges to a lock, marked with their orbit: the ratio
// p:q, and the multiple of its period where it is one ("1:1 ×2"). Or, asked
// for, the winding numbers of the not periodic runs about their centres
// (winding.h): a torus's own rotation, where the rotation number stays flat.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/locked_orbit.h"
#include "explore/sweep_picture.h"

class Staircase : public SweepPicture {
public:
    // The first variation across, from its lowest value to its highest.
    explicit Staircase(const SweepInputs& sweep);
    // What the staircase of such a sweep takes: a step a run and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    int Width() const override;
    int Height() const override;
    void Add(const SweepResult& result) override;
    void Draw(RasterSurface& surface) const override;
    // The run added whose dot is nearest the pixel's column, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const override;
    std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const override;
    std::optional<PlotArea> PlaceOf(std::int64_t index) const override;

private:
    struct Step {
        std::int64_t index;
        double value;
        std::optional<double> rotation;  // none for a failed run
        std::optional<LockedOrbit> orbit;  // none where the run is not locked
        bool converging;
    };
    Variation varied_;
    bool winding_;
    std::string caption_;
    std::vector<Step> steps_;
};
