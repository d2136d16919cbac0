#pragma once
// CRC-32C (Castagnoli), the checksum of the journal's records: it finds
// every burst of damage up to 32 bits and every odd number of flipped bits.

#include <cstddef>
#include <cstdint>

// The checksum of `size` bytes, carried on from `crc` (0 to start).
std::uint32_t Crc32c(std::uint32_t crc, const void* bytes, std::size_t size);
