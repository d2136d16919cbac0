#pragma once
// The orbit diagram: the varied input across, the recorded x (or y) of
// every run up, one black dot per point.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "explore/column_picture.h"

// What its vertical axis is called where it draws x.
inline constexpr const char* xOnceAPeriod = "x once a forcing period";

// The recorded x (or y) of the runs handed to it, for drawing once the
// range of them all is known: eight bytes a point.
class OrbitDiagram : public ColumnPicture {
public:
    explicit OrbitDiagram(const SweepInputs& sweep);
    // What the diagram of such a sweep takes: its points and its pixels.
    static std::uint64_t Memory(const SweepInputs& sweep);
    void Add(const SweepResult& result) override;
    // Draws what has been added; a run not added yet leaves its column empty.
    void Draw(RasterSurface& surface) const override;

private:
    std::size_t ColumnCount() const override { return columns_.size(); }
    std::pair<std::int64_t, double> ColumnOf(std::size_t i) const override
    {
        return {columns_[i].index, columns_[i].value};
    }

    struct Column {
        std::int64_t index;
        double value;
        std::vector<double> values;
    };
    Coordinate plotted_;
    std::vector<Column> columns_;
};
