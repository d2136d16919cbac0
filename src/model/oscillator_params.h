#pragma once

#include <cstdint>

// The seven inputs of a run: step h, number of points k, damping A1, forcing
// amplitude A2, forcing angular frequency A3, initial displacement and velocity.
struct OscillatorParams {
    double h = 0;
    std::int32_t k = 0;
    double A1 = 0;
    double A2 = 0;
    double A3 = 0;
    double x0 = 0;
    double y0 = 0;
};
