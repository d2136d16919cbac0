#pragma once

// One point of a series. In the time series XT the second member is the time
// T; in the phase series XY it is the velocity Y. X is the displacement in both.
struct SamplePoint {
    double X;
    union {
        double T;
        double Y;
    };
};

static_assert(sizeof(SamplePoint) == 16, "a sample point is two doubles");
