#pragma once

// The sizes of the two plot pictures in the window, in pixels.
inline constexpr int timePlotWidth = 385;
inline constexpr int timePlotHeight = 281;
inline constexpr int phasePlotWidth = 489;
inline constexpr int phasePlotHeight = 401;
