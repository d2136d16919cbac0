#pragma once

#include "numeric/checked.h"

// The derivative of the velocity, A1·(1 − x²)·y − x + A2·cos(A3·t), given the
// cosine c of the forcing argument in extended precision (not rounded): c·A2,
// then A1·(1 − x²)·y − x operation by operation, their sum rounded to double.
// The forcing argument A3·t and its cosine come from the step's forcing.
inline double RightSide(Extended c, double x, double y, double A1, double A2)
{
    const Extended f = c * A2;
    Extended p = Extended(x) * x;
    p = 1 - p;
    p = p * A1;
    p = p * y;
    p = p - x;
    return RoundToDouble(f + p);
}
