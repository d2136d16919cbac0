#pragma once

#include <cstdint>

#include "model/sample_point.h"

struct ExtremeValues {
    double maxX = 0;
    double minX = 0;
    double maxY = 0;
    double minY = 0;
};

// Scans all k points; the comparisons signal, so a NaN ends the scan with the
// invalid operation. Displacement comes from XT, velocity from XY.
ExtremeValues FindExtremes(const SamplePoint* XT, const SamplePoint* XY, std::int32_t k);
