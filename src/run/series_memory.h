#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "model/sample_point.h"
#include "platform/memory_headroom.h"
#include "platform/page_population.h"

// The allocation failure of the series themselves, which the user is told of
// in its own words; memory exhausted anywhere else in a Compute is
// EOutOfMemory.
class SeriesAllocationFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "the series cannot be reserved"; }
};

// Reserves both series of k points without touching their pages. Both are
// first held together against the memory headroom, which keeps a reserve for
// the listing and the pictures; series that do not fit, or whose memory the
// system refuses, are a SeriesAllocationFailure. Large series are made
// present in the background while the run fills them.
void ReserveSeries(std::int32_t k, std::unique_ptr<SamplePoint[]>& XT,
                   std::unique_ptr<SamplePoint[]>& XY, BackgroundPagePopulation& pages,
                   const MemoryProbe& memory);
