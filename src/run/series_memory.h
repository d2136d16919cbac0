#pragma once

#include <cstdint>
#include <memory>

#include "model/sample_point.h"
#include "platform/memory_headroom.h"
#include "platform/page_population.h"

// Reserves both series of k points without touching their pages. Both are
// first held together against the memory headroom, which keeps a reserve for
// the listing and the pictures; series that do not fit, or whose memory the
// system refuses, are the memory failure of the series (see failure.h). Large series are made
// present in the background while the run fills them.
void ReserveSeries(std::int32_t k, std::unique_ptr<SamplePoint[]>& XT,
                   std::unique_ptr<SamplePoint[]>& XY, BackgroundPagePopulation& pages,
                   const MemoryProbe& memory);
