#pragma once
// Arithmetic of memory figures that stops at the largest figure instead of
// wrapping: a sweep of absurd counts needs more than any machine has, never
// nothing.

#include <cstdint>
#include <limits>

inline constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

inline std::uint64_t Times(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > saturated / b ? saturated : a * b;
}

inline std::uint64_t Plus(std::uint64_t a, std::uint64_t b)
{
    return a > saturated - b ? saturated : a + b;
}
