#pragma once
// A sweep's picture, whichever it is: the orbit diagram of a sweep of one
// input, the locking map of a sweep of two.

#include <cstdint>
#include <optional>

#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"
#include "explore/sweep_runner.h"

class SweepPicture {
public:
    explicit SweepPicture(const SweepInputs& sweep);

    int Width() const;
    int Height() const;
    void Add(const SweepResult& result);
    // What has been added, drawn on a surface of the picture's size.
    RasterSurface Draw() const;
    // The run added whose dot or cell is at the pixel, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const;

private:
    std::optional<OrbitDiagram> diagram_;
    std::optional<LockingMap> map_;
};
