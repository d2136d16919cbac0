#pragma once
// The orbit diagram: the varied input across, the recorded x (or y) of
// every run up, one black dot per point.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/picture_frame.h"
#include "explore/sweep_picture.h"

inline constexpr int orbitDiagramWidth = 800;
inline constexpr int orbitDiagramHeight = 500;
// What its vertical axis is called where it draws x.
inline constexpr const char* xOnceAPeriod = "x once a forcing period";
// Its frame, which the staircase shares.
inline constexpr PlotArea orbitDiagramArea{90, 20, orbitDiagramWidth - 20, orbitDiagramHeight - 40};

// The recorded x (or y) of the runs handed to it, for drawing once the
// range of them all is known: eight bytes a point.
class OrbitDiagram : public SweepPicture {
public:
    // The first variation across, from its lowest value to its highest.
    explicit OrbitDiagram(const SweepInputs& sweep);
    // What the diagram of such a sweep takes: its points and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    int Width() const override { return orbitDiagramWidth; }
    int Height() const override { return orbitDiagramHeight; }
    void Add(const SweepResult& result) override;
    // Draws what has been added; a run not added yet leaves its column empty.
    void Draw(RasterSurface& surface) const override;
    // The run added whose column is nearest the pixel's, if any.
    std::optional<std::int64_t> RunAt(int x, int y) const override;
    std::optional<std::vector<Variation>> Within(int x0, int y0, int x1, int y1) const override;
    std::optional<PlotArea> PlaceOf(std::int64_t index) const override;

private:
    struct Column {
        std::int64_t index;
        double value;
        std::vector<double> values;
    };
    Variation varied_;
    Coordinate plotted_;
    std::string caption_;
    std::vector<Column> columns_;
};
