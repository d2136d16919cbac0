#pragma once
// The devil's staircase: for a sweep of one input, each run's rotation
// number (turns a forcing period) against the input, one black dot a run (a
// converging run's with a tick through it), and the plateaus where the
// response locks, or converges to a lock, marked with their orbit: the ratio
// p:q, and the multiple of its period where it is one ("1:1 ×2"). Or, asked
// for, the winding numbers of the not periodic runs about their centres
// (winding.h): a torus's own rotation, where the rotation number stays flat.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "explore/column_picture.h"
#include "explore/locked_orbit.h"

class Staircase : public ColumnPicture {
public:
    explicit Staircase(const SweepInputs& sweep);
    // What the staircase of such a sweep takes: a step a run and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    void Add(const SweepResult& result) override;
    void Draw(RasterSurface& surface) const override;

private:
    std::size_t ColumnCount() const override { return steps_.size(); }
    std::pair<std::int64_t, double> ColumnOf(std::size_t i) const override { return {steps_[i].index, steps_[i].value}; }

    struct Step {
        std::int64_t index;
        double value;
        std::optional<double> rotation;  // none for a failed run
        std::optional<LockedOrbit> orbit;  // none where the run is not locked
        bool converging;
    };
    bool winding_;
    std::vector<Step> steps_;
};
