#pragma once
// The pictures of a sweep of one input by column (the orbit diagram, the
// staircase): the input across the whole frame, each run drawn in the
// column of its value. Which run a pixel shows, the sweep a range of
// columns covers and where a run is drawn follow from the columns alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "explore/picture_frame.h"
#include "explore/sweep_picture.h"

// The orbit diagram's size and frame, which every picture by column shares,
// and so does a branch's bifurcation diagram.
inline constexpr int orbitDiagramWidth = 800;
inline constexpr int orbitDiagramHeight = 500;
inline constexpr PlotArea orbitDiagramArea{90, 20, orbitDiagramWidth - 20, orbitDiagramHeight - 40};

class ColumnPicture : public SweepPicture {
public:
    int Width() const override { return orbitDiagramWidth; }
    int Height() const override { return orbitDiagramHeight; }
    // The run added whose column is nearest the pixel's, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const override;
    std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const override;
    std::optional<PlotArea> PlaceOf(std::int64_t index) const override;

protected:
    // The first variation across, from its lowest value to its highest.
    explicit ColumnPicture(const SweepInputs& sweep);
    // The pixels of a picture of this size, drawn and encoded beside
    // themselves.
    static std::uint64_t PixelMemory();
    // The runs added, in order from the first: how many, and run i's index
    // and its value across.
    virtual std::size_t ColumnCount() const = 0;
    virtual std::pair<std::int64_t, double> ColumnOf(std::size_t i) const = 0;

    Variation varied_;
    std::string caption_;
};
