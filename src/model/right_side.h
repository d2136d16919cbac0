#pragma once

#include "numeric/checked.h"
#include "numeric/cosine.h"

// The derivative of the velocity, A1·(1 − x²)·y − x + A2·cos(A3·t), operation by
// operation in extended precision; the forcing argument and the result are
// rounded to double.
inline double RightSide(double t, double x, double y, double A1, double A2, double A3)
{
    const double a = RoundToDouble(static_cast<long double>(A3) * t);
    const long double c = ExtendedCos(a);
    const long double f = c * A2;
    long double p = static_cast<long double>(x) * x;
    p = 1 - p;
    p = p * A1;
    p = p * y;
    p = p - x;
    return RoundToDouble(f + p);
}
