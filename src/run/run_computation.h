#pragma once

#include <string_view>

#include "platform/memory_headroom.h"
#include "run/listing_sink.h"
#include "run/run_inputs.h"
#include "run/run_result.h"

// The body of Compute: reads the inputs, reserves and fills the series while
// appending the listing, finds the extreme values. A failure leaves at once,
// after the lines already appended; the series are released on the way out.
// The series are held against the memory `memory` tells of.
RunResult RunComputation(const RunInputs& inputs, ListingSink& listing, std::string_view separator,
                         const MemoryProbe& memory = SystemMemoryLimits);
