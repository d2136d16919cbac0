#pragma once
// A stroboscopic run's inputs as the explorer's tests start them: from
// (0.01, 0.01), the rest at their defaults.

#include "explore/stroboscopic_run.h"

inline StroboscopicInputs StrobeInputs(double A1, double A2, double A3)
{
    StroboscopicInputs inputs;
    inputs.x0 = 0.01;
    inputs.y0 = 0.01;
    inputs.A1 = A1;
    inputs.A2 = A2;
    inputs.A3 = A3;
    return inputs;
}
