#pragma once
// A sweep small enough to run in a moment, and its rows as one thread gives
// them, for the tests of the sweep and of its journal.

#include <cstdint>
#include <string>
#include <vector>

#include "explore/sweep_csv.h"
#include "explore/sweep_runner.h"

// An orbit diagram of A3 or a map of A3 (inner) and A2 (outer), small
// enough to run in a moment, with locked, not periodic and failed runs.
inline SweepInputs SmallSweep(std::int32_t n1, std::int32_t n2 = 0)
{
    SweepInputs sweep;
    sweep.base.x0 = 0.01;
    sweep.base.y0 = 0.01;
    sweep.base.A1 = 3;
    sweep.base.A2 = 5;
    sweep.base.stepsPerPeriod = 32;
    sweep.base.transientPeriods = 4;
    sweep.base.periods = 5;
    sweep.varied.push_back({Field::ea3, 0, 2, n1});
    if (n2 > 0)
        sweep.varied.push_back({Field::ea2, 0, 8, n2});
    return sweep;
}

// The rows of the sweep's runs from 0, as one thread gives them.
inline std::vector<std::string> RowsOf(const SweepInputs& sweep)
{
    std::vector<std::string> rows;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1, [&](SweepResult&& result) {
        AppendRunRow(rows.emplace_back(), result);
    });
    return rows;
}
