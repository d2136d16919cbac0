#pragma once

#include "numeric/checked.h"
#include "numeric/cosine.h"

// The forcing argument A3·t, rounded to double.
inline double ForcingArgument(double t, double A3)
{
    return RoundToDouble(static_cast<long double>(A3) * t);
}

// What follows the cosine c of the forcing argument: c·A2, then
// A1·(1 − x²)·y − x operation by operation, their sum rounded to double.
inline double RightSideFromCosine(long double c, double x, double y, double A1, double A2)
{
    const long double f = c * A2;
    long double p = static_cast<long double>(x) * x;
    p = 1 - p;
    p = p * A1;
    p = p * y;
    p = p - x;
    return RoundToDouble(f + p);
}

// The derivative of the velocity, A1·(1 − x²)·y − x + A2·cos(A3·t), in
// extended precision; the forcing argument and the result are rounded to
// double, the cosine is not.
inline double RightSide(double t, double x, double y, double A1, double A2, double A3)
{
    return RightSideFromCosine(ExtendedCos(ForcingArgument(t, A3)), x, y, A1, A2);
}
