#pragma once

#include <memory>

#include "model/extreme_values.h"
#include "model/oscillator_params.h"
#include "model/sample_point.h"
#include "platform/page_population.h"

// What one run hands back: it owns both series (k points each) and holds the
// inputs read and the extreme values. Releasing it releases the series.
struct RunResult {
    OscillatorParams params;
    std::unique_ptr<SamplePoint[]> XT;
    std::unique_ptr<SamplePoint[]> XY;
    ExtremeValues extremes;
    // Declared after the series, so that it is done before they go.
    BackgroundPagePopulation seriesPages;
};
