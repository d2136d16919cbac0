#pragma once
// kelvora-continue's tables, written and read back (each table's columns
// named once, for both), to be drawn over a sweep's picture: a branch (its
// --branch file) or its bifurcations (--bifurcations) over an orbit diagram
// of the branch's input, each orbit's q points worked out from its first by
// the sweep's own map, which must hold it; a fold's or a doubling's curve
// (--curve) over a map of its two inputs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "continuation/bifurcation_curve.h"
#include "continuation/branch.h"
#include "continuation/period_map.h"
#include "explore/picture_overlay.h"
#include "run/run_inputs.h"

// The picture a table is drawn over: the sweep's inputs (the varied ones at
// any value) and the inputs across and, for a map, up.
struct OverlayPlace {
    MapInputs map;
    Field across = Field::ea3;
    std::optional<Field> up;
    // The periods a run of the sweep records: the longest period it shows.
    std::int32_t longestPeriod = 1;
};

// What is wrong with a table, naming its line.
struct TableFailure {
    std::string message;
};

// The tables as kelvora-continue writes them: the branches' points (a
// cascade's one after another) and their bifurcations, in `along`; a
// curve's points in its two inputs.
std::string BranchTableText(const std::vector<Branch>& branches, Field along);
std::string BifurcationTableText(const std::vector<Branch>& branches, Field along);
std::string CurveTableText(const BifurcationCurve& curve, Field first, Field second);

// The table's curves and marks in the picture's coordinates, by its header.
// Throws TableFailure on a header of no such table, one of another input
// than the picture's, a row that is not numbers, and an orbit the sweep's
// map does not hold (other inputs held fixed, other steps a period).
Overlay ReadContinuationTable(std::string_view text, const OverlayPlace& place);
