#pragma once

// Rounding to nearest, intermediate results at the x87's full 64-bit
// significand, every fault masked: faults are found by the checked
// operations, never by traps.
void SetFloatingPointEnvironment();
