#pragma once

#include <cstdint>

// A pixel position; it may lie anywhere in the signed 64-bit range.
struct Pixel {
    std::int64_t x;
    std::int64_t y;
};
