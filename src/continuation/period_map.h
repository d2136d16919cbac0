#pragma once
// The stroboscopic map P of the forced oscillator: one forcing period of the
// window's own integration (m steps of h = 2π/(A3·m), the forcing of each
// step from its index, as the sweep's runs take them), with its Jacobian
// carried along the same steps by the linearised step. A p:q locked
// response is a fixed point of P^q, and its multipliers are the
// eigenvalues of the Jacobian of P^q.

#include <cstdint>

#include "explore/stop_request.h"
#include "explore/stroboscopic_run.h"
#include "explore/tangent_step.h"
#include "failure.h"

// The inputs the map depends on (the start is its argument).
struct MapInputs {
    double A1 = 0;
    double A2 = 0;
    double A3 = 0;
    std::int32_t stepsPerPeriod = 256;
    // What the map's steps look at (LooksAtTheStop): once it is requested,
    // the map throws RunStopped.
    StopToken stop{};
};

// The map of a run: its parameters and steps a period, the start and the
// periods left to the map's callers.
MapInputs MapInputsOf(const StroboscopicInputs& run, StopToken stop = {});

struct MapImage {
    StrobePoint point;
    // The Jacobian's columns: the image's derivatives by the start's x and
    // by its y: each period's from the identity, multiplied in extended
    // precision.
    Tangent<2> jacobian;
    // Its determinant, the product of the steps' own (StepDeterminant):
    // where one direction contracts far faster than the other, the entries
    // of a period's Jacobian, rounded to double a step, have lost it. In
    // the extended range (down to 2^-16445) it underflows only where the
    // smaller multiplier lies thousands of decades below double's.
    Extended determinant;
    // The quarter turns (x, y) made around the origin, clockwise positive.
    std::int32_t quarterTurns;
};

// A forcing period whose every step left the state as it was, the state
// being no rest point of the oscillator (the origin without forcing): the
// step h = 2π/(A3·M) moves x and y by less than half a unit of their last
// place. Every point would look fixed, its multipliers 1, as if the map
// were the identity: where the step no longer changes the state, the map
// says nothing of the oscillator.
class StepTooSmall : public Exception {
public:
    using Exception::Exception;
};

// The failure of a period (or `part` of one) that left the state `end` as it was in x
// (`xStayed`), or else in y, at the inputs' step.
StepTooSmall PeriodLeftAsItWas(const MapInputs& inputs, bool xStayed, StrobePoint end,
                               const char* part = "a forcing period");

// `periods` periods of the map from `start`, taken at the start of period
// `firstPeriod` (whose steps' forcing they use). A step that fails (an
// overflow, a step too large) throws its failure; a period that does not
// change the state throws StepTooSmall; a stop requested throws RunStopped.
MapImage ApplyPeriods(const MapInputs& inputs, StrobePoint start, std::int32_t periods, std::int64_t firstPeriod = 0);

// `halves` half periods of the map's steps from `start` at time 0 (M even:
// half a period is M/2 steps), the Jacobian the product of the halves'
// own; it fails as ApplyPeriods does.
MapImage ApplyHalfPeriods(const MapInputs& inputs, StrobePoint start, std::int32_t halves);
