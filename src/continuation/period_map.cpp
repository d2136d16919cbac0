/*
 * Runs the forced oscillator's steps over whole or half periods, both through ApplyParts, which
 * differ only in the length of a part. Along the steps it carries the point, the tangent, the
 * determinant and the quarter turns. At the end of each part it checks that the state has moved,
 * then folds the part's tangent into the product and starts a new one.
 */
#include "continuation/period_map.h"

#include <utility>

#include "explore/quarter_turns.h"
#include "model/oscillator_params.h"
#include "model/step_forcing.h"
#include "numeric/checked.h"
#include "numeric/cosine.h"
#include "run/fewest_digits.h"

MapInputs MapInputsOf(const StroboscopicInputs& run, StopToken stop)
{
    return {run.A1, run.A2, run.A3, run.stepsPerPeriod, std::move(stop)};
}

// Returned, not thrown, so that the map's steps and StartOfRunsOrbit raise the same failure with
// the same text.
StepTooSmall PeriodLeftAsItWas(const MapInputs& inputs, bool xStayed, StrobePoint end, const char* part)
{
    return StepTooSmall("at A3 = " + FewestDigits(inputs.A3) + " the step h = 2*pi/(A3*M) = " +
                        FewestDigits(StroboscopicStep(inputs.A3, inputs.stepsPerPeriod)) +
                        " no longer changes the state: " + part + " of its steps leaves " +
                        (xStayed ? "x = " + FewestDigits(end.x) : "y = " + FewestDigits(end.y)) + " as it was");
}

namespace {

// `parts` parts of `partSteps` steps each from step `first`, the Jacobian
// the product of the parts' own; `partSaid` names a part in StepTooSmall's
// text.
MapImage ApplyParts(const MapInputs& inputs, StrobePoint start, std::int64_t first, std::int32_t parts,
                    std::int32_t partSteps, const char* partSaid)
{
    OscillatorParams p;
    p.h = StroboscopicStep(inputs.A3, inputs.stepsPerPeriod);
    p.A1 = inputs.A1;
    p.A2 = inputs.A2;
    p.A3 = inputs.A3;
    MapImage image{start, {{{1, 0}, {0, 1}}}, 1, 0};
    using L = Extended;
    // The product so far, rows by columns, and the period's own tangent.
    L whole[2][2] = {{1, 0}, {0, 1}};
    Tangent<2> tangent{{{1, 0}, {0, 1}}};
    int quarter = QuarterOf(start.x, start.y);
    // Widened before multiplying, since many periods of many steps can pass 32 bits.
    const std::int64_t end = first + std::int64_t{parts} * partSteps;
    // Whether a step of this part changed x, and y.
    bool xMoved = false, yMoved = false;
    ForcedSteps<ExtendedCos>(first, end, p, [&](std::int64_t n, const StepForcing& forcing, const StepForcing&) {
        const StepResult r =
            StepWithTangent(image.point.x, image.point.y, tangent, p, forcing, nullptr, &image.determinant);
        // Compared exactly, and before image.point is overwritten below: one changed bit in any
        // step of the part counts as movement.
        xMoved = xMoved || r.xn != image.point.x;
        yMoved = yMoved || r.yn != image.point.y;
        image.point = {r.xn, r.yn};
        const int next = QuarterOf(r.xn, r.yn);
        // Counted at every step, because quarters compared only at a part's ends would lose whole
        // turns made in between.
        image.quarterTurns += QuarterTurns(quarter, next);
        quarter = next;
        // n is the absolute step index, so parts are counted from `first`: with first = 512 and
        // 256 steps a part, the first part ends at n = 767.
        if ((n + 1 - first) % partSteps == 0) {
            // Checked for each part, so that one without movement is caught even if others moved.
            // The failure names x if x stayed, otherwise y.
            if (LeftAsItWas(xMoved, yMoved, p.A2, image.point))
                throw PeriodLeftAsItWas(inputs, !xMoved, image.point, partSaid);
            xMoved = yMoved = false;
            const L j[2][2] = {{tangent[0].dx, tangent[1].dx}, {tangent[0].dy, tangent[1].dy}};
            // The new part goes on the left. All four entries are formed before `whole` is
            // overwritten, since each reads two of the old ones.
            const L product[2][2] = {{j[0][0] * whole[0][0] + j[0][1] * whole[1][0], j[0][0] * whole[0][1] + j[0][1] * whole[1][1]},
                                     {j[1][0] * whole[0][0] + j[1][1] * whole[1][0], j[1][0] * whole[0][1] + j[1][1] * whole[1][1]}};
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 2; ++k)
                    whole[i][k] = product[i][k];
            // Without this reset the next part's tangent would still hold this part's, and the
            // product would count it twice.
            tangent = {{{1, 0}, {0, 1}}};
        }
        if (LooksAtTheStop(n + 1 - first, inputs.stepsPerPeriod) && inputs.stop.StopRequested())
            throw RunStopped{};
        return true;
    });
    // Turned from rows back into columns, and rounded to double only here, after the last product.
    image.jacobian = {{{RoundToDouble(whole[0][0]), RoundToDouble(whole[1][0])},
                       {RoundToDouble(whole[0][1]), RoundToDouble(whole[1][1])}}};
    return image;
}

}  // namespace

MapImage ApplyPeriods(const MapInputs& inputs, StrobePoint start, std::int32_t periods, std::int64_t firstPeriod)
{
    return ApplyParts(inputs, start, firstPeriod * inputs.stepsPerPeriod, periods, inputs.stepsPerPeriod,
                      "a forcing period");
}

MapImage ApplyHalfPeriods(const MapInputs& inputs, StrobePoint start, std::int32_t halves)
{
    // With 256 steps a period, halves = 1 runs steps 0 to 127 and halves = 2 the same steps as one
    // full period, with the movement check made twice.
    return ApplyParts(inputs, start, 0, halves, inputs.stepsPerPeriod / 2, "half a forcing period");
}
