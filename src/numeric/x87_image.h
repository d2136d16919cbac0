#pragma once
// Where long double is the x87 format, its register image (64-bit
// significand, then sign and biased exponent) and the software type's
// bits are the same value: the exact conversions both ways.

#include <cstdint>
#include <cstring>

#include "numeric/soft_extended.h"

inline long double LongDoubleFromSoft(SoftExtended value)
{
    unsigned char image[sizeof(long double)] = {};
    const std::uint64_t significand = value.SignificandBits();
    const std::uint16_t signAndExponent = value.SignAndExponentBits();
    std::memcpy(image, &significand, sizeof significand);
    std::memcpy(image + sizeof significand, &signAndExponent, sizeof signAndExponent);
    long double result;
    std::memcpy(&result, image, sizeof result);
    return result;
}

inline SoftExtended SoftFromLongDouble(long double value)
{
    unsigned char image[sizeof(long double)];
    std::memcpy(image, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, image, sizeof significand);
    std::memcpy(&signAndExponent, image + sizeof significand, sizeof signAndExponent);
    return SoftExtended::FromBits(significand, signAndExponent);
}
