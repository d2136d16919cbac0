#pragma once
// The turns (x, y) makes around the origin, counted exactly in quarters from
// the signs of x and y, step by step (no sum of angles).

// Which quarter of the plane (x, y) is in, numbered clockwise from the
// upper right: 0 (x ≥ 0, y ≥ 0), 1 (x ≥ 0, y < 0), 2 (x < 0, y < 0), 3.
inline int QuarterOf(double x, double y)
{
    if (x >= 0)
        return y >= 0 ? 0 : 1;
    return y < 0 ? 2 : 3;
}

// The quarter turns from one quarter to the next: one clockwise, one back,
// or two (both axes crossed in one step; the crossing of the y axis, which
// x' = y makes clockwise, decides the way).
inline int QuarterTurns(int from, int to)
{
    const int turns = (to - from + 4) % 4;
    return turns == 3 ? -1 : turns;
}

