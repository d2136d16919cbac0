#pragma once
// A sweep's picture, whichever it is: what every picture of the explorer
// does, and the one place that makes the picture a sweep gets (PictureOf
// says which). A new picture is a class of its own, one file, and a line
// here.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "explore/picture_frame.h"
#include "explore/picture_overlay.h"

#include "explore/sweep_result.h"
#include "plot/raster_surface.h"

class SweepPicture {
public:
    virtual ~SweepPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // A run handed over, in the order of the runs.
    virtual void Add(const SweepResult& result) = 0;
    // The runs added, the frame and the legend, on a surface of the
    // picture's size.
    virtual void Draw(RasterSurface& surface) const = 0;
    // The run added whose dot or cell is at the pixel, if any.
    virtual std::optional<std::int64_t> RunAt(int x, int y) const = 0;
    // The sweep over what a rectangle of pixels covers (its corners in any
    // order), for a closer look: the same inputs, counts and directions,
    // across (and for a map up) only the values within it; none where it
    // covers less than two columns' or cells' width.
    virtual std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const = 0;
    // Where run `index` is drawn, to mark it: its cell, or a strip three
    // pixels wide down its column.
    virtual std::optional<PlotArea> PlaceOf(std::int64_t index) const = 0;

    // What has been added, drawn on a surface of its own.
    RasterSurface Drawn() const;

    // Curves and marks drawn over the picture in its coordinates (an orbit
    // diagram widens its range up to hold them; the staircase has none).
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

protected:
    Overlay overlay_;
};

// The sweep's picture, with nothing added yet.
std::unique_ptr<SweepPicture> MakeSweepPicture(const SweepInputs& sweep);

// What the sweep's picture takes, worked out before any of it is: what it
// keeps of the runs, and its pixels drawn and encoded beside themselves.
std::uint64_t SweepPictureMemory(const SweepInputs& sweep);
