#pragma once

#include <cstdint>
#include <memory>

#include "model/sample_point.h"

// Reserves a series of k points without touching its pages. The request is
// first held against the memory actually available (less what was reserved
// but not yet written, `pending_bytes`); a series that does not fit is the
// allocation failure, std::bad_alloc.
std::unique_ptr<SamplePoint[]> ReserveSeries(std::int32_t k, std::uint64_t pending_bytes);
