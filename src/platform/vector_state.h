#pragma once

// Clears the upper halves of the AVX registers where the processor has them.
// Qt's start-up runs AVX code and leaves them dirty; every later call from
// our SSE code into the C library's AVX routines (its cos, say) then pays a
// state transition, on some processors a large one. Called right after the
// application object is created.
void ClearUpperVectorState();
