#pragma once
// A sweep: one input varied over N values (an orbit diagram) or two over
// N1 × N2 (a map), every other input as typed, each run a stroboscopic run
// of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "explore/stroboscopic_run.h"
#include "run/run_inputs.h"

// One varied input: `count` values from `from` to `to`, both ends included;
// down where `from` is the greater.
struct Variation {
    Field field = Field::ea3;  // ex0, ey0, ea1, ea2 or ea3
    double from = 0;
    double to = 0;
    std::int32_t count = 1;
    double Lowest() const { return from < to ? from : to; }
    double Highest() const { return from < to ? to : from; }
    // Where value i stands among the values ordered from the lowest.
    std::int32_t Rank(std::int32_t i) const { return from <= to ? i : count - 1 - i; }
};

// The name a sweep gives an input ("x0", "y0", "a1", "a2", "a3"), and back;
// the other fields cannot be varied.
std::optional<Field> VariedField(std::string_view name);
std::string_view VariedName(Field field);

// Whether an input is one of the oscillator's parameters (A1, A2, A3),
// which an orbit is followed along, rather than its start (x0, y0).
bool IsParameter(Field field);

// Value i (0-based): from + i·(to − from)/(count − 1) worked out in extended
// precision and rounded to double once; `from` when count is 1.
double VariedValue(const Variation& variation, std::int32_t i);

// How a map colours its locked runs: by the ratio p:q they are locked to,
// or by their period alone.
enum class MapColouring { ratio, period };

// The picture of a sweep: for one input the orbit diagram or the devil's
// staircase, for two the map.
enum class PictureKind { orbitDiagram, staircase, lockingMap };

// The picture a sweep of `varied` inputs gets: the one `named`, or without
// one the orbit diagram for one input and the map for two.
PictureKind PictureOf(std::optional<PictureKind> named, std::size_t varied);

// What a picture of one input draws up: the orbit diagram x or y, the
// staircase the rotation numbers (x, the default) or the winding numbers
// about the runs' centres (winding).
enum class Coordinate { x, y, winding };

struct SweepInputs {
    // The inputs every run shares; the varied ones are replaced run by run.
    StroboscopicInputs base;
    // One or two; with two, the second is the outer one.
    std::vector<Variation> varied;
    // How the picture is drawn (PictureOf); no run depends on it.
    std::optional<PictureKind> picture;
    MapColouring colouring = MapColouring::ratio;
    Coordinate plotted = Coordinate::x;
    // Each run after the first of a row (the first variation's values)
    // starts where the run before it ended, its last point, unless that run
    // failed: how a branch is followed, and a sweep up and one down can
    // disagree. A row's first run starts from x0, y0.
    bool follow = false;

    std::int64_t RunCount() const;
    // The runs of a row: the first variation's count.
    std::int64_t RowLength() const { return varied.at(0).count; }
};

// What keeps a sweep from being run, for each front end to say in its words.
enum class SweepProblem {
    none,
    variedTwice,     // both variations vary the same input
    tooManySteps,    // (transient + periods)·m + 1 points do not fit in a run
    noPeriods,       // fewer than one step a period or one recorded period, or a negative transient
    followsStart,    // followed along x0 or y0, which no run but a row's first starts from
};
struct SweepCheck {
    SweepProblem problem = SweepProblem::none;
    std::size_t variation = 0;  // the variation at fault, where one is
};
SweepCheck CheckSweep(const SweepInputs& sweep);

// Run `index` of the sweep (the first variation's values inner, the second's
// outer) with the values it gives its varied inputs.
struct SweepPoint {
    std::int64_t index = 0;
    double v1 = 0;
    std::optional<double> v2;
    StroboscopicInputs inputs;
};
SweepPoint PointOfSweep(const SweepInputs& sweep, std::int64_t index);
