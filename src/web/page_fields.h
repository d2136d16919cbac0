#pragma once

#include "run/run_inputs.h"

// The fields in the order the page passes their texts.
inline constexpr Field fieldOrder[] = {Field::ex0, Field::ey0, Field::eh, Field::ek,
                                       Field::ea1, Field::ea2, Field::ea3};
inline constexpr int fieldCount = sizeof fieldOrder / sizeof fieldOrder[0];
