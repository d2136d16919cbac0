#pragma once

#include <cstdint>
#include <memory>

#include "model/sample_point.h"

// Reserves a series of k points without touching its pages. The system hands
// out address space freely and kills the process later when the pages are
// written, so the request is first held against the memory actually available
// (less what was reserved but not yet written, `pending_bytes`); a series that
// does not fit is the allocation failure, std::bad_alloc.
std::unique_ptr<SamplePoint[]> ReserveSeries(std::int32_t k, std::uint64_t pending_bytes);

// The memory the system can still give without swapping, in bytes; the
// largest value when it cannot be told.
std::uint64_t AvailableMemoryBytes();
