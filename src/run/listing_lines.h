#pragma once
// The lines of the listing, formed exactly as the user reads them.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/extreme_values.h"
#include "model/sample_point.h"
#include "run/listing_sink.h"

// "X[ n ]= value" and its kin: a label, the index, " ]= " and the number.
std::string IndexLine(std::string_view label, std::int32_t n, double value,
                      std::string_view separator);

// X and time of point 0, then the separator line; no Y line.
void AppendInitialBlock(ListingSink& listing, const SamplePoint* XT, const SamplePoint* XY,
                        std::string_view separator);

// X, Y and time of point n, then the separator line " ".
void AppendPointBlock(ListingSink& listing, std::int32_t n, const SamplePoint* XT,
                      const SamplePoint* XY, std::string_view separator);

// The five lines of the extreme values.
void AppendSummaryBlock(ListingSink& listing, const ExtremeValues& extremes,
                        std::string_view separator);
