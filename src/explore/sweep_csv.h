#pragma once
// The sweep's two tables as CSV: numbers with 17 significant digits (every
// double given back exactly) and a point as decimal separator, text fields
// quoted where CSV needs it.

#include <string>

#include "explore/sweep_runner.h"

inline constexpr const char* pointsHeader = "v1,v2,j,x,y\n";
// The columns keep their places; those added later come after `failure`.
inline constexpr const char* runsHeader =
    "v1,v2,h,class,period,lyapunov,failure,rotation,turns,lyapunov2,resolved,winding,factor\n";

// One row per recorded point of the run, j from 1.
void AppendPointRows(std::string& text, const SweepResult& result);

// The run's row.
void AppendRunRow(std::string& text, const SweepResult& result);

// A text field as CSV writes it: quoted, with its quotes doubled, when it
// holds a comma, a quote or a line break; as it is otherwise.
std::string CsvField(const std::string& text);
