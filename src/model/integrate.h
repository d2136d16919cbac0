#pragma once

#include <cstdint>
#include <functional>

#include "model/oscillator_params.h"
#include "model/sample_point.h"

// Called with the index n (1 … k−1) of the point just stored in both series.
using StepObserver = std::function<void(std::int32_t n)>;

// Fills points 1 … k−1 of XT and XY from point 0, which the caller has filled.
// A failure in a step or in the observer ends the loop; stored points stay.
void Integrate(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
               const StepObserver& observer);
