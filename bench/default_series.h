/*
 * Sets up an integration directly from parameters, so that a benchmark can time it without field
 * texts or a Compute.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "model/integrate.h"
#include "platform/processors.h"

// The default inputs with k points, and both series with point 0 filled.
struct DefaultSeries {
    explicit DefaultSeries(std::int32_t k) : XT(k), XY(k)
    {
        params.h = 0.1;
        params.k = k;
        params.A1 = 1.5;
        params.A2 = 5;
        params.A3 = 5;
        params.x0 = params.y0 = 0.01;
        // Needs k of at least 1, since element 0 of both vectors is written here.
        XT[0].X = XY[0].X = params.x0;
        XT[0].T = 0;
        XY[0].Y = params.y0;
    }
    void Integrate()
    {
        ::Integrate(params, XT.data(), XY.data(), [](std::int32_t) {}, AvailableProcessors() > 1);
    }
    OscillatorParams params;
    std::vector<SamplePoint> XT, XY;
};
